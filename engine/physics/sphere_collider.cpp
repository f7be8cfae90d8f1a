/*
 * Places a local-space sphere in the world and answers bounds, containment and ray queries about
 * it. Each query derives the world sphere afresh through worldSphere, so they agree with the
 * current pose and nothing needs invalidating.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/physics/shape_math.h"

namespace exhibit {

void SphereCollider::worldSphere(glm::vec3& centre, float& worldRadius) const {
  glm::vec3 position, scale;
  glm::quat rotation;
  transform().worldPose(position, rotation, scale);
  const glm::vec3 s = glm::abs(scale);
  // The offset keeps the signs of the scale, so a mirrored object mirrors its centre.
  centre = position + rotation * (scale * center);
  // Signs are dropped here: radius 0.5 under scale (1, -3, 2) gives 1.5.
  worldRadius = std::abs(radius) * std::max({s.x, s.y, s.z});
}

void SphereCollider::worldBounds(glm::vec3& min, glm::vec3& max) const {
  glm::vec3 c;
  float r;
  worldSphere(c, r);
  min = c - glm::vec3(r);
  max = c + glm::vec3(r);
}

bool SphereCollider::contains(const glm::vec3& point) const {
  glm::vec3 c;
  float r;
  worldSphere(c, r);
  const glm::vec3 d = point - c;
  // Squared lengths avoid a root; a point exactly on the surface is outside.
  return glm::dot(d, d) < r * r;
}

bool SphereCollider::intersect(const glm::vec3& origin, const glm::vec3& direction, ShapeHit& hit) const {
  glm::vec3 c;
  float r;
  worldSphere(c, r);
  return raySphere(origin, direction, c, r, hit);
}

void SphereCollider::describe(TypeBuilder<SphereCollider>& t) {
  t.name("engine.SphereCollider").base<Collider>().field<&SphereCollider::center>("center")
      .about("the sphere centre in the object's local space")
      .field<&SphereCollider::radius>("radius")
          .about("the radius of the sphere");
}

}  // namespace exhibit
