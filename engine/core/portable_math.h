#pragma once
#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace exhibit {

// Float maths that give the same bits natively (glibc) and in the web player
// (emscripten's musl), so that a session recorded in the browser replays
// headless to the same state. Each is the double function rounded to float:
// the two libraries' double results differ by at most an ulp of a double,
// which rounding to float hides (short of a result on a float rounding
// boundary), while their float functions differ in the last bit more often.
inline float portableSin(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
inline float portableCos(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }
// Through the double sine, cosine and atan2 the engine links already (a
// double quotient's rounding is far below a float's).
inline float portableTan(float x) {
  return static_cast<float>(std::sin(static_cast<double>(x)) / std::cos(static_cast<double>(x)));
}
inline float portableAtan(float x) { return static_cast<float>(std::atan2(static_cast<double>(x), 1.0)); }

// glm::angleAxis with the sine and cosine above; `axis` is a unit vector.
inline glm::quat portableAngleAxis(float radians, const glm::vec3& axis) {
  const float half = radians * 0.5f;
  const float s = portableSin(half);
  return glm::quat(portableCos(half), axis.x * s, axis.y * s, axis.z * s);
}

}  // namespace exhibit
