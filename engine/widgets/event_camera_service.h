#pragma once
#include <array>
#include <vector>
#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/service.h"
#include "engine/physics/raycast.h"
#include "engine/ui/frame_pointers.h"

namespace exhibit {

class Scene;

// Delivers the widget toolkit's "OnPress" and "OnClick" for every event
// camera (frame step 3, after the UI event system). A press that moves
// past the UI event system's click threshold (engine.UiInputSettings) is a
// drag: its release sends "OnPress" false but no "OnClick". Pointers are those of
// FramePointers with button 0: each touch, or pointer button 0. A pointer
// over a UI element at its press belongs to the UI: no 3D raycast is made.
class EventCameraService : public SceneService {
 public:
  // The collider's object hit through the event cameras at a screen point:
  // the first event camera in scene order whose ray hits something (ray from
  // its camera's near plane up to its far plane, layers of its culling mask
  // except 2, "Ignore Raycast"). Null when nothing is hit. With legible
  // labels (WidgetLabelLayout) a label is hit only within its drawn
  // rectangle, which comes first, and rays pass through labels' colliders.
  GameObject* hitAt(Scene& scene, glm::vec2 screenPoint) const;
  // The object a pointer pressed and has not released yet, or null.
  GameObject* pressed(int pointerId) const;

  void onPhase(FramePhase phase, Scene& scene) override;

 private:
  struct Press {
    bool inUse = false;
    int id = 0;
    bool touch = false;
    bool moved = false;  // went past the drag threshold: no click at the release
    glm::vec2 at{0.0f};  // where it pressed
    Ref<GameObject> object;
  };
  Press* find(int id);
  void press(Scene& scene, const FramePointer& p);
  void release(Scene& scene, Press& press, const FramePointer* p);

  FramePointers pointers_;
  mutable std::vector<RaycastHit> hits_;  // storage reused by hitAt
  std::array<Press, FramePointers::kCapacity> presses_{};
};

}  // namespace exhibit
