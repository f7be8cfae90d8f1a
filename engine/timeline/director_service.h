#pragma once
#include "engine/core/service.h"

namespace exhibit {

// Advances every enabled, playing director that follows a clock, once per
// frame in FramePhase::Animate (after the updates, before the late updates):
// game time and the audio clock by the scaled delta, unscaled game time by
// the unscaled delta. Manual directors are left alone.
class DirectorService : public SceneService {
 public:
  void onPhase(FramePhase phase, Scene& scene) override;
};

}  // namespace exhibit
