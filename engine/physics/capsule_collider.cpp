/*
 * Reduces the capsule to a segment and a radius in world space, recomputed from the transform on
 * each call; the bounds, containment and ray queries all start from that result.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/physics/shape_math.h"

namespace exhibit {

void CapsuleCollider::worldCapsule(glm::vec3& a, glm::vec3& b, float& worldRadius) const {
  glm::vec3 position, scale;
  glm::quat rotation;
  transform().worldPose(position, rotation, scale);
  const glm::vec3 s = glm::abs(scale);
  // The field is public, so code can set values the described property refuses; those count as Y
  // here.
  const int axis = direction >= 0 && direction <= 2 ? direction : 1;
  const int u = (axis + 1) % 3, v = (axis + 2) % 3;
  worldRadius = std::abs(radius) * std::max(s[u], s[v]);
  // The height includes both caps, so the defaults at scale 1 give 2 * 0.5 - 0.5 = 0.5 each way;
  // with x scaled by 3 the radius is 1.5 and the clamp makes a and b coincide.
  const float half = std::max(0.0f, std::abs(height) * s[axis] * 0.5f - worldRadius);
  glm::vec3 local(0.0f);
  local[axis] = 1.0f;
  const glm::vec3 along = rotation * local;
  // The offset keeps the scale's sign, so a mirrored object mirrors its centre, while the sizes
  // above use magnitudes.
  const glm::vec3 c = position + rotation * (scale * center);
  a = c - along * half;
  b = c + along * half;
}

void CapsuleCollider::worldBounds(glm::vec3& min, glm::vec3& max) const {
  glm::vec3 a, b;
  float r;
  worldCapsule(a, b, r);
  min = glm::min(a, b) - glm::vec3(r);
  max = glm::max(a, b) + glm::vec3(r);
}

bool CapsuleCollider::contains(const glm::vec3& point) const {
  glm::vec3 a, b;
  float r;
  worldCapsule(a, b, r);
  return distanceToSegment(point, a, b) < r;
}

bool CapsuleCollider::intersect(const glm::vec3& origin, const glm::vec3& dir, ShapeHit& hit) const {
  glm::vec3 a, b;
  float r;
  worldCapsule(a, b, r);
  // Tested against the whole capsule first: a start inside one part may lie outside another, whose
  // surface would then count as an entry.
  if (distanceToSegment(origin, a, b) < r) return false;
  // The capsule is the union of its side and two end spheres; from outside,
  // the first entry into any of them is the entry into the capsule.
  bool found = false;
  ShapeHit part;
  auto consider = [&](bool entered) {
    // The call in the argument fills part before this body runs; hit stays unwritten on a miss.
    if (entered && (!found || part.distance < hit.distance)) {
      hit = part;
      found = true;
    }
  };
  consider(raySphere(origin, dir, a, r, part));
  consider(raySphere(origin, dir, b, r, part));
  consider(rayCylinderSide(origin, dir, a, b, r, part));
  return found;
}

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t) {
  t.name("engine.CapsuleCollider").base<Collider>().field<&CapsuleCollider::center>("center")
      .about("the capsule centre in the object's local space")
      .field<&CapsuleCollider::radius>("radius")
          .about("the radius of the capsule").field<&CapsuleCollider::height>("height")
          .about("the full height, end to end")
      .property(
          "direction", [](const CapsuleCollider& c) { return Json(c.direction); },
          [](CapsuleCollider& c, const Json& v, ValueIo& io) {
            // The range is checked before narrowing: 4294967297 would otherwise become 1 in a
            // 32-bit int.
            if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 2) {
              io.error("expected the capsule's axis: 0 (X), 1 (Y) or 2 (Z), not " + v.dump());
              return false;
            }
            c.direction = static_cast<int>(v.get<long long>());
            return true;
          },
          true)
          .about("the axis it runs along: 0 x, 1 y, 2 z");
}

}  // namespace exhibit
