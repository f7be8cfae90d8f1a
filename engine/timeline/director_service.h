#pragma once
#include "engine/core/service.h"

namespace exhibit {

// Advances every enabled, playing director that follows a clock, once per
// frame in FramePhase::Animate (after the updates, before the late updates):
// game time and the audio clock by the scaled delta, unscaled game time by
// the unscaled delta. Manual directors are left alone.
//
// A director that starts playing while this pass runs (a clip of another
// director plays it, or enables it) waits for the next frame's pass, wherever
// it stands in the scene: its clips under the playhead got their play at
// once, and its first frame is processed by its next advance.
class DirectorService : public SceneService {
 public:
  void onPhase(FramePhase phase, Scene& scene) override;
  // True while this frame's directors are being advanced.
  bool advancing() const { return advancing_; }

 private:
  bool advancing_ = false;
};

}  // namespace exhibit
