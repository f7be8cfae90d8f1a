#pragma once
#include "engine/physics/collider.h"

namespace exhibit {

// An oriented box: `size` around `center` in the object's local space,
// scaled by the object's lossy scale and turned with its world rotation.
class BoxCollider : public Collider {
 public:
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};

  bool intersect(const glm::vec3& origin, const glm::vec3& direction, ShapeHit& hit) const override;
  bool contains(const glm::vec3& point) const override;
  void worldBounds(glm::vec3& min, glm::vec3& max) const override;
  // The box in world space: its centre, rotation and half extents.
  void worldBox(glm::vec3& centre, glm::quat& rotation, glm::vec3& halfExtents) const;

  static void describe(TypeBuilder<BoxCollider>& t);
};

}  // namespace exhibit
