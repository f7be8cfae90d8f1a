#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>

#include "bench_types.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/raycast.h"

namespace exhibit::bench {
namespace {

// N unit boxes on a grid 40 boxes wide in front of the ray's origin (more
// rows, or more layers of 1,000 behind, as N grows); the ray runs diagonally
// through the field so that it meets some of them.
glm::vec3 boxCentre(int i) {
  const int layer = i / 1000, k = i % 1000;
  return {static_cast<float>(k % 40) * 2.0f, static_cast<float>(k / 40) * 2.0f, 10.0f + 3.0f * layer};
}

void buildField(Scene& scene, int count) {
  for (int i = 0; i < count; ++i) {
    GameObject* o = scene.createObject("box");
    o->transform().localPosition = boxCentre(i);
    o->addComponent<BoxCollider>();
  }
}

const Ray kRay{{0.5f, 0.5f, 0.0f}, glm::normalize(glm::vec3{1.0f, 1.0f, 4.0f})};

void BM_RaycastColliders(benchmark::State& state) {
  Scene scene;
  buildField(scene, static_cast<int>(state.range(0)));
  RaycastHit hit;
  for (auto _ : state) {
    bool met = raycast(scene, kRay, hit);
    benchmark::DoNotOptimize(met);
  }
}
BENCHMARK(BM_RaycastColliders)->Arg(100)->Arg(1000)->Arg(10000);

// Every hit along the ray, nearest first.
void BM_RaycastAllColliders(benchmark::State& state) {
  Scene scene;
  buildField(scene, static_cast<int>(state.range(0)));
  std::vector<RaycastHit> hits;
  for (auto _ : state) {
    size_t n = raycastAll(scene, kRay, hits);
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_RaycastAllColliders)->Arg(1000);

// A frame's worth of work in a scene where one of the boxes moves before each
// raycast: the index refits the bounds of what moved.
void BM_RaycastAfterAMove(benchmark::State& state) {
  Scene scene;
  buildField(scene, static_cast<int>(state.range(0)));
  Transform& moving = scene.roots()[5]->transform();
  RaycastHit hit;
  float t = 0;
  for (auto _ : state) {
    t += 0.001f;
    moving.localPosition = boxCentre(5) + glm::vec3(0, t, 0);
    bool met = raycast(scene, kRay, hit);
    benchmark::DoNotOptimize(met);
  }
}
BENCHMARK(BM_RaycastAfterAMove)->Arg(1000);

// Reference: a plain loop of ray-box slab tests over the same boxes, given
// as precomputed world-space bounds.
void BM_RayBoxLoop(benchmark::State& state) {
  struct Box {
    glm::vec3 min, max;
  };
  std::vector<Box> boxes;
  for (int i = 0; i < state.range(0); ++i) {
    glm::vec3 c = boxCentre(i);
    boxes.push_back({c - 0.5f, c + 0.5f});
  }
  const glm::vec3 inv = 1.0f / kRay.direction;
  for (auto _ : state) {
    float nearest = std::numeric_limits<float>::infinity();
    for (const Box& b : boxes) {
      glm::vec3 t0 = (b.min - kRay.origin) * inv, t1 = (b.max - kRay.origin) * inv;
      glm::vec3 lo = glm::min(t0, t1), hi = glm::max(t0, t1);
      float enter = std::max({lo.x, lo.y, lo.z}), leave = std::min({hi.x, hi.y, hi.z});
      if (enter > 0.0f && enter <= leave && enter < nearest) nearest = enter;
    }
    benchmark::DoNotOptimize(nearest);
  }
}
BENCHMARK(BM_RayBoxLoop)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace
}  // namespace exhibit::bench
