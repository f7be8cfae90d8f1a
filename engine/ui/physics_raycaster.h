#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace exhibit {

class Camera;
class GameObject;
class Scene;

// The collider's object that a screen point's ray through `camera` meets
// first: the ray from the camera's near plane up to its far plane, against
// the layers of its culling mask except layer 2 ("Ignore Raycast"). Null
// when nothing is met. Shared by the UI event system's physics raycasters
// and the widget event camera.
GameObject* cameraRaycast(const Scene& scene, const Camera& camera, glm::vec2 screenPoint);

// On a camera object: lets the UI event system deliver its pointer events to
// 3D objects. A pointer over no UI element is cast into the scene through
// this camera (cameraRaycast), and the collider's object it meets takes the
// events as a UI element would (enter, exit, down, up, click, drags, scroll,
// selection), bubbling up to the nearest handler.
class PhysicsRaycaster : public Component {
 public:
  // The camera on this object (found once), or null.
  Camera* camera() const;

  static void describe(TypeBuilder<PhysicsRaycaster>& t);

 private:
  mutable Ref<Camera> camera_;
  mutable bool looked_ = false;
};

}  // namespace exhibit
