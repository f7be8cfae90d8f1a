#include <benchmark/benchmark.h>

#include "bench_types.h"

namespace exhibit::bench {
namespace {

// Building and tearing down a scene of N objects, a tenth of them with an
// updating component: the cost should grow with N, not with N squared, so a
// reload of a large module stays quick. Compare the per-item times.
void BM_SceneBuildAndTeardown(benchmark::State& state) {
  registerBenchTypes();
  const int objects = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Scene scene;
    for (int i = 0; i < objects; ++i) {
      GameObject* o = scene.createObject("o");
      if (i % 10 == 0) o->addComponent<Ticker>();
    }
  }
  state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_SceneBuildAndTeardown)->Arg(1000)->Arg(10000);

// Destroying a subtree of N children in one step, as a module does when it
// clears a generated group.
void BM_DestroySubtree(benchmark::State& state) {
  registerBenchTypes();
  const int children = static_cast<int>(state.range(0));
  Scene scene;
  for (int i = 0; i < 1000; ++i) scene.createObject("other")->addComponent<Ticker>();
  for (auto _ : state) {
    state.PauseTiming();
    GameObject* root = scene.createObject("group");
    for (int i = 0; i < children; ++i) scene.createObject("child", root)->addComponent<Ticker>();
    state.ResumeTiming();
    scene.destroy(root);
    scene.frame(1.0f / 60);
  }
  state.SetItemsProcessed(state.iterations() * children);
}
BENCHMARK(BM_DestroySubtree)->Arg(1000)->Arg(10000);

}  // namespace
}  // namespace exhibit::bench
