#include <benchmark/benchmark.h>

#include "bench_types.h"

namespace exhibit::bench {
namespace {

constexpr int kObjects = 10000;
constexpr int kUpdating = 1000;

// The frame of a scene with 10,000 objects, 1,000 of which carry a component
// that updates every frame.
void BM_SceneFrame(benchmark::State& state) {
  registerBenchTypes();
  Scene scene;
  for (int i = 0; i < kObjects; ++i) {
    GameObject* o = scene.createObject("o");
    if (i % (kObjects / kUpdating) == 0) o->addComponent<Ticker>();
  }
  scene.frame(1.0f / 60);
  for (auto _ : state) scene.frame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * kUpdating);
}
BENCHMARK(BM_SceneFrame);

// Reference: a plain loop of virtual calls over the same 1,000 components.
void BM_VirtualCallLoop(benchmark::State& state) {
  registerBenchTypes();
  Scene scene;
  std::vector<Component*> components;
  for (int i = 0; i < kObjects; ++i) {
    GameObject* o = scene.createObject("o");
    if (i % (kObjects / kUpdating) == 0) components.push_back(o->addComponent<Ticker>());
  }
  for (auto _ : state) {
    for (Component* c : components) c->update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kUpdating);
}
BENCHMARK(BM_VirtualCallLoop);

}  // namespace
}  // namespace exhibit::bench
