/*
 * Packs each input frame into a circular word buffer and drops whole entries from the oldest end
 * when space runs short. Until reserve has sized the buffer, record does nothing. record compares
 * the feed with the pointer and axes last written, then either lengthens the current run or calls
 * makeRoom before its first put. used_ grows only after an entry is complete, because makeRoom
 * finds the oldest entry from head_ and used_.
 */
#include "player/tools/input_ring.h"

#include <algorithm>
#include <cstring>

namespace exhibit {

namespace {

// (emscripten's libc++ has no std::bit_cast)
uint32_t bits(float v) {
  uint32_t w;
  std::memcpy(&w, &v, sizeof w);
  return w;
}

int phaseNumber(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began: return 0;
    case TouchPhase::Moved: return 1;
    case TouchPhase::Stationary: return 2;
    case TouchPhase::Ended: return 3;
    case TouchPhase::Canceled: return 4;
  }
  return 4;
}

}  // namespace

void InputRing::reserve(uint32_t words) {
  words_.assign(std::max(words, kMinWords), 0);
  clear();
}

void InputRing::clear() {
  head_ = used_ = frames_ = firstFrame_ = inputFrames_ = 0;
  lastRun_ = UINT32_MAX;
  // Makes the next recorded frame write pointer and axes in full.
  known_ = false;
}

void InputRing::put(uint32_t w) {
  words_[head_] = w;
  if (++head_ == words_.size()) head_ = 0;
}

void InputRing::putFloat(float v) { put(bits(v)); }

void InputRing::makeRoom(uint32_t length) {
  const auto size = static_cast<uint32_t>(words_.size());
  while (used_ + length > size) {
    // size is added first so the unsigned subtraction cannot wrap: head 2, used 10 and size 256
    // give tail 248.
    const uint32_t tail = (head_ + size - used_) % size;
    const uint32_t header = words_[tail];
    if (tail == lastRun_) lastRun_ = UINT32_MAX;
    // A run stands for as many frames as its third word counts, any other entry for one.
    firstFrame_ += (header >> 16) & Run ? words_[(tail + 2) % size] : 1;
    used_ -= header & 0xffff;
  }
}

void InputRing::record(float dt, const InputFeed& feed) {
  if (words_.empty()) return;
  const float pointer[5] = {feed.pointer.x, feed.pointer.y,
                            static_cast<float>((feed.buttons[0] ? 1 : 0) | (feed.buttons[1] ? 2 : 0) | (feed.buttons[2] ? 4 : 0)),
                            feed.pointerGiven ? 1.0f : 0.0f, feed.pointerPlaced ? 1.0f : 0.0f};
  const float axes[4] = {feed.horizontal, feed.vertical, feed.wheel, feed.fire1 ? 1.0f : 0.0f};
  // Compared as bits: a NaN the page passed is kept, and -0 differs from 0.
  const auto same = [](const float* a, const float* b, int n) {
    for (int i = 0; i < n; ++i)
      if (bits(a[i]) != bits(b[i])) return false;
    return true;
  };
  uint32_t flags = 0;
  if (!known_ || !same(pointer, pointer_, 5)) flags |= Pointer;
  if (!known_ || !same(axes, axes_, 4)) flags |= Axes;
  const auto touches = static_cast<uint32_t>(std::min<size_t>(feed.touches.size(), kMaxTouches));
  // Touches are not compared with the previous frame, so a finger held still makes every frame an
  // input frame.
  if (touches) flags |= Touches;
  known_ = true;
  ++frames_;
  const auto size = static_cast<uint32_t>(words_.size());
  if (!flags) {
    // A different dt or a full count starts a new run; otherwise only the count word changes and
    // no space is needed.
    if (lastRun_ != UINT32_MAX && words_[(lastRun_ + 1) % size] == bits(dt) && words_[(lastRun_ + 2) % size] < 0xffffffffu) {
      ++words_[(lastRun_ + 2) % size];
      return;
    }
    makeRoom(3);
    lastRun_ = head_;
    put(Run << 16 | 3);
    putFloat(dt);
    put(1);
    used_ += 3;
    return;
  }
  ++inputFrames_;
  // Pointer plus two touches, for example, takes 2 + 5 + 1 + 8 = 16 words.
  const uint32_t length = 2 + (flags & Pointer ? 5 : 0) + (flags & Axes ? 4 : 0) + (flags & Touches ? 1 + 4 * touches : 0);
  makeRoom(length);
  lastRun_ = UINT32_MAX;
  put(flags << 16 | length);
  putFloat(dt);
  if (flags & Pointer) {
    for (float v : pointer) putFloat(v);
    std::copy(pointer, pointer + 5, pointer_);
  }
  if (flags & Axes) {
    for (float v : axes) putFloat(v);
    std::copy(axes, axes + 4, axes_);
  }
  if (flags & Touches) {
    put(touches);
    for (uint32_t i = 0; i < touches; ++i) {
      const Touch& t = feed.touches[i];
      putFloat(static_cast<float>(t.fingerId));
      putFloat(static_cast<float>(phaseNumber(t.phase)));
      putFloat(t.position.x);
      putFloat(t.position.y);
    }
  }
  used_ += length;
}

}  // namespace exhibit
