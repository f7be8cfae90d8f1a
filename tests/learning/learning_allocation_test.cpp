#include <gtest/gtest.h>

#include <string>

#include "behaviour/learning/drag_and_assemble.h"
#include "behaviour/learning/labels_manager.h"
#include "behaviour/learning/mode_buttons.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/data/scene_loader.h"
#include "engine/input/input.h"
#include "engine/ui/ui_image.h"
#include "test_support/allocation_counter.h"

namespace exhibit {
namespace {

// The learning module's per-frame work: the three mode buttons' rings (one
// filling, two draining, the menu forcing the panel buttons through their
// Instance accessors every frame) and the drag-and-assemble input of two
// pieces, idle, pressed on empty space, grabbed and dragged, and dropped.
constexpr const char* kScene = R"({
  "format": "exhibit-scene/1",
  "settings": { "screen": [1280, 720], "platform": "WebGLPlayer" },
  "objects": [
    { "name": "Main Camera", "position": [0, 0, -10], "components": [ { "type": "engine.Camera", "main": true } ] },
    { "name": "Manager", "components": [ { "type": "KV_Data.LabelsManager", "Sucessmessage": [ "#s0", "#s1" ] } ] },
    { "name": "Model", "components": [ { "type": "ObjectOrbit" } ] },
    { "name": "Evaluate", "components": [ { "type": "CilckEvaluate", "cooldown": [ "#r0", "#r1" ], "coolingDown": true } ] },
    { "name": "Learning", "components": [ { "type": "CilckLearning", "cooldown": [ "#r2" ] } ] },
    { "name": "Menu", "components": [ { "type": "CilckMenu", "cooldown": [ "#r3" ], "cooldownExtra": [ "#x0", "#x1" ],
                                         "coolingDown": false } ] },
    { "name": "R0", "id": "r0", "components": [ { "type": "engine.UiImage", "fillAmount": 0 } ] },
    { "name": "R1", "id": "r1", "components": [ { "type": "engine.UiImage", "fillAmount": 0.5 } ] },
    { "name": "R2", "id": "r2", "components": [ { "type": "engine.UiImage", "fillAmount": 1 } ] },
    { "name": "R3", "id": "r3", "components": [ { "type": "engine.UiImage", "fillAmount": 1 } ] },
    { "name": "X0", "id": "x0", "components": [ { "type": "engine.UiImage", "fillAmount": 0 } ] },
    { "name": "X1", "id": "x1", "components": [ { "type": "engine.UiImage", "fillAmount": 0.5 } ] },
    { "name": "Gear", "id": "gear", "position": [-4, 0, 0],
      "components": [ { "type": "engine.BoxCollider" }, { "type": "KV_Data.DragAndAssemble" } ] },
    { "name": "Bolt", "id": "bolt", "position": [4, 0, 0],
      "components": [ { "type": "engine.BoxCollider" }, { "type": "KV_Data.DragAndAssemble" } ] },
    { "name": "S0", "id": "s0" }, { "name": "S1", "id": "s1" }
  ]
})";

// What making a string of `text` costs: nothing while it fits the string's
// own buffer, one allocation beyond it.
long textAllocations(const std::string& text) {
  std::string copy;
  return testing_support::countDuring([&] {
    copy = std::string(text.data(), text.size());
  });
}

constexpr glm::vec2 kGear{390.58f, 360.0f};  // the gear's screen point
constexpr glm::vec2 kEmpty{640.0f, 650.0f};

struct LearningAllocation : testing::Test {
  void SetUp() override {
    loaded = loadSceneText("learning_allocation.json", kScene);
    ASSERT_TRUE(loaded.scene) << formatErrors(loaded.errors);
    scene = loaded.scene.get();
    feed = &scene->service<Input>()->feed();
    feed->pointer = kEmpty;
    feed->pointerGiven = true;
    for (int i = 0; i < 5; ++i) frame();  // start hooks, the manager's start-up routine
  }
  void TearDown() override {
    LabelsManager::mlocatecount = 0;
    LabelsManager::mdragcount = 0;
  }
  void frame() { scene->frame(1.0f / 60); }
  void button(bool held, glm::vec2 at) {
    feed->buttons[0] = held;
    feed->pointer = at;
    feed->pointerGiven = true;
    frame();
  }
  LoadResult loaded;
  Scene* scene = nullptr;
  InputFeed* feed = nullptr;
};

TEST_F(LearningAllocation, RingsAndIdleDragInputAllocateNothing) {
  // Warm-up: one press and release on empty space, one frame of each kind.
  button(true, kEmpty);
  button(true, kEmpty + glm::vec2(5, 0));
  button(false, kEmpty);
  auto image = [&](const char* id) { return scene->objectById(id)->getComponent<UiImage>(); };
  auto input = [&] {
    for (int k = 0; k < 20; ++k) {
      frame();                                   // idle
      button(true, kEmpty);                      // a press on nothing: a raycast per piece
      button(true, kEmpty + glm::vec2(40, 10));  // held, not dragging
      button(false, kEmpty);                     // released with no drop due
    }
  };
  long allocations = testing_support::countDuring(input);
  EXPECT_EQ(allocations, 0) << "every ring draining, the menu forcing the panel buttons";
  EXPECT_LT(image("r1")->fillAmount(), 0.5f);
  EXPECT_LT(image("r3")->fillAmount(), 1.0f);
  EXPECT_FALSE(scene->findFirst<ClickEvaluate>()->coolingDown) << "the menu keeps it draining";

  // The extra rings empty: the evaluation button fills again, shown as it fills.
  image("x1")->setFillAmount(0.0f);
  scene->findFirst<ClickEvaluate>()->click();
  frame();
  allocations = testing_support::countDuring(input);
  EXPECT_EQ(allocations, 0) << "a ring filling";
  EXPECT_GT(image("r0")->fillAmount(), 0.0f);
}

// A drag writes its "ff " line every frame, and the log keeps its lines;
// apart from that line (and the log's list growing), grabbing, dragging and
// a drop that sends the piece back allocate nothing.
TEST_F(LearningAllocation, DragFramesAllocateOnlyTheirLogLines) {
  auto cycle = [&](bool measure) {
    const glm::vec2 path[] = {kGear, kGear + glm::vec2(10, 0), kGear + glm::vec2(20, 5), kGear + glm::vec2(30, 5)};
    for (int i = 0; i < 5; ++i) {
      const bool held = i < 4;
      const glm::vec2 at = held ? path[i] : kEmpty;
      const std::vector<LogLine>& lines = scene->log().lines();
      const size_t before = lines.size();
      const size_t capacity = lines.capacity();
      // The drop is an answer: its learning event is kept, as a log line is.
      const auto& events = scene->learning().events();
      const size_t eventCapacity = events.capacity();
      const long allocations = testing_support::countDuring([&] { button(held, at); });
      if (!measure) continue;
      long expected = (lines.capacity() != capacity ? 1 : 0) + (events.capacity() != eventCapacity ? 1 : 0);
      for (size_t l = before; l < lines.size(); ++l) {
        ASSERT_EQ(lines[l].text.rfind("ff ", 0), 0u) << lines[l].text;
        expected += textAllocations(lines[l].text);
      }
      EXPECT_EQ(allocations, expected) << "frame " << i << " of the drag";
    }
  };
  cycle(false);
  const size_t linesBefore = scene->log().lines().size();
  for (int k = 0; k < 10; ++k) cycle(true);
  EXPECT_EQ(scene->log().lines().size() - linesBefore, 40u) << "four drag frames a cycle";
  auto* gear = scene->objectById("gear")->getComponent<DragAndAssemble>();
  EXPECT_FALSE(gear->dragIt);
  EXPECT_EQ(gear->transform().localPosition, glm::vec3(-4, 0, 0)) << "dropped on nothing: back at the start";
}

}  // namespace
}  // namespace exhibit
