#pragma once
#include "engine/physics/collider.h"

namespace exhibit {

// A sphere of `radius` around `center` (local space); the radius grows with
// the largest component of the object's lossy scale.
class SphereCollider : public Collider {
 public:
  glm::vec3 center{0.0f};
  float radius = 0.5f;

  bool intersect(const glm::vec3& origin, const glm::vec3& direction, ShapeHit& hit) const override;
  bool contains(const glm::vec3& point) const override;
  void worldBounds(glm::vec3& min, glm::vec3& max) const override;
  void worldSphere(glm::vec3& centre, float& worldRadius) const;

  static void describe(TypeBuilder<SphereCollider>& t);
};

}  // namespace exhibit
