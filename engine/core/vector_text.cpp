/*
 * Formats vector components into a caller's buffer, stopping early but terminated when space runs
 * out. The glm overloads pass the address of x and a count to a stack-buffer helper, which copies
 * the result into a string.
 */
#include "engine/core/vector_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace exhibit {

int vectorText(const float* components, int count, char* out, int size) {
  if (size <= 0) return 0;
  int used = 0;
  // snprintf returns the untruncated length, so the clamp keeps used on the terminator: with size
  // 8, used goes 1, 5, then 7 instead of 11.
  auto put = [&](int n) { used = n < 0 ? used : std::min(size - 1, used + n); };
  put(std::snprintf(out, static_cast<size_t>(size), "("));
  for (int i = 0; i < count; ++i) {
    double v = static_cast<double>(components[i]);
    if (std::fabs(v) < 0.005) v = 0.0;  // no "-0.00"
    put(std::snprintf(out + used, static_cast<size_t>(size - used), i == 0 ? "%.2f" : ", %.2f", v));
  }
  put(std::snprintf(out + used, static_cast<size_t>(size - used), ")"));
  return used;
}

namespace {
std::string text(const float* components, int count) {
  char buffer[256];
  const int n = vectorText(components, count, buffer, sizeof buffer);
  return std::string(buffer, static_cast<size_t>(n));
}
}  // namespace

std::string vectorText(const glm::vec2& v) { return text(&v.x, 2); }
std::string vectorText(const glm::vec3& v) { return text(&v.x, 3); }
std::string vectorText(const glm::vec4& v) { return text(&v.x, 4); }

}  // namespace exhibit
