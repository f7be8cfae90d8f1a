#pragma once
#include <array>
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
  // The generator's whole state, so a recorded session can start where the
  // learner's did.
  std::array<uint32_t, 4> state() const { return {x_, y_, z_, w_}; }
  void setState(const std::array<uint32_t, 4>& s) {
    x_ = s[0], y_ = s[1], z_ = s[2], w_ = s[3];
    if ((x_ | y_ | z_ | w_) == 0) w_ = 1;
  }

 private:
  uint32_t x_ = 0, y_ = 0, z_ = 0, w_ = 0;
};

}  // namespace exhibit
