/*
 * Finds the camera on the component's own object and describes the component, which adds no
 * fields.
 */
#include "engine/widgets/event_camera.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_builder.h"
#include "engine/render/camera.h"

namespace exhibit {

Camera* EventCamera::camera() {
  // looked_ limits the search and its error to a single time, so a camera added to the object
  // afterwards is not picked up.
  if (!camera_ && !looked_) {
    looked_ = true;
    camera_ = gameObject().getComponent<Camera>();
    if (!camera_) scene().log().error("engine.EventCamera on '" + gameObject().name + "' needs an engine.Camera on its object");
  }
  return camera_.get();
}

void EventCamera::describe(TypeBuilder<EventCamera>& t) { t.name("engine.EventCamera").base<Component>(); }

}  // namespace exhibit
