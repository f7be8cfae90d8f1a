#pragma once
#include <cmath>
#include <glm/glm.hpp>

namespace exhibit {

// t limited to [0, 1]; a t that is not a number counts as 0.
inline float clamp01(float t) {
  if (t > 1.0f) return 1.0f;
  if (t > 0.0f) return t;
  return 0.0f;
}

// a + (b - a) * t with t clamped to [0, 1]; component by component for vectors.
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
template <glm::length_t N>
glm::vec<N, float> lerp(const glm::vec<N, float>& a, const glm::vec<N, float>& b, float t) {
  return a + (b - a) * clamp01(t);
}

// The signed turn from angle a to angle b along the shorter way, in
// (-180, 180] degrees: b - a wrapped into [0, 360), less 360 above 180.
inline float shortestTurn(float a, float b) {
  float d = std::fmod(b - a, 360.0f);
  if (d < 0.0f) d += 360.0f;
  if (d > 180.0f) d -= 360.0f;
  return d;
}

// Shortest-arc angle interpolation, degrees: a + shortestTurn(a, b) * t with
// t clamped. The result is not wrapped (from 10 toward 350 it goes to -10).
inline float lerpAngle(float a, float b, float t) { return a + shortestTurn(a, b) * clamp01(t); }

}  // namespace exhibit
