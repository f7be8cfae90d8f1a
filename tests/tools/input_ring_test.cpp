#include "player/tools/input_ring.h"

#include <gtest/gtest.h>

#include <bit>

#include "test_support/allocation_counter.h"

namespace exhibit {
namespace {

// The entries held, oldest first: (flags, length, frames the entry stands for).
struct Entry {
  uint32_t flags, length, frames;
};
std::vector<Entry> entries(const InputRing& ring) {
  std::vector<Entry> out;
  const auto& w = ring.words();
  const auto size = static_cast<uint32_t>(w.size());
  uint32_t at = (ring.head() + size - ring.used()) % size;
  for (uint32_t left = ring.used(); left > 0;) {
    const uint32_t flags = w[at] >> 16, length = w[at] & 0xffff;
    out.push_back({flags, length, flags & InputRing::Run ? w[(at + 2) % size] : 1});
    at = (at + length) % size;
    left -= length;
  }
  return out;
}

TEST(InputRing, StillFramesOfOneDtShareAnEntry) {
  InputRing ring;
  ring.reserve(1024);
  InputFeed feed;
  ring.record(0.016f, feed);  // the first frame states the pointer and axes
  for (int i = 0; i < 500; ++i) ring.record(1.0f / 60, feed);
  ring.record(0.02f, feed);
  ring.record(0.02f, feed);
  const auto e = entries(ring);
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0].flags, InputRing::Pointer | InputRing::Axes);
  EXPECT_EQ(e[0].length, 11u);
  EXPECT_EQ(e[1].flags, InputRing::Run);
  EXPECT_EQ(e[1].frames, 500u);
  EXPECT_EQ(e[2].frames, 2u);
  EXPECT_EQ(ring.used(), 17u);
  EXPECT_EQ(ring.frames(), 503u);
  EXPECT_EQ(ring.inputFrames(), 1u);
}

TEST(InputRing, WritesWhatChangedAndEveryTouch) {
  InputRing ring;
  ring.reserve(1024);
  InputFeed feed;
  ring.record(0.016f, feed);
  feed.touches.push_back({3, TouchPhase::Began, {10.5f, 20.0f}, {}});
  ring.record(0.016f, feed);  // touches only
  feed.touches.clear();
  feed.wheel = -1.0f;
  ring.record(0.016f, feed);  // axes only
  feed.pointer = {4.0f, 5.0f};
  feed.pointerGiven = true;
  ring.record(0.016f, feed);  // pointer only
  const auto e = entries(ring);
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[1].flags, InputRing::Touches);
  EXPECT_EQ(e[1].length, 2u + 1 + 4);
  EXPECT_EQ(e[2].flags, InputRing::Axes);
  EXPECT_EQ(e[3].flags, InputRing::Pointer);
  const auto& w = ring.words();
  EXPECT_EQ(std::bit_cast<float>(w[11 + 2 + 1]), 3.0f);   // the finger
  EXPECT_EQ(std::bit_cast<float>(w[11 + 2 + 3]), 10.5f);  // its x
}

// A full ring drops its oldest entries, a run with all its frames; what is
// left still reads as whole entries.
TEST(InputRing, DropsTheOldestWhenFullWithoutAllocating) {
  InputRing ring;
  ring.reserve(1);  // as small as a ring gets: room for the longest entry
  EXPECT_EQ(ring.words().size(), InputRing::kMinWords);
  InputFeed feed;
  feed.touches.reserve(InputRing::kMaxTouches + 1);
  ring.record(0.016f, feed);
  for (int i = 0; i < 40; ++i) ring.record(0.016f, feed);  // one run of 40
  const long allocations = testing_support::countDuring([&] {
    for (int i = 0; i < 600; ++i) {
      feed.touches.clear();
      // Now and then more fingers than an entry keeps: the first ones are kept.
      const int fingers = i % 50 == 0 ? InputRing::kMaxTouches + 1 : i % 3 == 0 ? 1 : 0;
      for (int f = 0; f < fingers; ++f) feed.touches.push_back({f, TouchPhase::Moved, {float(i), 1.0f}, {}});
      ring.record(i % 2 ? 0.016f : 0.017f, feed);
    }
  });
  EXPECT_EQ(allocations, 0);
  EXPECT_LE(ring.used(), InputRing::kMinWords);
  uint32_t frames = 0;
  for (const Entry& e : entries(ring)) frames += e.frames;
  EXPECT_EQ(ring.firstFrame() + frames, ring.frames());
  EXPECT_GT(ring.firstFrame(), 41u);  // the first frame and the run are gone
}

}  // namespace
}  // namespace exhibit
