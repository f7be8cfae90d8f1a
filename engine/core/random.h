#pragma once
#include <cstdint>

namespace exhibit {

// The engine's shared random generator (xorshift128). Deterministic for a seed
// on every platform, unlike the standard distributions.
class Random {
 public:
  explicit Random(int seed = 1) { setSeed(seed); }
  void setSeed(int seed);
  uint32_t next();
  // Integer in [min, max): min may come up, max never. Bounds given the
  // other way round (max < min) give (max, min]; equal bounds give min.
  int range(int min, int max);
  // Float in [min, max], both included.
  float range(float min, float max);
  float value();  // [0, 1]

 private:
  uint32_t x_ = 0, y_ = 0, z_ = 0, w_ = 0;
};

}  // namespace exhibit
