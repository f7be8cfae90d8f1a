#pragma once
#include <algorithm>
#include <cmath>
#include <limits>

namespace exhibit {

// Whether two floats are equal up to rounding: their difference is below a
// millionth of the larger magnitude, or below eight times the smallest
// positive float (so against 0 only exact zeros and the tiniest denormals
// count as equal).
inline bool approximately(float a, float b) {
  const float scale = std::max(std::fabs(a), std::fabs(b));
  return std::fabs(b - a) < std::max(1e-6f * scale, std::numeric_limits<float>::denorm_min() * 8.0f);
}

}  // namespace exhibit
