// Placing the lesson's legible labels (every snapshot does it once) at phone
// and desktop sizes, against the frame it is part of.
#include <benchmark/benchmark.h>

#include "behaviour/behaviour_types.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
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

// The same while the model turns: every call tidies again (desktop, phone).
void BM_PlantCellLabelPlacementTurning(benchmark::State& state) {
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
  exhibit::Transform& pivot = scene.objectById("pivot")->transform();
  int step = 0;
  for (auto _ : state) {
    // Back and forth over 30 degrees, a degree a call.
    const float yaw = static_cast<float>(step < 30 ? step : 60 - step) - 15.0f;
    step = (step + 1) % 60;
    pivot.localRotation = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0));
    benchmark::DoNotOptimize(placer->place(scene).size());
  }
}
BENCHMARK(BM_PlantCellLabelPlacementTurning)->Arg(0)->Arg(1);

}  // namespace
