#pragma once
#include <cstdint>
#include <vector>

#include "engine/input/input.h"

namespace exhibit {

// The input feed a player hands the engine, kept frame by frame in a fixed
// ring of 32-bit words: the page's session recorder (docs/recording.md). A
// frame is an entry: a header word (flags << 16 | the entry's length in
// words), then its dt as float bits, then what changed since the previous
// frame. Still frames with the same dt share one entry that counts them.
// Nothing is allocated once reserve() has run; the oldest entries go when
// the ring is full.
class InputRing {
 public:
  enum Flags : uint32_t { Pointer = 1, Axes = 2, Touches = 4, Run = 16 };
  // Words of an entry: header, dt; pointer x, y, buttons, given, placed;
  // axes h, v, wheel, fire1; touches count, then id, phase, x, y each; a
  // run's count.
  static constexpr uint32_t kMaxTouches = 60;  // more fingers than a screen reports; the first ones are kept
  static constexpr uint32_t kMaxEntry = 2 + 5 + 4 + 1 + 4 * kMaxTouches;
  static constexpr uint32_t kMinWords = 256;
  static_assert(kMaxEntry <= kMinWords, "the longest entry must fit in the smallest ring");

  // Makes the ring `words` long (at least kMinWords) and empties it.
  void reserve(uint32_t words);
  void clear();

  // The frame about to run with this feed and step.
  void record(float dt, const InputFeed& feed);

  const std::vector<uint32_t>& words() const { return words_; }
  uint32_t head() const { return head_; }  // the next word written
  uint32_t used() const { return used_; }
  uint32_t frames() const { return frames_; }  // recorded since the ring was emptied
  uint32_t firstFrame() const { return firstFrame_; }  // the oldest one held
  uint32_t inputFrames() const { return inputFrames_; }  // frames recorded that were not still

 private:
  void put(uint32_t w);
  void putFloat(float v);
  void makeRoom(uint32_t length);

  std::vector<uint32_t> words_;
  uint32_t head_ = 0, used_ = 0, frames_ = 0, firstFrame_ = 0, inputFrames_ = 0;
  uint32_t lastRun_ = UINT32_MAX;  // where the latest entry starts, when it is a run
  bool known_ = false;             // the pointer and axes below were written
  float pointer_[5]{}, axes_[4]{};
};

}  // namespace exhibit
