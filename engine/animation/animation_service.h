#pragma once
#include "engine/core/service.h"

namespace exhibit {

// Advances and samples every enabled Animation in FramePhase::Animate, after
// the updates and timed routines of the frame and before the late updates.
class AnimationService : public SceneService {
 public:
  void onPhase(FramePhase phase, Scene& scene) override;
};

}  // namespace exhibit
