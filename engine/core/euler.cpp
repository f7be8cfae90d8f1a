#include "engine/core/euler.h"
#include "engine/core/portable_math.h"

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
  const glm::quat qx = portableAngleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = portableAngleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = portableAngleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

glm::vec3 eulerFromQuat(const glm::quat& q) {
  // M = Ry * Rx * Rz; glm matrices are column-major, m[col][row]. Worked in
  // doubles: near x = +-90 degrees y and z come from elements of the size of
  // cos x, where float rounding of the matrix would cost tenths of a
  // thousandth of a degree more than the quaternion itself holds.
  const glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(q)));
  // Row 1 of M is (cos x sin z, cos x cos z, -sin x). atan2 keeps x exact
  // near +-90 degrees, where asin of -m12 loses most of its digits.
  const double cx = std::hypot(m[0][1], m[1][1]);
  const double x = std::atan2(-m[2][1], cx);
  // Looking (nearly) straight up or down, yaw and roll turn about one axis
  // and z is noise: it is kept at 0 and y takes the whole turn.
  const double z = cx > 1e-5 ? std::atan2(m[0][1], m[1][1]) : 0.0;
  // y from M * Rz(-z) = Ry * Rx, whose column 0 is (cos y, 0, -sin y). This
  // stays exact however small cos x is, which reading y from column 2 does not.
  const double cz = std::cos(z), sz = std::sin(z);
  const double n00 = m[0][0] * cz - m[1][0] * sz;
  const double n20 = m[0][2] * cz - m[1][2] * sz;
  const double y = std::atan2(-n20, n00);
  const glm::dvec3 deg = glm::degrees(glm::dvec3(x, y, z));
  return {normalizeDegrees(static_cast<float>(deg.x)), normalizeDegrees(static_cast<float>(deg.y)),
          normalizeDegrees(static_cast<float>(deg.z))};
}

}  // namespace exhibit
