// One frame of the starter module, natively: the figure the web player's
// wasm step (make web) is compared with.
#include <benchmark/benchmark.h>

#include "behaviour/behaviour_types.h"
#include "engine/core/scene.h"
#include "engine/data/scene_loader.h"

#ifndef EXHIBIT_SOURCE_DIR
#define EXHIBIT_SOURCE_DIR "."
#endif

namespace {

void BM_StarterFrame(benchmark::State& state) {
  exhibit::registerAllTypes();
  exhibit::LoadOptions options;
  options.settings = exhibit::Json{{"platform", "WebGLPlayer"}};
  exhibit::LoadResult loaded = exhibit::loadScene(EXHIBIT_SOURCE_DIR "/samples/starter", options);
  if (!loaded.ok()) {
    state.SkipWithError("samples/starter does not load");
    return;
  }
  for (auto _ : state) loaded.scene->frame(1.0f / 60.0f);
}
BENCHMARK(BM_StarterFrame);

}  // namespace
