#include "engine/widgets/interface_sound.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/sound_log.h"
#include "engine/core/scene.h"

namespace exhibit {

float InterfaceSound::soundVolume(const Scene& scene) const {
  return volumeSet_ ? volume_ : scene.settings().soundVolume;
}

void InterfaceSound::setSoundVolume(float volume) {
  volume_ = volume;
  volumeSet_ = true;
}

bool InterfaceSound::play(Scene& scene, AudioClip* clip, float volume, float pitch) {
  if (!clip) return false;
  const float scaled = volume * soundVolume(scene);
  if (!(scaled > kMinVolume)) return false;  // also refuses NaN
  const double now = scene.time().unscaledTime;
  if (clip == last_ && now - lastTime_ < kRepeatWindow) return false;
  last_ = clip;
  lastTime_ = now;
  if (SoundLog* log = scene.service<SoundLog>()) log->record(clip->name, scaled, pitch);
  return true;
}

bool playInterfaceSound(Scene& scene, AudioClip* clip, float volume, float pitch) {
  InterfaceSound* sounds = scene.service<InterfaceSound>();
  return sounds && sounds->play(scene, clip, volume, pitch);
}

}  // namespace exhibit
