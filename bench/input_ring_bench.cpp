#include <benchmark/benchmark.h>

#include "engine/input/input.h"
#include "player/tools/input_ring.h"

namespace exhibit::bench {
namespace {

// The web player's session recorder, per frame: keeping the frame's input
// in the ring (a ten-minute ring, wrapping). Still frames share an entry;
// a busy frame has a finger moving and the pointer following it.
void recorderFrame(benchmark::State& state, bool busy) {
  InputRing ring;
  ring.reserve(60 * 60 * 12 * 10);
  InputFeed feed;
  feed.touches.reserve(4);
  int i = 0;
  for (auto _ : state) {
    feed.touches.clear();
    if (busy) {
      Touch t;
      t.phase = TouchPhase::Moved;
      t.position = {400.0f + static_cast<float>(i++ % 200), 300.0f};
      feed.touches.push_back(t);
      feed.pointer = t.position;
      feed.buttons[0] = feed.pointerGiven = true;
    }
    ring.record(1.0f / 60.0f, feed);
    benchmark::ClobberMemory();
  }
  state.counters["words_per_frame"] = static_cast<double>(ring.used()) / (ring.frames() - ring.firstFrame());
}
void BM_RecorderFrame_Still(benchmark::State& s) { recorderFrame(s, false); }
void BM_RecorderFrame_Busy(benchmark::State& s) { recorderFrame(s, true); }
BENCHMARK(BM_RecorderFrame_Still);
BENCHMARK(BM_RecorderFrame_Busy);

}  // namespace
}  // namespace exhibit::bench
