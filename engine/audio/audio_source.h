#pragma once
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/type_builder.h"

namespace exhibit {

// Plays clips on an object. A clip plays for its length divided by |pitch|
// of scaled time (pitch 0 holds it forever); a looping source plays until
// stopped. One-shots play alongside the clip and count for isPlaying. Every
// sound started is recorded in the scene's SoundLog; a muted source still
// plays (and is recorded, silent).
class AudioSource : public Component {
 public:
  bool playOnAwake = false;  // play the clip each time the source is enabled
  bool loop = false;
  bool mute = false;
  float volume = 1.0f;
  float pitch = 1.0f;

  AudioClip* clip() const { return clip_; }
  // A different clip stops the clip that is playing (one-shots go on).
  void setClip(AudioClip* clip);

  // Plays the clip from its start (a disabled source, or one on an inactive
  // object, does not start and logs a warning). Without a clip the source
  // falls silent.
  void Play();
  void Stop();
  void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
  bool isPlaying() const { return playing_ || oneShotLeft_ > 0.0; }
  // Position in the clip, seconds.
  float time() const;

  // Advances playback by `deltaTime` seconds (called by the AudioService).
  void advance(float deltaTime);

  void onEnable() override;
  void onDisable() override;

  static void describe(TypeBuilder<AudioSource>& t);

 private:
  bool startable(const char* what);
  void recordStart(const AudioClip& clip, float volumeScale, bool oneShot);
  AudioClip* clip_ = nullptr;
  bool playing_ = false;
  double played_ = 0.0;       // clip seconds played of the current clip
  double oneShotLeft_ = 0.0;  // clip seconds until the last one-shot ends
};

}  // namespace exhibit
