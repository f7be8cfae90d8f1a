#pragma once
#include "engine/physics/collider.h"

namespace exhibit {

// A capsule around `center` (local space): `height` end to end along the
// local axis `direction` (0 X, 1 Y, 2 Z), `radius` round it. The height
// scales with the object's lossy scale along that axis, the radius with the
// larger of the other two; a height below twice the radius gives a sphere.
class CapsuleCollider : public Collider {
 public:
  glm::vec3 center{0.0f};
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

  bool intersect(const glm::vec3& origin, const glm::vec3& dir, ShapeHit& hit) const override;
  bool contains(const glm::vec3& point) const override;
  void worldBounds(glm::vec3& min, glm::vec3& max) const override;
  // The capsule in world space: the segment between its end-sphere centres, and its radius.
  void worldCapsule(glm::vec3& a, glm::vec3& b, float& worldRadius) const;

  static void describe(TypeBuilder<CapsuleCollider>& t);
};

}  // namespace exhibit
