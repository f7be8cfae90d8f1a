/*
 * Decides whether an interface sound may start and, if so, records it in the scene's sound log. A
 * request passes the volume test first, then a lookup in a fixed table of recent starts; only
 * accepted requests write that table. The free function finds the service in the scene and
 * forwards to it.
 */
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
  // The clip's own entry if it has one, else a free or expired entry, else
  // the one started longest ago.
  Started* slot = nullptr;
  for (Started& s : recent_)
    if (s.clip == clip) {
      // A clip started at 2.0 s is refused at 2.05 s and accepted at 2.2 s, reusing its own entry.
      if (now - s.time < kRepeatWindow) return false;
      slot = &s;
      break;
    }
  if (!slot) {
    slot = &recent_[0];
    for (Started& s : recent_) {
      if (!s.clip || now - s.time >= kRepeatWindow) {
        slot = &s;
        break;
      }
      // Serials differ even between starts that carry the same time, so the oldest is unambiguous.
      if (s.serial < slot->serial) slot = &s;
    }
  }
  slot->clip = clip;
  slot->time = now;
  slot->serial = ++serial_;
  if (SoundLog* log = scene.service<SoundLog>()) log->record(clip->name, scaled, pitch);
  return true;
}

bool playInterfaceSound(Scene& scene, AudioClip* clip, float volume, float pitch) {
  InterfaceSound* sounds = scene.service<InterfaceSound>();
  return sounds && sounds->play(scene, clip, volume, pitch);
}

}  // namespace exhibit
