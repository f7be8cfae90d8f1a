#include <benchmark/benchmark.h>

#include "behaviour/learning/drag_and_assemble.h"
#include "behaviour/learning/mode_buttons.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_image.h"

namespace exhibit::bench {
namespace {

// A press and release of pointer button 0 on empty space over `range(0)`
// drag-and-assemble pieces: on the press frame every piece casts its own ray
// against every piece's collider, so the press costs pieces x colliders.
void BM_DragAndAssemblePress(benchmark::State& state) {
  Scene scene;
  GameObject* cam = scene.createObject("Main Camera");
  cam->transform().localPosition = {0, 0, -10};
  cam->addComponent<Camera>()->isMain = true;
  for (int i = 0; i < state.range(0); ++i) {
    GameObject* piece = scene.createObject("Piece");
    piece->transform().localPosition = {static_cast<float>(i % 10) - 5.0f, static_cast<float>(i / 10) - 3.0f, 0};
    piece->transform().localScale = glm::vec3(0.5f);
    piece->addComponent<BoxCollider>();
    piece->addComponent<DragAndAssemble>();
  }
  InputFeed& feed = scene.service<Input>()->feed();
  feed.pointer = {20, 700};
  feed.pointerGiven = true;
  scene.frame(1.0f / 60);
  for (auto _ : state) {
    feed.buttons[0] = true;
    scene.frame(1.0f / 60);
    feed.buttons[0] = false;
    scene.frame(1.0f / 60);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DragAndAssemblePress)->Arg(1)->Arg(50);

// Frames of the three mode buttons with `range(0)` rings each: the panel
// buttons draining, the menu forcing them through their Instance accessors.
void BM_CooldownRingsFrame(benchmark::State& state) {
  Scene scene;
  auto rings = [&](std::vector<Ref<UiImage>>& out) {
    for (int i = 0; i < state.range(0); ++i) out.emplace_back(scene.createObject("Ring")->addComponent<UiImage>());
  };
  auto* evaluate = scene.createObject("Evaluate")->addComponent<ClickEvaluate>();
  auto* learning = scene.createObject("Learning")->addComponent<ClickLearning>();
  auto* menu = scene.createObject("Menu")->addComponent<ClickMenu>();
  rings(evaluate->cooldown);
  rings(learning->cooldown);
  rings(menu->cooldown);
  rings(menu->cooldownExtra);
  menu->coolingDown = false;
  scene.frame(1.0f / 60);
  for (auto _ : state) scene.frame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0) * 4);
}
BENCHMARK(BM_CooldownRingsFrame)->Arg(1)->Arg(100);

}  // namespace
}  // namespace exhibit::bench
