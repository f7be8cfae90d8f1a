#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "bench_types.h"
#include "ten_thousand_objects.h"
#include "engine/core/game_object.h"
#include "engine/core/json.h"
#include "engine/data/json_document.h"
#include "engine/data/scene_loader.h"

// Heap in use and its peak, for the memory a load takes at its worst: every
// block from operator new (the standard containers, strings, the scene's
// objects) counted at its usable size, until it is deleted. Memory taken by
// malloc directly is not counted (nothing on the load path does). Only this
// binary's allocations are counted, and the benchmarks run one at a time.
namespace {
std::atomic<long> inUse{0};
std::atomic<long> peak{0};
void note(void* p) {
  if (!p) return;
  const long now = inUse += static_cast<long>(malloc_usable_size(p));
  long seen = peak.load();
  while (now > seen && !peak.compare_exchange_weak(seen, now)) {
  }
}
}  // namespace

void* operator new(std::size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  note(p);
  return p;
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept {
  if (p) inUse -= static_cast<long>(malloc_usable_size(p));
  std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

namespace exhibit::bench {
namespace {

constexpr double kObjects = 10000;

const std::string& sceneText() {
  static const std::string text = tenThousandObjectsText();
  return text;
}

// The whole load: the text copied in, parsed into the document, the scene
// built. Beside the peak: what stays once loaded, with the document kept for
// later error positions (`kept_...`) and the scene alone (`scene_...`).
void BM_LoadScene10k(benchmark::State& state) {
  const std::string& text = sceneText();
  long worst = 0, kept = 0, scene = 0;
  for (auto _ : state) {
    const long before = inUse.load();
    peak = before;
    LoadResult r = loadSceneText("bench.json", text);
    worst = std::max(worst, peak.load() - before);
    benchmark::DoNotOptimize(r.scene);
    state.PauseTiming();
    kept = inUse.load() - before;
    r.source.reset();
    scene = inUse.load() - before;
    state.ResumeTiming();
  }
  const double size = static_cast<double>(text.size());
  state.counters["file_bytes"] = size;
  state.counters["peak_heap_per_file_byte"] = static_cast<double>(worst) / size;
  state.counters["kept_per_file_byte"] = static_cast<double>(kept) / size;
  state.counters["scene_per_file_byte"] = static_cast<double>(scene) / size;
  // The heap a loaded object holds: its object, transform, name and lists
  // (a tenth of them with a collider), what 1M objects cost by the 1,000,000.
  state.counters["scene_bytes_per_object"] = static_cast<double>(scene) / kObjects;
  // The two blocks every object has, of which that is mostly made.
  state.counters["object_bytes"] = sizeof(GameObject);
  state.counters["transform_bytes"] = sizeof(Transform);
}
BENCHMARK(BM_LoadScene10k)->Unit(benchmark::kMillisecond);

// Reference: the JSON library's own parse of the same bytes.
void BM_JsonParse10k(benchmark::State& state) {
  const std::string& text = sceneText();
  long worst = 0;
  for (auto _ : state) {
    const long before = inUse.load();
    peak = before;
    Json j = Json::parse(text);
    worst = std::max(worst, peak.load() - before);
    benchmark::DoNotOptimize(j);
  }
  state.counters["peak_heap_per_file_byte"] = static_cast<double>(worst) / static_cast<double>(text.size());
}
BENCHMARK(BM_JsonParse10k)->Unit(benchmark::kMillisecond);

// The first step of a load alone: the text parsed into the document the
// loader reads (its bytes and a node per value, with every position).
void BM_ParseSceneDocument10k(benchmark::State& state) {
  const std::string& text = sceneText();
  long worst = 0;
  for (auto _ : state) {
    const long before = inUse.load();
    peak = before;
    JsonDocument doc;
    std::vector<LoadError> errors;
    parseJsonDocument("bench.json", text, doc, errors, false);
    worst = std::max(worst, peak.load() - before);
    benchmark::DoNotOptimize(doc.tree);
  }
  state.counters["peak_heap_per_file_byte"] = static_cast<double>(worst) / static_cast<double>(text.size());
}
BENCHMARK(BM_ParseSceneDocument10k)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace exhibit::bench
