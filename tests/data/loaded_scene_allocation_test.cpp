#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/data/scene_loader.h"
#include "engine/input/input.h"
#include "test_support/allocation_counter.h"

namespace exhibit {
namespace {

// The starter module loaded from its file, with its timeline playing, the
// orbit controller easing and a finger held and moving on the screen: once
// warmed up, its frames allocate nothing.
TEST(LoadedSceneAllocation, StarterModuleFramesAllocateNothing) {
  LoadResult loaded = loadScene(std::string(EXHIBIT_SOURCE_DIR) + "/samples/starter");
  ASSERT_TRUE(loaded.scene) << formatErrors(loaded.errors);
  Scene& scene = *loaded.scene;
  InputFeed& feed = scene.service<Input>()->feed();
  feed.touches = {Touch{0, TouchPhase::Began, {600, 360}, {}}};
  scene.frame(1.0f / 60);
  feed.touches[0].phase = TouchPhase::Moved;
  auto move = [&] {
    feed.touches[0].position.x += 1.0f;
    scene.frame(1.0f / 60);
  };
  // Past the timeline's log clip (its lines allocate, as any log line does).
  for (int i = 0; i < 100; ++i) move();
  long allocations = testing_support::countDuring([&] {
    for (int i = 0; i < 60; ++i) move();
  });
  EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace exhibit
