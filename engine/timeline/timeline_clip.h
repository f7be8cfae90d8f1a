#pragma once
#include <memory>

#include "engine/core/reflected.h"
#include "engine/timeline/playable_asset.h"

namespace exhibit {

// A clip on a track: where it lies on the timeline, how its weight eases in
// and out, and the clip asset that creates its playable.
struct TimelineClip {
  double start = 0.0;
  double duration = 0.0;
  double easeIn = 0.0;
  double easeOut = 0.0;

  double end() const { return start + duration; }
  // The playhead is inside the clip over [start, end).
  bool contains(double time) const { return time >= start && time < end(); }
  // The input weight at `time`: 0 outside the clip; inside, ramps linearly
  // from 0 to 1 over easeIn from the start and from 1 to 0 over easeOut
  // before the end (the smaller ramp wins where they overlap).
  float weightAt(double time) const;

  // The clip asset (a PlayableAsset, or a BasicPlayableBehaviour that is its
  // own asset). Returns false, keeping nothing, when `asset` is neither.
  bool setAsset(std::unique_ptr<Reflected> asset);
  Reflected* asset() const { return asset_.get(); }
  IPlayableAsset* playableAsset() const { return playableAsset_; }

 private:
  std::unique_ptr<Reflected> asset_;
  IPlayableAsset* playableAsset_ = nullptr;
};

}  // namespace exhibit
