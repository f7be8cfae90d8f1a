#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/data/scene_loader.h"
#include "engine/input/input.h"
#include "engine/ui/ui_button.h"
#include "test_support/allocation_counter.h"

namespace exhibit {
namespace {

// The plant-cell lesson in each of its views, with the view's animations
// running (the orbit easing, the exploded clip, the photosynthesis timeline,
// the radial menu) and in one view a finger turning the model: once a view
// has settled, its frames allocate nothing.
struct ViewCase {
  const char* button;  // the view's button, or null for the start
  bool turning;
};

class PlantCellFrames : public ::testing::TestWithParam<ViewCase> {};

TEST_P(PlantCellFrames, SteadyFramesAllocateNothing) {
  LoadResult loaded = loadScene(std::string(EXHIBIT_SOURCE_DIR) + "/samples/plant-cell");
  ASSERT_TRUE(loaded.scene) << formatErrors(loaded.errors);
  Scene& scene = *loaded.scene;
  const float dt = 1.0f / 60;
  for (int i = 0; i < 10; ++i) scene.frame(dt);
  if (const char* id = GetParam().button) {
    GameObject* o = scene.objectById(id);
    ASSERT_NE(o, nullptr) << id;
    o->getComponent<UiButton>()->click();
  }
  InputFeed& feed = scene.service<Input>()->feed();
  if (GetParam().turning) {
    feed.touches = {Touch{0, TouchPhase::Began, {640, 420}, {}}};
    scene.frame(dt);
    feed.touches[0].phase = TouchPhase::Moved;
  }
  auto frame = [&] {
    if (GetParam().turning) feed.touches[0].position.x += 0.5f;
    scene.frame(dt);
  };
  // Past the view's start: routines begun, clips under way.
  for (int i = 0; i < 90; ++i) frame();
  long allocations = testing_support::countDuring([&] {
    for (int i = 0; i < 60; ++i) frame();
  });
  EXPECT_EQ(allocations, 0);
}

INSTANTIATE_TEST_SUITE_P(Views, PlantCellFrames,
                         ::testing::Values(ViewCase{nullptr, false}, ViewCase{"btn-labels", false},
                                           ViewCase{"btn-labels", true}, ViewCase{"btn-process", false},
                                           ViewCase{"btn-explode", false}, ViewCase{"btn-locate", false},
                                           ViewCase{"btn-names", false}, ViewCase{"btn-assemble", false},
                                           ViewCase{"rb-ar", true}));

}  // namespace
}  // namespace exhibit
