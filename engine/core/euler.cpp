#include "engine/core/euler.h"

#include <cmath>

namespace exhibit {

float normalizeDegrees(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  if (r < 0.0f) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r + 0.0f;  // -0 reads as 0
}

glm::quat quatFromEuler(const glm::vec3& d) {
  const glm::vec3 r = glm::radians(d);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

glm::vec3 eulerFromQuat(const glm::quat& q) {
  // M = Ry * Rx * Rz; glm matrices are column-major, m[col][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // Row 1 of M is (cos x sin z, cos x cos z, -sin x). atan2 keeps x exact
  // near +-90 degrees, where asin of -m12 loses most of its digits.
  const float cx = std::hypot(m[0][1], m[1][1]);
  const float x = std::atan2(-m[2][1], cx);
  // Looking (nearly) straight up or down, yaw and roll turn about one axis
  // and z is noise: it is kept at 0 and y takes the whole turn.
  const float z = cx > 1e-5f ? std::atan2(m[0][1], m[1][1]) : 0.0f;
  // y from M * Rz(-z) = Ry * Rx, whose column 0 is (cos y, 0, -sin y). This
  // stays exact however small cos x is, which reading y from column 2 does not.
  const float cz = std::cos(z), sz = std::sin(z);
  const float n00 = m[0][0] * cz - m[1][0] * sz;
  const float n20 = m[0][2] * cz - m[1][2] * sz;
  const float y = std::atan2(-n20, n00);
  const glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
  return {normalizeDegrees(deg.x), normalizeDegrees(deg.y), normalizeDegrees(deg.z)};
}

}  // namespace exhibit
