/*
 * Once a scene is loaded, marks each label's current pivot as already applied, moving nothing.
 */
#include "engine/widgets/widget_load_sync.h"

#include "engine/core/scene.h"
#include "engine/widgets/widget_label.h"

namespace exhibit {

void WidgetLoadSync::onLoaded(Scene& scene) {
  for (Component* c : scene.componentsOf<WidgetLabel>()) static_cast<WidgetLabel*>(c)->syncLoaded();
}

}  // namespace exhibit
