#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"

namespace exhibit {

// Layer 2, "Ignore Raycast": never met by a camera's raycast.
constexpr int kIgnoreRaycastLayer = 2;

// The collider's object that a screen point's ray through `camera` meets
// first: the ray from the camera's near plane up to its far plane, against
// the layers of its culling mask except layer 2 ("Ignore Raycast"). Null
// when nothing is met. Shared by the UI event system's physics raycasters
// and the widget event camera.
GameObject* cameraRaycast(const Scene& scene, const Camera& camera, glm::vec2 screenPoint);

// The hit of the first caster in scene order whose ray meets a collider,
// among the enabled components of type T (each with a `camera()`) and their
// enabled cameras; null when none meets one.
template <class T>
GameObject* firstCameraHit(const Scene& scene, glm::vec2 screenPoint) {
  if (!TypeOf<T>::info) return nullptr;
  GameObject* best = nullptr;
  int bestOrder = 0;
  for (Component* c : scene.componentsOf<T>()) {
    if (!c->isActiveAndEnabled()) continue;
    const int order = scene.orderOf(c->gameObject());
    if (best && order > bestOrder) continue;
    const Camera* camera = static_cast<T*>(c)->camera();
    if (!camera || !camera->isActiveAndEnabled()) continue;
    if (GameObject* hit = cameraRaycast(scene, *camera, screenPoint)) {
      best = hit;
      bestOrder = order;
    }
  }
  return best;
}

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
