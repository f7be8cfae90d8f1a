#include <benchmark/benchmark.h>

#include "behaviour/view/object_orbit.h"
#include "behaviour/view/radial_menu.h"
#include "behaviour/view/zoom_script.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_image.h"

namespace exhibit::bench {
namespace {

// A camera and `models` free orbit controllers, each on a boxed model in a
// row in front of it; the first is under the screen centre.
void orbitScene(Scene& scene, int models) {
  GameObject* cam = scene.createObject("Main Camera");
  cam->transform().localPosition = {0, 0, -10};
  cam->addComponent<Camera>()->isMain = true;
  for (int i = 0; i < models; ++i) {
    GameObject* o = scene.createObject("Model");
    o->transform().localPosition = {static_cast<float>(i) * 3.0f, 0, 0};
    o->addComponent<BoxCollider>();
    o->addComponent<ObjectOrbit>();
  }
}

// Frames of a one-finger drag over `range(0)` armed controllers.
void BM_FreeOrbitDragFrame(benchmark::State& state) {
  Scene scene;
  orbitScene(scene, static_cast<int>(state.range(0)));
  InputFeed& feed = scene.service<Input>()->feed();
  feed.touches = {Touch{0, TouchPhase::Began, {640, 360}, {}}};
  scene.frame(1.0f / 60);
  feed.touches[0].phase = TouchPhase::Moved;
  for (auto _ : state) {
    feed.touches[0].position.x += 0.01f;
    scene.frame(1.0f / 60);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FreeOrbitDragFrame)->Arg(1)->Arg(100);

// A tap (press and release frames): every controller casts its press ray.
void BM_FreeOrbitTap(benchmark::State& state) {
  Scene scene;
  orbitScene(scene, static_cast<int>(state.range(0)));
  InputFeed& feed = scene.service<Input>()->feed();
  for (auto _ : state) {
    feed.touches = {Touch{0, TouchPhase::Began, {640, 360}, {}}};
    scene.frame(1.0f / 60);
    feed.touches[0].phase = TouchPhase::Ended;
    scene.frame(1.0f / 60);
    feed.touches.clear();
    scene.frame(1.0f / 60);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FreeOrbitTap)->Arg(1)->Arg(100);

// Frames of a two-finger pinch on one zoom.
void BM_PinchFrame(benchmark::State& state) {
  Scene scene;
  GameObject* model = scene.createObject("Model");
  ZoomScript* zoom = model->addComponent<ZoomScript>();
  zoom->targetObject = Ref<Transform>(&model->transform());
  zoom->minScale = glm::vec3(0.01f);
  zoom->maxScale = glm::vec3(100.0f);
  InputFeed& feed = scene.service<Input>()->feed();
  feed.touches = {Touch{0, TouchPhase::Began, {500, 360}, {}}, Touch{1, TouchPhase::Began, {700, 360}, {}}};
  scene.frame(1.0f / 60);
  feed.touches[0].phase = feed.touches[1].phase = TouchPhase::Moved;
  for (auto _ : state) {
    feed.touches[1].position.x += 0.01f;
    scene.frame(1.0f / 60);
  }
}
BENCHMARK(BM_PinchFrame);

// Frames of a radial menu folding `range(0)` children (a long routine).
void BM_RadialMenuStep(benchmark::State& state) {
  Scene scene;
  scene.beginLoading();
  GameObject* menuObject = scene.createObject("Menu");
  menuObject->transform().localPosition = {500, 300, 0};
  RadialMenu* menu = menuObject->addComponent<RadialMenu>();
  menu->open = true;
  menu->buttondistance = 1 << 30;
  for (int i = 0; i < state.range(0); ++i) {
    GameObject* child = scene.createObject("Child");
    child->addComponent<UiImage>();
    menu->childButtons.push_back(Ref<UiButton>(child->addComponent<UiButton>()));
  }
  scene.finishLoading();
  scene.frame(1.0f / 60);
  for (auto _ : state) scene.frame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RadialMenuStep)->Arg(8)->Arg(256);

}  // namespace
}  // namespace exhibit::bench
