/*
 * Finds the first object a screen point's ray meets, and looks up the camera for such rays on the
 * component's own object.
 */
#include "engine/ui/physics_raycaster.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_builder.h"
#include "engine/physics/raycast.h"
#include "engine/render/camera.h"

namespace exhibit {

GameObject* cameraRaycast(const Scene& scene, const Camera& camera, glm::vec2 point) {
  const LayerMask mask{camera.cullingMask.value & ~(1 << kIgnoreRaycastLayer)};
  // Planes at 0.5 and 100 give a range of 99.5; a far plane before the near one gives 0 below.
  const float range = camera.farClip - camera.nearClip;
  RaycastHit hit;
  if (!raycast(scene, camera.screenPointToRay(point), hit, range > 0.0f ? range : 0.0f, mask)) return nullptr;
  Collider* collider = hit.collider.get();
  return collider ? &collider->gameObject() : nullptr;
}

Camera* PhysicsRaycaster::camera() const {
  if (!camera_ && !looked_) {
    // Set before the lookup, so a missing camera is logged once and never searched for again.
    looked_ = true;
    camera_ = gameObject().getComponent<Camera>();
    if (!camera_)
      scene().log().error("engine.PhysicsRaycaster on '" + gameObject().name + "' needs an engine.Camera on its object");
  }
  return camera_.get();
}

void PhysicsRaycaster::describe(TypeBuilder<PhysicsRaycaster>& t) {
  t.name("engine.PhysicsRaycaster").base<Component>();
}

}  // namespace exhibit
