#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/value_traits.h"

namespace exhibit {

// Which property of the target object a track drives. Position, rotation
// (local Euler degrees, interpolated per angle) and scale are local.
enum class TrackProperty { Position, Rotation, Scale, Active };

template <>
struct EnumTraits<TrackProperty> {
  static inline const std::vector<EnumMember> members = {
      {"position", 0}, {"rotation", 1}, {"scale", 2}, {"active", 3}};
};

struct AnimationKey {
  float time = 0.0f;
  glm::vec3 value{0.0f};  // active: x is 1 or 0
};

// Keyframes of one property of one object, sorted by time.
struct AnimationTrack {
  Ref<GameObject> target;
  bool targetsOwner = false;  // no target given: the object the Animation is on
  TrackProperty property = TrackProperty::Position;
  std::vector<AnimationKey> keys;

  // Linear between keys, the first key's value before it and the last one's
  // after it. Active is a switch: the value of the last key at or before t.
  glm::vec3 sample(float t) const;
};

}  // namespace exhibit
