#pragma once
#include "engine/core/service.h"

namespace exhibit {

// Advances every playing audio source by the frame's scaled time, after the
// updates and timed routines (FramePhase::Animate), so a clip started by a
// call between frames has played one frame's time after the next frame.
class AudioService : public SceneService {
 public:
  void onPhase(FramePhase phase, Scene& scene) override;
  // Warns of each clip whose file is not what its kind says (it stays silent).
  void onLoaded(Scene& scene) override;
};

}  // namespace exhibit
