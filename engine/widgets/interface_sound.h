#pragma once
#include <array>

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
  // volume of 0.01 or less, or a clip that started less than 0.1 s ago
  // (each clip has its own guard: another clip in between does not lift
  // it; a request that is ignored does not extend it). Returns whether the
  // clip started.
  bool play(Scene& scene, AudioClip* clip, float volume, float pitch);

  // How many clips the repeat guard follows at once: with more distinct
  // clips started within 0.1 s, the one started longest ago loses its guard.
  static constexpr int kGuardCapacity = 16;

 private:
  struct Started {
    const AudioClip* clip = nullptr;
    double time = 0.0;
    long serial = 0;  // order of starts, for choosing the entry to give up
  };
  bool volumeSet_ = false;
  float volume_ = 1.0f;
  std::array<Started, kGuardCapacity> recent_{};
  long serial_ = 0;
};

// The toolkit's interface-sound call (see InterfaceSound::play).
bool playInterfaceSound(Scene& scene, AudioClip* clip, float volume = 1.0f, float pitch = 1.0f);

}  // namespace exhibit
