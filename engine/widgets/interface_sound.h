#pragma once
#include "engine/core/service.h"

namespace exhibit {

class AudioClip;
class Scene;

// The widget toolkit's interface sounds: one-shot clips for taps and answers,
// scaled by a global sound volume that starts at the scene's `soundVolume`
// setting and can be changed while the scene runs.
class InterfaceSound : public SceneService {
 public:
  static constexpr float kMinVolume = 0.01f;     // at or below: not played
  static constexpr double kRepeatWindow = 0.1;   // seconds (unscaled)

  float soundVolume(const Scene& scene) const;
  void setSoundVolume(float volume);

  // Plays `clip` once at volume × the global volume and `pitch`, recording it
  // in the scene's sound log. Nothing happens for an unset clip, a scaled
  // volume of 0.01 or less, or the clip played last when it started less
  // than 0.1 s ago. Returns whether the clip started.
  bool play(Scene& scene, AudioClip* clip, float volume, float pitch);

 private:
  bool volumeSet_ = false;
  float volume_ = 1.0f;
  const AudioClip* last_ = nullptr;
  double lastTime_ = 0.0;
};

// The toolkit's interface-sound call (see InterfaceSound::play).
bool playInterfaceSound(Scene& scene, AudioClip* clip, float volume = 1.0f, float pitch = 1.0f);

}  // namespace exhibit
