#pragma once
#include <vector>

#include "engine/core/value_traits.h"

namespace exhibit {

// What a clip state does at the ends of its clip:
//   Once          stops at the end it reached (time stays there, that pose applied)
//   Loop          starts over from the other end
//   PingPong      turns round and runs back
//   ClampForever  keeps playing, holding the end pose
enum class WrapMode { Once, Loop, PingPong, ClampForever };

template <>
struct EnumTraits<WrapMode> {
  static inline const std::vector<EnumMember> members = {
      {"Once", 0}, {"Loop", 1}, {"PingPong", 2}, {"ClampForever", 3}};
};

}  // namespace exhibit
