// Counts heap allocations so tests can check that a steady-state frame makes
// none. The replacement operators forward to malloc / free, which the
// sanitizers still see.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <new>

#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "test_support/allocation_counter.h"

// These operators are the program's new and delete, so pairing malloc with
// delete here is by design; GCC cannot see that once they are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace exhibit::testing_support {
long allocationCount = 0;
bool countAllocations = false;
}  // namespace exhibit::testing_support

// Every form is replaced, so that each allocation and its release go through
// the same pair (the sanitizers check that they match).
namespace {
void* countedAlloc(std::size_t size, std::size_t alignment) {
  if (exhibit::testing_support::countAllocations) ++exhibit::testing_support::allocationCount;
  if (size == 0) size = 1;
  if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
  return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}
void* countedAllocOrThrow(std::size_t size, std::size_t alignment) {
  if (void* p = countedAlloc(size, alignment)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return countedAllocOrThrow(size, 0); }
void* operator new[](std::size_t size) { return countedAllocOrThrow(size, 0); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return countedAlloc(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return countedAlloc(size, 0); }
void* operator new(std::size_t size, std::align_val_t a) { return countedAllocOrThrow(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return countedAllocOrThrow(size, static_cast<std::size_t>(a)); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return countedAlloc(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return countedAlloc(size, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace exhibit {
namespace {

class Counter : public Component {
 public:
  int ticks = 0;
  void update() override { ++ticks; }
  void lateUpdate() override { ++ticks; }
  Routine pulse() {
    for (;;) {
      co_await WaitSeconds{0.05f};
      ++ticks;
      co_await WaitEndOfFrame{};
      co_await NextFrame{};
    }
  }
  static void describe(TypeBuilder<Counter>& t) { t.name("test.Counter").base<Component>(); }
};

TEST(Allocation, SteadyFrameOfCoreSceneAllocatesNothing) {
  if (!TypeOf<Counter>::info) Registry::global().add<Counter>();
  Scene scene;
  for (int i = 0; i < 100; ++i) {
    GameObject* o = scene.createObject("o");
    auto* c = o->addComponent<Counter>();
    if (i % 10 == 0) c->startRoutine(c->pulse());
  }
  for (int i = 0; i < 10; ++i) scene.frame(1.0f / 60);
  long allocations = testing_support::countDuring([&] {
    for (int i = 0; i < 120; ++i) scene.frame(1.0f / 60);
  });
  EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace exhibit
