#include "engine/core/random.h"

namespace exhibit {

void Random::setSeed(int seed) {
  // Spread the seed over the state the way xorshift128 generators usually are
  // initialised, so nearby seeds give unrelated sequences.
  x_ = static_cast<uint32_t>(seed);
  y_ = x_ * 1812433253u + 1u;
  z_ = y_ * 1812433253u + 1u;
  w_ = z_ * 1812433253u + 1u;
  if ((x_ | y_ | z_ | w_) == 0) w_ = 1;
}

uint32_t Random::next() {
  uint32_t t = x_ ^ (x_ << 11);
  x_ = y_;
  y_ = z_;
  z_ = w_;
  w_ = w_ ^ (w_ >> 19) ^ t ^ (t >> 8);
  return w_;
}

int Random::range(int min, int max) {
  if (max == min) return min;
  // The span of two ints needs 64 bits (INT_MIN to INT_MAX).
  const int64_t span = max > min ? static_cast<int64_t>(max) - min : static_cast<int64_t>(min) - max;
  const int64_t step = static_cast<int64_t>(next() % static_cast<uint64_t>(span));
  return static_cast<int>(max > min ? min + step : min - step);
}

float Random::value() { return static_cast<float>(next() & 0x7FFFFF) / static_cast<float>(0x7FFFFF); }

float Random::range(float min, float max) { return min + (max - min) * value(); }

}  // namespace exhibit
