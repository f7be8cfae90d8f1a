#include <benchmark/benchmark.h>

#include <vector>

#include "bench_types.h"

namespace exhibit::bench {
namespace {

// A routine that waits for the next frame forever: each frame resumes it once.
Routine forever(long* counter) {
  for (;;) {
    ++*counter;
    co_await NextFrame{};
  }
}

Routine sleeper() {
  for (;;) co_await WaitSeconds{1e9f};
}

// N routines, each resumed after its wait once per pass: the time per item
// is the cost of one resume through the scheduler.
void BM_RoutineResumeAfterWait(benchmark::State& state) {
  registerBenchTypes();
  Scene scene;
  const int n = static_cast<int>(state.range(0));
  long counter = 0;
  for (int i = 0; i < n; ++i) {
    GameObject* o = scene.createObject("o");
    o->addComponent<Ticker>()->startRoutine(forever(&counter));
  }
  long frame = 1;
  for (auto _ : state) scene.scheduler().resumeTimed(0.0, ++frame);
  state.SetItemsProcessed(state.iterations() * n);
  benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_RoutineResumeAfterWait)->Arg(1)->Arg(1000)->Arg(10000);

// One routine due among N that wait far longer: a pass costs that one.
void BM_RoutineOneDueAmongWaiting(benchmark::State& state) {
  registerBenchTypes();
  Scene scene;
  GameObject* o = scene.createObject("o");
  Component* owner = o->addComponent<Ticker>();
  for (int i = 0; i < state.range(0); ++i) owner->startRoutine(sleeper());
  long counter = 0;
  owner->startRoutine(forever(&counter));
  long frame = 1;
  for (auto _ : state) scene.scheduler().resumeTimed(0.0, ++frame);
  state.SetItemsProcessed(state.iterations());
  benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_RoutineOneDueAmongWaiting)->Arg(1000)->Arg(10000);

// Deactivating a root whose N children each hold a waiting routine ends
// every one of them; the cost per child stays the same as N grows (routines
// are linked by owner, so each component's stop visits its own routines).
void BM_DeactivateRoutineHolders(benchmark::State& state) {
  registerBenchTypes();
  Scene scene;
  GameObject* root = scene.createObject("root");
  const int n = static_cast<int>(state.range(0));
  std::vector<Component*> holders;
  for (int i = 0; i < n; ++i) holders.push_back(scene.createObject("c", root)->addComponent<Ticker>());
  for (auto _ : state) {
    state.PauseTiming();
    root->setActive(true);
    for (Component* c : holders) c->startRoutine(sleeper());
    state.ResumeTiming();
    root->setActive(false);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DeactivateRoutineHolders)->Arg(1000)->Arg(16000)->Unit(benchmark::kMicrosecond);

// Reference: resuming bare coroutines that suspend every time.
struct Bare {
  struct promise_type {
    Bare get_return_object() { return Bare{coro::coroutine_handle<promise_type>::from_promise(*this)}; }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() {}
  };
  coro::coroutine_handle<promise_type> handle;
};

Bare bare(long* counter) {
  for (;;) {
    ++*counter;
    co_await coro::suspend_always{};
  }
}

void BM_BareCoroutineResume(benchmark::State& state) {
  long counter = 0;
  std::vector<Bare> all;
  for (int i = 0; i < state.range(0); ++i) all.push_back(bare(&counter));
  for (auto _ : state)
    for (Bare& b : all) b.handle.resume();
  state.SetItemsProcessed(state.iterations() * state.range(0));
  benchmark::DoNotOptimize(counter);
  for (Bare& b : all) b.handle.destroy();
}
BENCHMARK(BM_BareCoroutineResume)->Arg(1)->Arg(1000)->Arg(10000);

}  // namespace
}  // namespace exhibit::bench
