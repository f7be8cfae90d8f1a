#pragma once
#include <glm/glm.hpp>
#include <limits>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/physics/collider.h"
#include "engine/physics/ray.h"

namespace exhibit {

class Scene;

// Every layer but 2 ("Ignore Raycast").
inline constexpr LayerMask kDefaultRaycastLayers{~(1 << 2)};

// One collider met by a ray. `owner` is the object of the nearest
// ancestor-or-self engine.Rigidbody of the collider's object, else the
// collider's own object. A default hit (nothing met) has no collider.
struct RaycastHit {
  Ref<Collider> collider;
  Ref<GameObject> owner;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;

  static void describe(TypeBuilder<RaycastHit>& t);
};

// The nearest collider along `ray` within `maxDistance` whose object's layer
// is in `mask`. Only enabled colliders on objects active in the hierarchy
// take part, and a collider the ray starts inside is not met. On a miss `hit`
// is reset to a default hit and the result is false.
bool raycast(const Scene& scene, const Ray& ray, RaycastHit& hit,
             float maxDistance = std::numeric_limits<float>::infinity(), LayerMask mask = kDefaultRaycastLayers);

// Every collider along the ray on the same terms, nearest first (equal
// distances keep scene creation order). Fills `hits` (cleared first; its
// storage is reused) and returns how many there are.
size_t raycastAll(const Scene& scene, const Ray& ray, std::vector<RaycastHit>& hits,
                  float maxDistance = std::numeric_limits<float>::infinity(), LayerMask mask = kDefaultRaycastLayers);

}  // namespace exhibit
