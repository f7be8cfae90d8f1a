#include "engine/core/euler.h"

#include <cmath>

namespace exhibit {

float normalizeDegrees(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  if (r < 0.0f) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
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
  const float m12 = m[2][1];  // row 1, column 2 = -sin(x)
  float x, y, z;
  const float sx = glm::clamp(-m12, -1.0f, 1.0f);
  x = std::asin(sx);
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);  // m02, m22
    z = std::atan2(m[0][1], m[1][1]);  // m10, m11
  } else {
    // Looking straight up or down: yaw and roll share one axis; keep z at 0.
    z = 0.0f;
    y = std::atan2(-m[0][2], m[0][0]);  // -m20, m00
  }
  glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
  return {normalizeDegrees(deg.x), normalizeDegrees(deg.y), normalizeDegrees(deg.z)};
}

}  // namespace exhibit
