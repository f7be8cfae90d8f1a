#include <gtest/gtest.h>

#include "behaviour/localization/localization_label.h"
#include "behaviour/localization/localization_manager.h"
#include "engine/core/scene.h"
#include "engine/data/scene_loader.h"
#include "engine/ui/ui_text.h"
#include "test_support/allocation_counter.h"

namespace exhibit {
namespace {

// The two-language fixture: once its labels have their texts, frames (the
// colour mirror runs in each) and refreshes that find the same texts
// allocate nothing.
TEST(LocalizationAllocation, SteadyFramesAndRepeatedRefreshesAllocateNothing) {
  LoadResult loaded = loadScene(std::string(EXHIBIT_SOURCE_DIR) + "/tests/scenarios/localization_manager/scene.json");
  ASSERT_TRUE(loaded.scene) << formatErrors(loaded.errors);
  Scene& scene = *loaded.scene;
  for (int i = 0; i < 3; ++i) scene.frame(1.0f / 60);
  auto labels = scene.findAll<LocalizationLabel>();
  ASSERT_EQ(labels.size(), 6u);

  long allocations = testing_support::countDuring([&] {
    for (int i = 0; i < 60; ++i) scene.frame(1.0f / 60);
  });
  EXPECT_EQ(allocations, 0);

  allocations = testing_support::countDuring([&] {
    for (LocalizationLabel* label : labels) label->OnLocalize(nullptr);
  });
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(*scene.objectById("title")->getComponent<UiText>()->text, "The cell");
}

}  // namespace
}  // namespace exhibit
