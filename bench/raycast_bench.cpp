#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>

#include "bench_types.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/raycast.h"

namespace exhibit::bench {
namespace {

constexpr int kColliders = 1000;

// 1,000 unit boxes on a 40 x 25 grid in front of the ray's origin; the ray
// runs diagonally through the field so that it meets some of them.
void buildField(Scene& scene) {
  for (int i = 0; i < kColliders; ++i) {
    GameObject* o = scene.createObject("box");
    o->transform().localPosition = {static_cast<float>(i % 40) * 2.0f, static_cast<float>(i / 40) * 2.0f, 10.0f};
    o->addComponent<BoxCollider>();
  }
}

const Ray kRay{{0.5f, 0.5f, 0.0f}, glm::normalize(glm::vec3{1.0f, 1.0f, 4.0f})};

void BM_RaycastThousandColliders(benchmark::State& state) {
  Scene scene;
  buildField(scene);
  RaycastHit hit;
  for (auto _ : state) {
    bool met = raycast(scene, kRay, hit);
    benchmark::DoNotOptimize(met);
  }
}
BENCHMARK(BM_RaycastThousandColliders);

// Reference: a plain loop of ray-box slab tests over the same boxes, given
// as precomputed world-space bounds.
void BM_RayBoxLoop(benchmark::State& state) {
  struct Box {
    glm::vec3 min, max;
  };
  std::vector<Box> boxes;
  for (int i = 0; i < kColliders; ++i) {
    glm::vec3 c{static_cast<float>(i % 40) * 2.0f, static_cast<float>(i / 40) * 2.0f, 10.0f};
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
BENCHMARK(BM_RayBoxLoop);

}  // namespace
}  // namespace exhibit::bench
