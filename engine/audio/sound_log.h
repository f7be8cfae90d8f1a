#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/service.h"

namespace exhibit {

// One sound that started playing: the clip's name and the volume and pitch
// it started with. A muted source's sound is recorded as started, with
// `muted` set and the volume it is heard at (0).
struct SoundRecord {
  std::string clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool muted = false;
  Handle source{};  // the audio source that plays it; none for an interface sound
  bool oneShot = false;  // played alongside the source's clip (PlayOneShot)
};

// The record of every sound started in a scene, in order: what a test (the
// scenario runner's expectSounds) or a host that plays real audio reads.
// Audio sources, one-shots and interface sounds append to it.
class SoundLog : public SceneService {
 public:
  void record(std::string clip, float volume, float pitch) { started_.push_back({std::move(clip), volume, pitch, false}); }
  void record(SoundRecord sound) { started_.push_back(std::move(sound)); }
  const std::vector<SoundRecord>& started() const { return started_; }
  // Drops the oldest `count` records once a host has played them (the web
  // player after each snapshot), so a long session keeps only new ones.
  void forgetOldest(size_t count) {
    if (count >= started_.size()) started_.clear();
    else started_.erase(started_.begin(), started_.begin() + static_cast<std::ptrdiff_t>(count));
  }

 private:
  std::vector<SoundRecord> started_;
};

}  // namespace exhibit
