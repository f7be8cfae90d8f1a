#include "engine/gesture/drag_translate.h"

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"

namespace exhibit {

void DragTranslate::update() {
  const Input* input = scene().service<Input>();
  if (!input) return;
  int down = 0, moving = 0;
  glm::vec2 sum{0.0f};
  for (const Touch& t : input->touches()) {
    // A finger in its ended or canceled frame has left the screen.
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
    ++down;
    if (t.phase == TouchPhase::Moved) {
      ++moving;
      sum += t.deltaPosition;
    }
  }
  if (down == 0 || moving == 0) return;
  if (requiredFingerCount_ > 0 && down != requiredFingerCount_) return;
  Camera* camera = Camera::main(scene());
  if (!camera) return;
  // The drag of the fingers is the movement of their centre: fingers that
  // stayed still this frame count with no movement.
  const glm::vec2 delta = sum / static_cast<float>(down);
  Transform& t = transform();
  const glm::vec3 world = t.position();
  const glm::vec3 screen = camera->worldToScreen(world);
  if (!(screen.z > 0.0f)) return;  // behind the camera: no depth to drag at
  const glm::vec3 moved = camera->screenToWorld({screen.x + delta.x, screen.y + delta.y, screen.z});
  t.setPosition(world + (moved - camera->screenToWorld(screen)));
}

void DragTranslate::describe(TypeBuilder<DragTranslate>& t) {
  t.name("engine.DragTranslate")
      .base<Component>()
      .field<&DragTranslate::requiredFingerCount_>("requiredFingerCount")
          .about("how many touches a drag needs");
}

}  // namespace exhibit
