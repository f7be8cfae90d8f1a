// A recorded session's state check in the lesson: the state hash, and the
// readable fields a check lists when they changed (docs/recording.md).
#include <benchmark/benchmark.h>

#include "behaviour/behaviour_types.h"
#include "engine/core/scene.h"
#include "engine/data/scene_loader.h"
#include "player/tools/scene_state.h"
#include "player/tools/state_fields.h"

#ifndef EXHIBIT_SOURCE_DIR
#define EXHIBIT_SOURCE_DIR "."
#endif

namespace exhibit::bench {
namespace {

template <class F>
void lessonCheck(benchmark::State& state, F&& f) {
  registerAllTypes();
  LoadResult loaded = loadScene(EXHIBIT_SOURCE_DIR "/samples/plant-cell");
  if (!loaded.ok()) {
    state.SkipWithError("samples/plant-cell does not load");
    return;
  }
  Scene& scene = *loaded.scene;
  for (int i = 0; i < 10; ++i) scene.frame(1.0f / 60);
  for (auto _ : state) f(scene);
}

void BM_RecordCheck_StateHash(benchmark::State& s) {
  lessonCheck(s, [](Scene& scene) { benchmark::DoNotOptimize(sceneStateHash(scene)); });
}
void BM_RecordCheck_ReadableState(benchmark::State& s) {
  lessonCheck(s, [](Scene& scene) { benchmark::DoNotOptimize(readableState(scene)); });
}
// A ?record page's whole check: the hash, the readable state and the fields
// changed since the previous check, written out.
void BM_RecordCheck_WithFields(benchmark::State& s) {
  Json previous;
  lessonCheck(s, [&](Scene& scene) {
    if (previous.is_null()) previous = readableState(scene);
    Json now = readableState(scene);
    benchmark::DoNotOptimize(sceneStateHash(scene));
    benchmark::DoNotOptimize(changedFields(previous, now).dump());
    previous = std::move(now);
  });
}
BENCHMARK(BM_RecordCheck_StateHash)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordCheck_WithFields)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordCheck_ReadableState)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace exhibit::bench
