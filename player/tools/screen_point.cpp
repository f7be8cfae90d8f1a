#include "player/tools/screen_point.h"

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_rect.h"
#include "engine/widgets/label_layout.h"
#include "engine/widgets/widget_label.h"

namespace exhibit {

bool screenPointOf(Scene& scene, const GameObject& object, glm::vec2& out, std::string& why) {
  if (TypeOf<UiRect>::info)
    if (const UiRect* rect = object.getComponent<UiRect>()) {
      // The object's world position is the rect's pivot point; the centre
      // lies (0.5 - pivot) of the (scaled) size away from it.
      const glm::vec3 world = object.transform().position();
      const glm::vec3 scale = object.transform().lossyScale();
      out = glm::vec2(world) + (glm::vec2(0.5f) - rect->pivot) * rect->size * glm::vec2(scale);
      if (const UiLayout* layout = scene.service<UiLayout>()) out = layout->toScreen(out);
      return true;
    }
  const Camera* camera = Camera::main(scene);
  if (!camera) {
    why = "no main camera sees '" + object.name + "' (give a camera \"main\": true)";
    return false;
  }
  // A legible label is tapped at the centre of its drawn rectangle.
  if (TypeOf<WidgetLabel>::info && object.getComponent<WidgetLabel>())
    if (LabelPlacer* placer = scene.service<LabelPlacer>(); placer && placer->active()) {
      placer->place(scene);
      if (const PlacedLabel* p = placer->placedFor(object); p && p->depth > 0.0f) {
        out = p->rect.center();
        return true;
      }
    }
  const glm::vec3 screen = camera->worldToScreen(object.transform().position());
  if (screen.z <= 0.0f) {
    why = "'" + object.name + "' is behind the main camera";
    return false;
  }
  out = glm::vec2(screen);
  return true;
}

}  // namespace exhibit
