#include <gtest/gtest.h>

#include <memory>

#include "behaviour/view/object_orbit_clamped.h"
#include "behaviour/view/restrict_orbit.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"

namespace exhibit {
namespace {

// A scene built in code: one controller on "Pivot" (speed 5), and the input
// service fed frame by frame at 60 fps.
struct OrbitTest : testing::Test {
  std::unique_ptr<Scene> scene;
  ObjectOrbitClamped* orbit = nullptr;

  void make(SceneSettings settings = {}) {
    ObjectOrbitClamped::stoporbit = 0;
    scene = std::make_unique<Scene>(settings);
    scene->beginLoading();
    orbit = scene->createObject("Pivot")->addComponent<ObjectOrbitClamped>();
    orbit->speed = 5;
    scene->finishLoading();
  }
  void TearDown() override { ObjectOrbitClamped::stoporbit = 0; }
  InputFeed& feed() { return scene->service<Input>()->feed(); }
  void frame() { scene->frame(1.0f / 60); }
  // One finger: a began frame, ten frames moving 10 px right (Mouse X 1 each
  // at the default sensitivity), an ended frame, then a frame without touches.
  void touchDrag() {
    glm::vec2 at{600, 360};
    feed().touches = {Touch{0, TouchPhase::Began, at, {}}};
    frame();
    for (int i = 0; i < 10; ++i) {
      at.x += 10;
      feed().touches = {Touch{0, TouchPhase::Moved, at, {}}};
      frame();
    }
    feed().touches = {Touch{0, TouchPhase::Ended, at, {}}};
    frame();
    feed().touches.clear();
    frame();
  }
  // Button 0 held while the pointer moves 10 px right for ten frames.
  void buttonDrag() {
    feed().pointer = {600, 360};
    feed().pointerGiven = true;
    frame();
    feed().buttons[0] = true;
    frame();
    for (int i = 0; i < 10; ++i) {
      feed().pointer.x += 10;
      frame();
    }
    feed().buttons[0] = false;
    frame();
  }
};

TEST_F(OrbitTest, FieldsStartAtZeroAndStartPicksTheOwnTransform) {
  make();
  EXPECT_FALSE(orbit->target);
  EXPECT_EQ(orbit->cameraRotSide, 0);
  EXPECT_EQ(orbit->cameraRotUp, 0);
  EXPECT_EQ(orbit->cameraRotSideCur, 0);
  EXPECT_EQ(orbit->cameraRotUpCur, 0);
  EXPECT_FALSE(orbit->orbitPaused);
  EXPECT_EQ(orbit->count, 0);
  EXPECT_FALSE(orbit->ItsOneFingure);
  EXPECT_FALSE(orbit->isRistrictRoteSide);
  EXPECT_FALSE(orbit->isRistrictRoteUp);
  EXPECT_EQ(orbit->minRoteSide, 0);
  EXPECT_EQ(orbit->maxRoteSide, 0);
  EXPECT_EQ(orbit->minRoteUp, 0);
  EXPECT_EQ(orbit->maxRoteUp, 0);
  EXPECT_EQ(ObjectOrbitClamped().speed, 0) << "construction sets no speed";
  frame();
  EXPECT_EQ(orbit->target.get(), &orbit->transform());
}

// The pointer-button path is on for the desktop editors and player, the web
// build and Android; with pointer emulation a one-finger drag frame there
// counts Mouse X once by touch and `speed` times by button 0.
TEST_F(OrbitTest, PlatformsDecideWhetherButtonZeroDrags) {
  struct Case {
    RuntimePlatform platform;
    bool buttonDrives;
  };
  const Case cases[] = {
      {RuntimePlatform::Android, true},       {RuntimePlatform::IPhonePlayer, false},
      {RuntimePlatform::WebGLPlayer, true},   {RuntimePlatform::WindowsPlayer, true},
      {RuntimePlatform::WindowsEditor, true}, {RuntimePlatform::OSXEditor, true},
      {RuntimePlatform::LinuxPlayer, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platformName(c.platform));
    make(SceneSettings{.platform = c.platform});
    touchDrag();
    EXPECT_NEAR(orbit->cameraRotSide, c.buttonDrives ? 60.0f : 10.0f, 1e-3);
    EXPECT_EQ(orbit->cameraRotUp, 0);

    make(SceneSettings{.platform = c.platform, .pointerFromTouch = false});
    buttonDrag();
    EXPECT_NEAR(orbit->cameraRotSide, c.buttonDrives ? 50.0f : 0.0f, 1e-3);
  }
}

TEST_F(OrbitTest, TheStepOrderClearsStopsBeforeItChecksThem) {
  make();
  frame();
  orbit->cameraRotSide = 60;
  ObjectOrbitClamped::stoporbit = -7;
  orbit->ItsOneFingure = true;
  frame();  // no touches: both cleared, and this very frame eases
  EXPECT_EQ(ObjectOrbitClamped::stoporbit, 0);
  EXPECT_FALSE(orbit->ItsOneFingure);
  EXPECT_NEAR(orbit->cameraRotSideCur, 5, 1e-4);

  // Paused: the stops are still cleared, but nothing eases or is written.
  orbit->orbitPaused = true;
  ObjectOrbitClamped::stoporbit = 1;
  orbit->transform().setLocalEulerAngles({0, 90, 0});
  frame();
  EXPECT_EQ(ObjectOrbitClamped::stoporbit, 0);
  EXPECT_NEAR(orbit->cameraRotSideCur, 5, 1e-4);
  EXPECT_NEAR(orbit->transform().localEulerAngles().y, 90, 1e-3);

  // Without an input service the step reads no touches.
  orbit->orbitPaused = false;
  ObjectOrbitClamped::stoporbit = 2;
  orbit->orbitStep(nullptr, 1.0f);
  EXPECT_EQ(ObjectOrbitClamped::stoporbit, 0);
  EXPECT_EQ(orbit->cameraRotSideCur, 60);
}

TEST_F(OrbitTest, ATargetDestroyedAfterStartIsNotReplacedAndNothingBreaks) {
  make();
  GameObject* model = scene->createObject("Model");
  orbit->target = Ref<Transform>(&model->transform());
  frame();
  orbit->cameraRotSide = 30;
  scene->destroy(model);
  scene->flushDestroyed();
  for (int i = 0; i < 240; ++i) frame();
  EXPECT_FALSE(orbit->target);
  EXPECT_NEAR(orbit->cameraRotSideCur, 30, 1e-3) << "the angles still ease";
  EXPECT_NEAR(orbit->transform().localEulerAngles().y, 0, 1e-3) << "the own transform is not turned instead";
}

TEST_F(OrbitTest, InstanceRefillsAfterTheHeldControllerIsDestroyed) {
  make();
  GameObject* second = scene->createObject("Second");
  auto* other = second->addComponent<ObjectOrbitClamped>();
  frame();
  ObjectOrbitClamped::instance = {};
  EXPECT_EQ(ObjectOrbitClamped::Instance(*scene), orbit) << "the first in scene order";

  // Still held while its object is inactive: the slot is only searched again
  // when empty or destroyed.
  orbit->gameObject().setActive(false);
  EXPECT_EQ(ObjectOrbitClamped::Instance(*scene), orbit);
  scene->destroy(&orbit->gameObject());
  scene->flushDestroyed();
  EXPECT_EQ(ObjectOrbitClamped::Instance(*scene), other);

  // A controller of another scene (one that was reloaded) is not used.
  Scene empty;
  EXPECT_EQ(ObjectOrbitClamped::Instance(empty), nullptr);
  EXPECT_FALSE(ObjectOrbitClamped::instance);
  EXPECT_EQ(ObjectOrbitClamped::Instance(*scene), other);

  // RestrictOrbit drives whatever Instance returns, and does nothing without one.
  GameObject* button = scene->createObject("Button");
  auto* restrict = button->addComponent<RestrictOrbit>();
  restrict->OnPointerDown(PointerEventData{});
  EXPECT_TRUE(other->orbitPaused);
  restrict->OnPointerUp(PointerEventData{});
  EXPECT_FALSE(other->orbitPaused);
  scene->destroy(second);
  scene->flushDestroyed();
  restrict->OnPointerDown(PointerEventData{});
  EXPECT_FALSE(ObjectOrbitClamped::instance);
  ObjectOrbitClamped::instance = {};
}

}  // namespace
}  // namespace exhibit
