#pragma once
#include <vector>

#include "engine/core/value_traits.h"

namespace exhibit {

// What a director does when its time reaches the timeline's duration.
enum class DirectorWrapMode { Hold = 0, Loop = 1, None = 2 };

// Which clock advances a director. The audio clock runs like game time: the
// engine has no audio device whose clock could drift from the frame clock.
enum class DirectorUpdateMode { DSPClock = 0, GameTime = 1, UnscaledGameTime = 2, Manual = 3 };

// A director's play state. Delayed exists for scene data that names it; this
// engine never delays a start, so a director is only ever Paused or Playing.
enum class PlayState { Paused = 0, Playing = 1, Delayed = 2 };

template <>
struct EnumTraits<DirectorWrapMode> {
  static inline const std::vector<EnumMember> members = {{"Hold", 0}, {"Loop", 1}, {"None", 2}};
};
template <>
struct EnumTraits<DirectorUpdateMode> {
  static inline const std::vector<EnumMember> members = {
      {"DSPClock", 0}, {"GameTime", 1}, {"UnscaledGameTime", 2}, {"Manual", 3}};
};
template <>
struct EnumTraits<PlayState> {
  static inline const std::vector<EnumMember> members = {{"Paused", 0}, {"Playing", 1}, {"Delayed", 2}};
};

}  // namespace exhibit
