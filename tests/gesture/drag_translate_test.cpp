/*
 * Drives a DragTranslate component through a live Scene. The fixture builds a main camera and a
 * model carrying the component; each test then writes touches into the Input service's feed and
 * runs a frame so that the component can react. Results are judged by the model's position, or by
 * its projection through the camera, before and after the frame. Touches stay in the feed from one
 * frame to the next, so tests can edit them in place.
 */
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/gesture/drag_translate.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"

namespace exhibit {
namespace {

// The tolerance covers all three components, so between screen points a change of depth fails as
// surely as a shift in x or y.
bool near(glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-3f; }

struct DragTranslateTest : testing::Test {
  Scene scene;
  Camera* camera = nullptr;
  GameObject* model = nullptr;
  DragTranslate* drag = nullptr;
  void SetUp() override {
    GameObject* cam = scene.createObject("camera");
    camera = cam->addComponent<Camera>();
    camera->isMain = true;
    model = scene.createObject("model");
    model->transform().setPosition({1, 0.5f, 8});
    drag = model->addComponent<DragTranslate>();
  }
  // Runs one frame with `fingers` touches, each moved by `delta` (or kept still).
  void fingers(int count, glm::vec2 delta) {
    auto& feed = scene.service<Input>()->feed();
    // A new number of fingers gets a frame of its own as Began touches at x 300, 400, 500 and so
    // on, so that the move below starts from positions already seen. With an unchanged count the
    // same touches carry on and only one frame runs.
    if (static_cast<int>(feed.touches.size()) != count) {
      feed.touches.clear();
      for (int i = 0; i < count; ++i) feed.touches.push_back(Touch{i, TouchPhase::Began, {300.0f + 100 * i, 300}, {}});
      scene.frame(1.0f / 60);
    }
    for (Touch& t : feed.touches) {
      t.phase = delta == glm::vec2(0) ? TouchPhase::Stationary : TouchPhase::Moved;
      t.position += delta;
    }
    scene.frame(1.0f / 60);
  }
};

TEST_F(DragTranslateTest, MovesOnlyWithTheRequiredNumberOfFingers) {
  struct Case {
    int required, fingers;
    bool moves;
  };
  // Zero and negative counts accept any number of fingers; a positive one needs an exact match, so
  // 1 refuses two fingers.
  const Case cases[] = {{0, 1, true}, {0, 3, true}, {1, 1, true}, {1, 2, false}, {2, 2, true}, {100, 1, false}, {-1, 2, true}};
  for (const Case& c : cases) {
    drag->setRequiredFingerCount(c.required);
    const glm::vec3 before = model->transform().position();
    const glm::vec3 screenBefore = camera->worldToScreen(before);
    fingers(c.fingers, {40, -20});
    const glm::vec3 after = model->transform().position();
    const glm::vec3 screenAfter = camera->worldToScreen(after);
    SCOPED_TRACE(testing::Message() << "required " << c.required << ", fingers " << c.fingers);
    if (c.moves) {
      EXPECT_TRUE(near(screenAfter, screenBefore + glm::vec3(40, -20, 0))) << "follows the fingers at its depth";
    } else {
      EXPECT_EQ(after, before);
    }
    // An empty frame ends the gesture. Without it the fourth and fifth cases, both with two
    // fingers, would share one set of touches.
    scene.service<Input>()->feed().touches.clear();
    scene.frame(1.0f / 60);
  }
}

TEST_F(DragTranslateTest, StillFingersAndTheFinalFrameDoNotMove) {
  drag->setRequiredFingerCount(1);
  fingers(1, {0, 0});
  const glm::vec3 before = model->transform().position();
  fingers(1, {0, 0});
  EXPECT_EQ(model->transform().position(), before);
  auto& feed = scene.service<Input>()->feed();
  feed.touches[0].phase = TouchPhase::Ended;
  feed.touches[0].position += glm::vec2(50, 0);
  scene.frame(1.0f / 60);
  EXPECT_EQ(model->transform().position(), before) << "a finger that lifted is no longer on the screen";
}

TEST_F(DragTranslateTest, FingerCountIsAField) {
  const FieldInfo* f = drag->type()->findField("requiredFingerCount");
  ASSERT_NE(f, nullptr);
  drag->setRequiredFingerCount(100);
  EXPECT_EQ(*static_cast<int*>(f->address(drag)), 100);
}

TEST_F(DragTranslateTest, TheObjectFollowsTheCentreOfTheFingers) {
  drag->setRequiredFingerCount(0);
  fingers(2, {0, 0});
  auto& feed = scene.service<Input>()->feed();
  const glm::vec3 before = camera->worldToScreen(model->transform().position());
  feed.touches[0].phase = TouchPhase::Moved;
  // Edited by hand because fingers() moves every touch alike. The centre goes from (350, 300) to
  // (370, 290), hence the expected shift of (20, -10).
  feed.touches[0].position += glm::vec2(40, -20);
  feed.touches[0].deltaPosition = {40, -20};
  feed.touches[1].phase = TouchPhase::Stationary;
  scene.frame(1.0f / 60);
  EXPECT_TRUE(near(camera->worldToScreen(model->transform().position()), before + glm::vec3(20, -10, 0)))
      << "one of two fingers moved: their centre moved half as far";
}

TEST_F(DragTranslateTest, AFingerLiftingChangesTheCountInItsLastFrame) {
  drag->setRequiredFingerCount(2);
  fingers(2, {0, 0});
  auto& feed = scene.service<Input>()->feed();
  const glm::vec3 before = model->transform().position();
  feed.touches[0].phase = TouchPhase::Moved;
  feed.touches[0].position += glm::vec2(30, 0);
  feed.touches[0].deltaPosition = {30, 0};
  feed.touches[1].phase = TouchPhase::Ended;
  scene.frame(1.0f / 60);
  EXPECT_EQ(model->transform().position(), before) << "one finger is left on the screen: not the required two";
  drag->setRequiredFingerCount(-3);
  // Only the finger that stayed is left, going on from x 330 to 360.
  feed.touches = {Touch{0, TouchPhase::Moved, {360, 300}, {30, 0}}};
  scene.frame(1.0f / 60);
  EXPECT_NE(model->transform().position(), before) << "a negative count accepts any number";
}

}  // namespace
}  // namespace exhibit
