#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace exhibit {

class Camera;

// Marks a camera whose view takes taps for the widget toolkit: a press
// (touch began, or pointer button 0 down) over a collider sends the scene
// message "OnPress" with true to the collider's object; its release sends
// "OnPress" with false to that object, then "OnClick" if the release is over
// the same object. The work happens in EventCameraService.
class EventCamera : public Component {
 public:
  // The camera on this object (found once), or null.
  Camera* camera();

  static void describe(TypeBuilder<EventCamera>& t);

 private:
  Ref<Camera> camera_;
  bool looked_ = false;
};

}  // namespace exhibit
