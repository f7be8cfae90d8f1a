/*
 * Names the two click distances for scene data; they are stored unchecked, and
 * `UiEventSystem::onLoaded` replaces unusable values.
 */
#include "engine/ui/ui_input_settings.h"

#include "engine/core/type_builder.h"

namespace exhibit {

void UiInputSettings::describe(TypeBuilder<UiInputSettings>& t) {
  t.name("engine.UiInputSettings")
      .base<Component>()
      .field<&UiInputSettings::clickThreshold>("clickThreshold")
      .field<&UiInputSettings::touchClickThreshold>("touchClickThreshold");
}

}  // namespace exhibit
