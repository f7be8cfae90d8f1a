#pragma once
#include <glm/glm.hpp>

#include "engine/physics/collider.h"

namespace exhibit {

// Entry of a ray (unit direction) into a sphere; false when it misses, the
// sphere lies behind, or the origin is inside.
bool raySphere(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& centre, float radius,
               ShapeHit& hit);

// Entry of a ray into the side of the cylinder of `radius` around the segment
// a..b (its end caps excluded); false when it misses or the origin is inside.
bool rayCylinderSide(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& a, const glm::vec3& b,
                     float radius, ShapeHit& hit);

// Distance from a point to the segment a..b.
float distanceToSegment(const glm::vec3& point, const glm::vec3& a, const glm::vec3& b);

}  // namespace exhibit
