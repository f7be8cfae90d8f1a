#include "engine/physics/box_collider.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/transform.h"

namespace exhibit {

void BoxCollider::worldBox(glm::vec3& centre, glm::quat& rotation, glm::vec3& halfExtents) const {
  glm::vec3 position, scale;
  transform().worldPose(position, rotation, scale);
  centre = position + rotation * (scale * center);
  halfExtents = glm::abs(size) * 0.5f * glm::abs(scale);
}

void BoxCollider::worldBounds(glm::vec3& min, glm::vec3& max) const {
  glm::vec3 c, h;
  glm::quat r;
  worldBox(c, r, h);
  const glm::mat3 m = glm::mat3_cast(r);
  // Each world axis takes the box's half extents along it.
  const glm::vec3 e = glm::abs(m[0]) * h.x + glm::abs(m[1]) * h.y + glm::abs(m[2]) * h.z;
  min = c - e;
  max = c + e;
}

bool BoxCollider::contains(const glm::vec3& point) const {
  glm::vec3 c, h;
  glm::quat r;
  worldBox(c, r, h);
  const glm::vec3 p = glm::inverse(r) * (point - c);
  return std::abs(p.x) < h.x && std::abs(p.y) < h.y && std::abs(p.z) < h.z;
}

bool BoxCollider::intersect(const glm::vec3& origin, const glm::vec3& direction, ShapeHit& hit) const {
  glm::vec3 c, h;
  glm::quat r;
  worldBox(c, r, h);
  // Most boxes a ray is tested against lie well off it: rejecting those by
  // their bounding sphere skips the rotation into the box's frame.
  const glm::vec3 toCentre = c - origin;
  const float along = glm::dot(toCentre, direction);
  const float radius2 = glm::dot(h, h);
  const float centre2 = glm::dot(toCentre, toCentre);
  if (centre2 - along * along > radius2 || (along < 0.0f && centre2 > radius2)) return false;
  // Slab test in the box's own frame, where it is axis-aligned; rotation
  // keeps lengths, so distances need no conversion back.
  const glm::quat toBox = glm::inverse(r);
  const glm::vec3 o = toBox * (origin - c);
  const glm::vec3 d = toBox * direction;
  if (std::abs(o.x) < h.x && std::abs(o.y) < h.y && std::abs(o.z) < h.z) return false;
  float tNear = -std::numeric_limits<float>::infinity();
  float tFar = std::numeric_limits<float>::infinity();
  int axis = -1;
  float side = 0.0f;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0.0f) {
      if (std::abs(o[i]) > h[i]) return false;
      continue;
    }
    float t1 = (-h[i] - o[i]) / d[i];
    float t2 = (h[i] - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tNear) {
      tNear = t1;
      axis = i;
      side = d[i] > 0.0f ? -1.0f : 1.0f;
    }
    tFar = std::min(tFar, t2);
    if (tNear > tFar) return false;
  }
  if (axis < 0 || tNear < 0.0f || !std::isfinite(tNear)) return false;
  glm::vec3 n(0.0f);
  n[axis] = side;
  hit.distance = tNear;
  hit.normal = r * n;
  return true;
}

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
  t.name("engine.BoxCollider").base<Collider>().field<&BoxCollider::center>("center")
      .about("the box centre in the object's local space").field<&BoxCollider::size>("size")
      .about("the box size along local x, y and z");
}

}  // namespace exhibit
