#pragma once
#include <glm/glm.hpp>

namespace exhibit {

// Below lo gives lo, otherwise above hi gives hi. With lo > hi every value
// ends up at one of the two: below lo at lo, anything else at hi.
inline float clampRange(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

// Component-wise minimum and maximum that take v only where it is strictly
// smaller (or greater) than the bound; elsewhere, NaN included, the bound.
inline float minEach(float v, float bound) { return v < bound ? v : bound; }
inline float maxEach(float v, float bound) { return v > bound ? v : bound; }
template <glm::length_t N>
glm::vec<N, float> minEach(const glm::vec<N, float>& v, const glm::vec<N, float>& bound) {
  glm::vec<N, float> out;
  for (glm::length_t i = 0; i < N; ++i) out[i] = minEach(v[i], bound[i]);
  return out;
}
template <glm::length_t N>
glm::vec<N, float> maxEach(const glm::vec<N, float>& v, const glm::vec<N, float>& bound) {
  glm::vec<N, float> out;
  for (glm::length_t i = 0; i < N; ++i) out[i] = maxEach(v[i], bound[i]);
  return out;
}

}  // namespace exhibit
