/*
 * Keeps a source's playback as two clocks in clip seconds: played_ for the current clip, valid
 * while playing_ is set, and oneShotLeft_ for one-shots. Play and PlayOneShot set them and append
 * to the SoundLog, advance runs them on, and Stop, also reached through onDisable, clears both. No
 * sound is produced here; the log entry is the only output of a start.
 */
#include "engine/audio/audio_source.h"

#include <cmath>

#include "engine/audio/sound_log.h"
#include "engine/core/scene.h"

namespace exhibit {

namespace {
// Frame times summed in floats fall a hair short of round lengths.
constexpr double kEndTolerance = 1e-6;
}  // namespace

// Setting the same clip again leaves playback running. A new clip does not start by itself; Play
// has to follow.
void AudioSource::setClip(AudioClip* clip) {
  if (clip == clip_) return;
  clip_ = clip;
  playing_ = false;
  played_ = 0.0;
}

bool AudioSource::startable(const char* what) {
  if (isActiveAndEnabled()) return true;
  scene().log().warning(std::string("AudioSource on '") + gameObject().name + "': " + what +
                        " ignored, the source is disabled or its object inactive");
  return false;
}

void AudioSource::recordStart(const AudioClip& clip, float volumeScale, bool oneShot) {
  // A scene without a SoundLog service still plays; only the record is left out. Volume 0.5 with a
  // scale of 0.5 is recorded as 0.25.
  if (SoundLog* log = scene().service<SoundLog>())
    log->record({clip.name, mute ? 0.0f : volume * volumeScale, pitch, mute, handle(), oneShot});
}

void AudioSource::Play() {
  if (!startable("Play")) return;
  playing_ = false;
  played_ = 0.0;
  if (!clip_) return;
  playing_ = true;
  recordStart(*clip_, 1.0f, false);
}

void AudioSource::Stop() {
  playing_ = false;
  played_ = 0.0;
  oneShotLeft_ = 0.0;
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
  if (!clip) {
    scene().log().warning("AudioSource on '" + gameObject().name + "': PlayOneShot was called without a clip");
    return;
  }
  if (!startable("PlayOneShot")) return;
  // Overlapping one-shots share one countdown, so the longest remainder wins: with 2 s left, a 0.5
  // s clip keeps it at 2.
  oneShotLeft_ = std::max(oneShotLeft_, static_cast<double>(clip->length));
  recordStart(*clip, volumeScale, true);
}

float AudioSource::time() const {
  if (!playing_ || !clip_) return 0.0f;
  // With a negative pitch the clip runs from its end towards its start.
  return static_cast<float>(pitch < 0 ? clip_->length - played_ : played_);
}

void AudioSource::advance(float deltaTime) {
  // Pitch -2 over a 0.1 s frame gives 0.2 clip seconds. The sign matters only in time().
  double step = static_cast<double>(deltaTime) * std::fabs(pitch);
  if (oneShotLeft_ > 0.0) {
    oneShotLeft_ -= step;
    if (oneShotLeft_ <= kEndTolerance) oneShotLeft_ = 0.0;
  }
  if (!playing_) return;
  played_ += step;
  double length = clip_ ? clip_->length : 0.0;
  if (loop) {
    // The overshoot is kept so loops do not drift: 2.1 in a 2 s clip becomes 0.1. The length test
    // keeps fmod from dividing by zero.
    if (length > 0.0 && played_ >= length) played_ = std::fmod(played_, length);
  } else if (played_ >= length - kEndTolerance) {
    playing_ = false;
    played_ = 0.0;
  }
}

void AudioSource::onEnable() {
  if (playOnAwake && clip_) Play();
}

void AudioSource::onDisable() { Stop(); }

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
  t.name("engine.AudioSource")
      .base<Component>()
      .property(
          "clip",
          [](const AudioSource& s) {
            Json j;
            ValueTraits<AudioClip*>::type().read(&s.clip_, j);
            return j;
          },
          [](AudioSource& s, const Json& v, ValueIo& io) {
            // Reading into a local first means a failed write leaves the clip and its playback
            // alone.
            AudioClip* c = nullptr;
            if (!ValueTraits<AudioClip*>::type().write(&c, v, io)) return false;
            s.setClip(c);
            return true;
          },
          true)
          .about("the clip Play plays")
      .field<&AudioSource::playOnAwake>("playOnAwake")
          .about("play the clip when the source is enabled for the first time")
      .field<&AudioSource::loop>("loop")
          .about("start again at the end")
      .field<&AudioSource::mute>("mute")
          .about("silent while true (time still runs)")
      .field<&AudioSource::volume>("volume")
          .about("the loudness, 0 to 1")
      .field<&AudioSource::pitch>("pitch")
          .about("the playback speed factor (1 is normal)")
      .property("isPlaying", [](const AudioSource& s) { return Json(s.isPlaying()); })
          .about("true while the clip plays")
      .property("time", [](const AudioSource& s) { return Json(s.time()); })
          .about("the playback position in the clip").unit("seconds")
      .op<&AudioSource::Play>("Play")
      .op<&AudioSource::Stop>("Stop");
}

}  // namespace exhibit
