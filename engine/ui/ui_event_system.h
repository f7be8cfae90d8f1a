#pragma once
#include <array>
#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/service.h"
#include "engine/ui/frame_pointers.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/ui_handlers.h"

namespace exhibit {

class Scene;

// Delivers the frame's pointer events to UI elements (frame step 3). See
// docs/ui-widgets.md for the pointer model, the event order and bubbling.
class UiEventSystem : public SceneService {
 public:
  static constexpr float kDefaultDragThreshold = 10.0f;  // pixels
  // How far a pressed pointer moves before a drag begins.
  float dragThreshold = kDefaultDragThreshold;
  // How far a pressed pointer may move from its press position and still
  // click (the UI's click and the widget event camera's "OnClick"); 0: any
  // distance. The scene's engine.UiInputSettings sets them at load.
  float clickThreshold = 0.0f;
  float touchClickThreshold = 0.0f;
  float clickThresholdFor(bool touch) const { return touch ? touchClickThreshold : clickThreshold; }
  // Whether a press from `from` now at `to` has gone past the click threshold.
  bool pastClickThreshold(bool touch, glm::vec2 from, glm::vec2 to) const;

  // The topmost raycast target under a screen point: an object active in the
  // hierarchy with a UiRect containing the point and an enabled UiImage with
  // raycastTarget or an enabled UiText with raycastTarget; topmost is the
  // one latest in scene order (drawn last). Null when there is none.
  GameObject* elementAt(const Scene& scene, glm::vec2 screenPoint) const;
  // The object that takes a pointer's events at a screen point: elementAt,
  // or, over no UI element, the collider's object met through the first
  // enabled engine.PhysicsRaycaster in scene order whose ray meets one (see
  // cameraRaycast). Null when there is none.
  GameObject* objectAt(const Scene& scene, glm::vec2 screenPoint) const;

  // Whether the pointer was over a UI element this frame (3D objects met by
  // a physics raycaster do not count), as found before any handler ran (the
  // widget event camera leaves such pointers to the UI).
  // For a pointer this frame did not see, asks elementAt now.
  bool pointerOverUi(const Scene& scene, int pointerId, glm::vec2 at) const;

  GameObject* selected() const { return selected_.get(); }
  // Moves the selection, sending deselect to the old and select to the new.
  void setSelected(GameObject* object);
  // The object a pointer is over this frame (its last hit), or null.
  GameObject* hovered(int pointerId) const;

  const UiHandlerTable& handlers() const { return handlers_; }

  void onPhase(FramePhase phase, Scene& scene) override;
  void onLoaded(Scene& scene) override;

 private:
  struct PointerRecord {
    bool inUse = false;
    bool pressed = false;
    bool dragging = false;
    bool eligibleForClick = false;
    bool touch = false;
    PointerEventData data;
    Ref<GameObject> hovered;      // raw hit the pointer is over
    Ref<GameObject> clickTarget;  // click handler found at the press
  };
  PointerRecord* recordFor(int id, bool create);
  void process(Scene& scene, PointerRecord& r, const FramePointer& p, bool hover);
  void press(PointerRecord& r, GameObject* hit);
  void release(PointerRecord& r, GameObject* hit, bool canceled);
  void moveHover(PointerRecord& r, GameObject* hit);
  void scroll(Scene& scene, float wheel, glm::vec2 at);
  void submit(glm::vec2 at);

  UiHandlerTable handlers_;
  FramePointers pointers_;
  std::array<PointerRecord, FramePointers::kCapacity> records_{};
  std::array<int, FramePointers::kCapacity> ids_{};
  struct FrameHit {
    int id = 0;
    bool overUi = false;
  };
  std::array<FrameHit, FramePointers::kCapacity> frameHits_{};
  int frameHitCount_ = 0;
  long frame_ = -1;
  Ref<GameObject> selected_;
  PointerEventData selectionData_;
};

}  // namespace exhibit
