#pragma once
#include <glm/glm.hpp>
#include <string>

namespace exhibit {

// The text form of a vector, "(x, y, z)" with two decimals each, as log lines
// and labels show it: "(0.00, 1.50, -2.25)". A value that rounds to zero
// prints as 0.00 whatever its sign, so -0.001 does not read as "-0.00".
std::string vectorText(const glm::vec2& v);
std::string vectorText(const glm::vec3& v);
std::string vectorText(const glm::vec4& v);

// The same into a caller's buffer (at least 64 chars for any finite vec4), for
// per-frame use without allocating; returns the number of chars written.
int vectorText(const float* components, int count, char* out, int size);

}  // namespace exhibit
