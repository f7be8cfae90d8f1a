// Placing the lesson's legible labels (every snapshot does it once) at phone
// and desktop sizes, against the frame it is part of.
#include <benchmark/benchmark.h>

#include "behaviour/behaviour_types.h"
#include "engine/core/scene.h"
#include "engine/data/scene_loader.h"
#include "engine/widgets/label_layout.h"

#ifndef EXHIBIT_SOURCE_DIR
#define EXHIBIT_SOURCE_DIR "."
#endif

namespace {

void BM_PlantCellLabelPlacement(benchmark::State& state) {
  exhibit::registerAllTypes();
  exhibit::LoadOptions options;
  options.settings = exhibit::Json{{"platform", "WebGLPlayer"}};
  exhibit::LoadResult loaded = exhibit::loadScene(EXHIBIT_SOURCE_DIR "/samples/plant-cell", options);
  if (!loaded.ok()) {
    state.SkipWithError("samples/plant-cell does not load");
    return;
  }
  exhibit::Scene& scene = *loaded.scene;
  scene.setScreen(state.range(0) ? glm::ivec2(390, 844) : glm::ivec2(1440, 900));
  for (int i = 0; i < 60; ++i) scene.frame(1.0f / 60.0f);
  auto* placer = scene.service<exhibit::LabelPlacer>();
  for (auto _ : state) benchmark::DoNotOptimize(placer->place(scene).size());
}
BENCHMARK(BM_PlantCellLabelPlacement)->Arg(0)->Arg(1);

}  // namespace
