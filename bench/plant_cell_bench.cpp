// The plant-cell lesson (samples/plant-cell): loading it, and one frame in
// each of its views, natively. A frame should stay well under 50 us.
#include <benchmark/benchmark.h>

#include <string>

#include "behaviour/behaviour_types.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/data/scene_loader.h"
#include "engine/input/input.h"
#include "engine/ui/ui_button.h"

#ifndef EXHIBIT_SOURCE_DIR
#define EXHIBIT_SOURCE_DIR "."
#endif

namespace exhibit::bench {
namespace {

constexpr const char* kLesson = EXHIBIT_SOURCE_DIR "/samples/plant-cell";
constexpr float kDt = 1.0f / 60.0f;

void BM_PlantCellLoad(benchmark::State& state) {
  registerAllTypes();
  for (auto _ : state) {
    LoadResult loaded = loadScene(kLesson);
    if (!loaded.ok()) {
      state.SkipWithError("samples/plant-cell does not load");
      return;
    }
    benchmark::DoNotOptimize(loaded.scene.get());
  }
}
BENCHMARK(BM_PlantCellLoad)->Unit(benchmark::kMillisecond);

// The view a button of the lesson opens, as a learner's tap on it would.
void press(Scene& scene, const char* id) {
  if (GameObject* o = scene.objectById(id))
    if (auto* button = o->getComponent<UiButton>()) button->click();
}

// One frame of the lesson in a view: `button` opened it (none: the start),
// and two seconds have passed so that its animations are under way.
void viewFrame(benchmark::State& state, const char* button, bool drag) {
  registerAllTypes();
  LoadResult loaded = loadScene(kLesson);
  if (!loaded.ok()) {
    state.SkipWithError("samples/plant-cell does not load");
    return;
  }
  Scene& scene = *loaded.scene;
  for (int i = 0; i < 10; ++i) scene.frame(kDt);
  if (button) press(scene, button);
  for (int i = 0; i < 120; ++i) scene.frame(kDt);
  InputFeed& feed = scene.service<Input>()->feed();
  if (drag) {
    feed.touches = {Touch{0, TouchPhase::Began, {640, 420}, {}}};
    scene.frame(kDt);
    feed.touches[0].phase = TouchPhase::Moved;
  }
  float dx = 0.5f;
  for (auto _ : state) {
    if (drag) {
      // A finger turning the model back and forth.
      feed.touches[0].position.x += dx;
      if (feed.touches[0].position.x > 700 || feed.touches[0].position.x < 580) dx = -dx;
    }
    scene.frame(kDt);
  }
}

void BM_PlantCellFrame_Start(benchmark::State& s) { viewFrame(s, nullptr, false); }
void BM_PlantCellFrame_Labels(benchmark::State& s) { viewFrame(s, "btn-labels", false); }
void BM_PlantCellFrame_LabelsTurning(benchmark::State& s) { viewFrame(s, "btn-labels", true); }
void BM_PlantCellFrame_Photosynthesis(benchmark::State& s) { viewFrame(s, "btn-process", false); }
void BM_PlantCellFrame_Exploded(benchmark::State& s) { viewFrame(s, "btn-explode", false); }
void BM_PlantCellFrame_Locate(benchmark::State& s) { viewFrame(s, "btn-locate", false); }
void BM_PlantCellFrame_NamesQuiz(benchmark::State& s) { viewFrame(s, "btn-names", false); }
void BM_PlantCellFrame_Assembly(benchmark::State& s) { viewFrame(s, "btn-assemble", false); }
void BM_PlantCellFrame_AR(benchmark::State& s) { viewFrame(s, "rb-ar", true); }
BENCHMARK(BM_PlantCellFrame_Start);
BENCHMARK(BM_PlantCellFrame_Labels);
BENCHMARK(BM_PlantCellFrame_LabelsTurning);
BENCHMARK(BM_PlantCellFrame_Photosynthesis);
BENCHMARK(BM_PlantCellFrame_Exploded);
BENCHMARK(BM_PlantCellFrame_Locate);
BENCHMARK(BM_PlantCellFrame_NamesQuiz);
BENCHMARK(BM_PlantCellFrame_Assembly);
BENCHMARK(BM_PlantCellFrame_AR);

}  // namespace
}  // namespace exhibit::bench
