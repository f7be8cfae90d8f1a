/*
 * Evaluates a keyframe track at a given time by binary search, which relies on the keys being
 * sorted.
 */
#include "engine/animation/animation_track.h"

#include <algorithm>

namespace exhibit {

glm::vec3 AnimationTrack::sample(float t) const {
  if (keys.empty()) return glm::vec3(0.0f);
  // With keys at 0, 1 and 2 and t = 1, after is the key at 2, so u is 0.
  auto after = std::upper_bound(keys.begin(), keys.end(), t,
                                [](float time, const AnimationKey& k) { return time < k.time; });
  if (after == keys.begin()) return keys.front().value;
  if (after == keys.end()) return keys.back().value;
  const AnimationKey& a = *(after - 1);
  if (property == TrackProperty::Active) return a.value;
  const AnimationKey& b = *after;
  float span = b.time - a.time;
  float u = span > 0.0f ? (t - a.time) / span : 1.0f;
  return a.value + (b.value - a.value) * u;
}

}  // namespace exhibit
