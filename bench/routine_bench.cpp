#include <benchmark/benchmark.h>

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

void BM_RoutineResumeAfterWait(benchmark::State& state) {
  registerBenchTypes();
  Scene scene;
  GameObject* o = scene.createObject("o");
  Component* owner = o->addComponent<Ticker>();
  long counter = 0;
  owner->startRoutine(forever(&counter));
  long frame = 1;
  for (auto _ : state) {
    scene.scheduler().resumeTimed(0.0, ++frame);
  }
  benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_RoutineResumeAfterWait);

// Reference: resuming a bare coroutine that suspends every time.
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
  Bare b = bare(&counter);
  for (auto _ : state) b.handle.resume();
  benchmark::DoNotOptimize(counter);
  b.handle.destroy();
}
BENCHMARK(BM_BareCoroutineResume);

}  // namespace
}  // namespace exhibit::bench
