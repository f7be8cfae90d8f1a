/*
 * Registers the component's two strings as named, described fields; the choice between key and
 * text is left to whoever reads them.
 */
#include "engine/ui/accessible_name.h"

#include "engine/core/type_builder.h"

namespace exhibit {

void AccessibleName::describe(TypeBuilder<AccessibleName>& t) {
  t.name("engine.AccessibleName")
      .base<Component>()
      .field<&AccessibleName::key>("key")
          .about("a key of the module's texts: the name in the current language (the web player's part and piece lists)")
      .field<&AccessibleName::text>("text")
          .about("the name when there is no key, or the key is not found");
}

}  // namespace exhibit
