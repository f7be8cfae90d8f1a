#include "engine/ui/ui_input_settings.h"

#include "engine/core/type_builder.h"

namespace exhibit {

void UiInputSettings::describe(TypeBuilder<UiInputSettings>& t) {
  t.name("engine.UiInputSettings")
      .base<Component>()
      .field<&UiInputSettings::clickThreshold>("clickThreshold")
          .about("how far (pixels) a pointer may move between press and release and still click")
      .field<&UiInputSettings::touchClickThreshold>("touchClickThreshold")
          .about("the same for a touch");
}

}  // namespace exhibit
