#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/scene.h"
#include "engine/data/scene_loader.h"

namespace exhibit::bench {
namespace {

// N machines whose start state A broadcasts on entry the event that leaves
// it for B. With `pingPong`, B broadcasts the event that leaves it for A:
// every start sets all the started machines flipping, a broadcast loop of the
// whole scene. Without, each start reaches every machine and moves only its
// own: no loop, but the deliveries grow with the square of N.
std::string broadcastingScene(int n, bool pingPong) {
  std::string s = "{\"objects\": [\n";
  for (int i = 0; i < n; ++i) {
    s += "{\"name\": \"m" + std::to_string(i) +
         "\", \"components\": [{\"type\": \"engine.StateMachine\", \"start\": \"A\", \"states\": {"
         "\"A\": {\"actions\": [{\"type\": \"engine.fsm.SendEventAction\", \"event\": \"GO\", \"broadcast\": true}],"
         " \"transitions\": {\"GO\": \"B\"}},";
    s += pingPong ? "\"B\": {\"actions\": [{\"type\": \"engine.fsm.SendEventAction\", \"event\": \"GO\", \"broadcast\": true}],"
                    " \"transitions\": {\"GO\": \"A\"}}}}]}"
                  : "\"B\": {}}}]}";
    s += i + 1 < n ? ",\n" : "\n";
  }
  return s + "]}\n";
}

// The first frame of such a scene (every machine's start) is bounded by the
// state machines' work budget per frame, not by the number of machines.
void firstFrame(benchmark::State& state, bool pingPong) {
  const std::string text = broadcastingScene(static_cast<int>(state.range(0)), pingPong);
  for (auto _ : state) {
    state.PauseTiming();
    LoadResult r = loadSceneText("broadcast.json", text);
    if (!r.scene) {
      state.SkipWithError("the scene did not load");
      return;
    }
    state.ResumeTiming();
    r.scene->frame(1.0f / 60.0f);
    state.PauseTiming();
    r.scene.reset();
    state.ResumeTiming();
  }
}
void BM_BroadcastLoopFirstFrame(benchmark::State& state) { firstFrame(state, true); }
void BM_BroadcastFanFirstFrame(benchmark::State& state) { firstFrame(state, false); }
BENCHMARK(BM_BroadcastLoopFirstFrame)->Arg(200)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BroadcastFanFirstFrame)->Arg(200)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace exhibit::bench
