#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/type_builder.h"

namespace exhibit {

// Where a ray enters a shape: distance along the (unit) ray and the outward
// surface normal there, both in world space.
struct ShapeHit {
  float distance = 0.0f;
  glm::vec3 normal{0.0f};
};

// Base of the box, sphere and capsule colliders ("engine.Collider"). A
// collider takes part in raycasts while it is enabled and its object is
// active in the hierarchy; its object's layer decides which masks see it.
// Shapes follow the object's world transform, scale included.
class Collider : public Component {
 public:
  // Entry of the ray (origin, unit direction) into the world-space shape. A
  // ray that starts inside the shape does not enter it.
  virtual bool intersect(const glm::vec3& origin, const glm::vec3& direction, ShapeHit& hit) const = 0;
  // Whether a world point lies strictly inside the shape.
  virtual bool contains(const glm::vec3& point) const = 0;
  // An axis-aligned box in world space that holds the whole shape.
  virtual void worldBounds(glm::vec3& min, glm::vec3& max) const = 0;

  static void describe(TypeBuilder<Collider>& t);
};

}  // namespace exhibit
