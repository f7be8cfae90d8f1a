/*
 * Solves rays against spheres and cylinder sides as quadratics in the distance along the ray,
 * taking the smaller root, which is the entry point. Both solvers need a unit direction, because
 * the leading coefficient is simplified on that assumption, and both write the hit only when they
 * return true.
 */
#include "engine/physics/shape_math.h"

#include <cmath>

namespace exhibit {

bool raySphere(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& centre, float radius,
               ShapeHit& hit) {
  const glm::vec3 oc = origin - centre;
  const float c = glm::dot(oc, oc) - radius * radius;
  if (c < 0.0f) return false;  // starts inside
  const float b = glm::dot(oc, direction);
  // This is half the usual linear coefficient, so the roots are -b ± sqrt(disc). From (0,0,-5)
  // along +Z to a unit sphere at the origin, c = 24, b = -5 and disc = 1, so t = 4.
  const float disc = b * b - c;
  if (disc < 0.0f) return false;
  const float t = -b - std::sqrt(disc);
  if (t < 0.0f) return false;
  const glm::vec3 n = origin + direction * t - centre;
  const float len = glm::length(n);
  hit.distance = t;
  // A sphere of radius zero can leave no offset to normalise; the normal then faces back along the
  // ray.
  hit.normal = len > 0.0f ? n / len : -direction;
  return true;
}

bool rayCylinderSide(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& a, const glm::vec3& b,
                     float radius, ShapeHit& hit) {
  const glm::vec3 ba = b - a;
  const float baba = glm::dot(ba, ba);
  if (baba <= 0.0f) return false;
  const glm::vec3 oa = origin - a;
  const float bard = glm::dot(ba, direction);
  const float baoa = glm::dot(ba, oa);
  // Quadratic of the distance to the axis, scaled by |ba|^2.
  const float qa = baba - bard * bard;
  // The threshold scales with baba, so the segment's length does not affect what counts as
  // parallel, and the division by qa below stays away from zero.
  if (qa <= 1e-9f * baba) return false;  // parallel to the axis: only the end spheres can be met
  const float qb = baba * glm::dot(oa, direction) - baoa * bard;
  const float qc = baba * glm::dot(oa, oa) - baoa * baoa - radius * radius * baba;
  if (qc < 0.0f) return false;  // starts within the radius of the axis
  const float h = qb * qb - qa * qc;
  if (h < 0.0f) return false;
  const float t = (-qb - std::sqrt(h)) / qa;
  if (t < 0.0f) return false;
  const float y = baoa + t * bard;  // position along the axis, scaled by |ba|^2
  if (y < 0.0f || y > baba) return false;
  const glm::vec3 p = origin + direction * t;
  const glm::vec3 n = p - (a + ba * (y / baba));
  const float len = glm::length(n);
  hit.distance = t;
  hit.normal = len > 0.0f ? n / len : -direction;
  return true;
}

float distanceToSegment(const glm::vec3& point, const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  // A segment of zero length uses t = 0, which gives the distance to a.
  float t = len2 > 0.0f ? glm::dot(point - a, ab) / len2 : 0.0f;
  t = glm::clamp(t, 0.0f, 1.0f);
  return glm::length(point - (a + ab * t));
}

}  // namespace exhibit
