#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace exhibit {

// Euler angles in degrees, applied about Z, then X, then Y, about the axes of
// the space they are set in (left-handed, Y up, +90 about Y turns +Z into +X).
glm::quat quatFromEuler(const glm::vec3& degrees);
// Reads angles back with x in [-90, 90], then every angle normalised to [0, 360).
glm::vec3 eulerFromQuat(const glm::quat& q);
float normalizeDegrees(float degrees);  // into [0, 360)

}  // namespace exhibit
