/*
 * Computes a clip's ease weight and takes ownership of its asset.
 */
#include "engine/timeline/timeline_clip.h"

#include <algorithm>

namespace exhibit {

float TimelineClip::weightAt(double time) const {
  if (!contains(time)) return 0.0f;
  // With start 0, duration 4 and both eases 1, time 0.5 gives 0.5 and time 3.75 gives 0.25. An
  // ease of 0 is skipped, which avoids dividing by it.
  double w = 1.0;
  if (easeIn > 0.0) w = std::min(w, (time - start) / easeIn);
  if (easeOut > 0.0) w = std::min(w, (end() - time) / easeOut);
  return static_cast<float>(std::clamp(w, 0.0, 1.0));
}

bool TimelineClip::setAsset(std::unique_ptr<Reflected> asset) {
  auto* playable = dynamic_cast<IPlayableAsset*>(asset.get());
  if (!playable) return false;
  // The interface pointer refers into the owned object, so the two must change together.
  asset_ = std::move(asset);
  playableAsset_ = playable;
  return true;
}

}  // namespace exhibit
