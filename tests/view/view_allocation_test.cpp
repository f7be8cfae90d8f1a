/*
 * Loads a scene from text, drives it through fed touch, button, wheel and axis input, and counts
 * heap allocations while it runs. Each count follows a warm-up with the same kind of input, so
 * what the first frames allocate is not charged to the steady state. The single test first drags
 * one finger, then spreads two, in the same scene. Checks after each count confirm that the
 * components really moved, since a zero from idle ones would prove nothing.
 */
#include <gtest/gtest.h>

#include "behaviour/view/object_orbit.h"
#include "behaviour/view/object_orbit_mono.h"
#include "behaviour/view/radial_menu.h"
#include "behaviour/view/smooth_rotation.h"
#include "behaviour/view/zoom_script.h"
#include "engine/core/scene.h"
#include "engine/data/scene_loader.h"
#include "engine/input/input.h"
#include "test_support/allocation_counter.h"

namespace exhibit {
namespace {

// Every view component in one scene loaded from text, all of them moving:
// the free orbit armed and drifting under a finger, the mono orbit turned by
// the secondary button and scaled by the wheel, the zoom pinched and wheeled,
// both radial menus in the middle of their (long) routines, a turn that keeps
// restarting while its key is held, a billboard, a riser and scaled effects.
constexpr const char* kScene = R"({
  "format": "exhibit-scene/1",
  "settings": { "screen": [1280, 720], "platform": "WindowsEditor" },
  "objects": [
    { "name": "Main Camera", "position": [0, 0, -10], "components": [ { "type": "engine.Camera", "main": true } ] },
    { "name": "Model", "id": "model",
      "components": [
        { "type": "ObjectOrbit", "offset": [0.01, 0, 0], "rotup": true },
        { "type": "engine.BoxCollider", "size": [2, 2, 2] },
        { "type": "ZoomScript", "targetObject": "#model", "minScale": [0.1, 0.1, 0.1], "maxScale": [9, 9, 9] } ] },
    { "name": "Rig", "id": "rig",
      "components": [ { "type": "ObjectOrbitMono", "myObj": "#rig-child", "offset": [0, 0, 0.1],
                        "minimumDistance": -50, "maximumDistance": -1 } ],
      "children": [ { "name": "Rig Child", "id": "rig-child" } ] },
    { "name": "Menu", "position": [500, 300, 0],
      "components": [ { "type": "engine.UiRect" },
                      { "type": "RadialMenu", "open": true, "buttondistance": 1000, "speed": 2,
                        "childButtons": ["#a", "#b", "#c"], "mBG": ["#bg"], "childButtonsExtra": ["#x"] } ] },
    { "name": "Second", "position": [900, 300, 0],
      "components": [ { "type": "engine.UiRect" },
                      { "type": "RadialSecond", "buttondistance": 1000, "speed": 2,
                        "childButtons": ["#d", "#e"], "mBG": ["#bg"] } ] },
    { "name": "A", "id": "a", "components": [ { "type": "engine.UiRect" }, { "type": "engine.UiImage" }, { "type": "engine.UiButton" } ] },
    { "name": "B", "id": "b", "components": [ { "type": "engine.UiRect" }, { "type": "engine.UiImage" }, { "type": "engine.UiButton" } ] },
    { "name": "C", "id": "c", "components": [ { "type": "engine.UiRect" }, { "type": "engine.UiImage" }, { "type": "engine.UiButton" } ] },
    { "name": "D", "id": "d", "components": [ { "type": "engine.UiRect" }, { "type": "engine.UiImage" }, { "type": "engine.UiButton" } ] },
    { "name": "E", "id": "e", "components": [ { "type": "engine.UiRect" }, { "type": "engine.UiImage" }, { "type": "engine.UiButton" } ] },
    { "name": "X", "id": "x", "components": [ { "type": "engine.UiRect" }, { "type": "engine.UiImage" }, { "type": "engine.UiButton" } ] },
    { "name": "BG", "id": "bg", "components": [ { "type": "engine.UiRect" }, { "type": "engine.UiImage" } ] },
    { "name": "Cube", "components": [ { "type": "SmoothRotation", "angle": 30 } ] },
    { "name": "Billboard", "components": [ { "type": "LookAt" } ] },
    { "name": "Balloon", "components": [ { "type": "upup", "speed": 1 } ] },
    { "name": "Target", "id": "target", "scale": [2, 2, 2] },
    { "name": "Spark", "id": "spark" },
    { "name": "Effects", "components": [ { "type": "ParticleManageAll", "target": "#target", "m_allParticle": ["#spark"] } ] }
  ]
})";

// The load result owns the scene; the two raw pointers only look into it and its input service, so
// they are valid as long as `loaded` is kept.
struct ViewAllocation : testing::Test {
  void SetUp() override {
    loaded = loadSceneText("view_allocation.json", kScene);
    // A failed assertion here leaves SetUp at once, before the null scene is dereferenced, and
    // googletest then skips the test body.
    ASSERT_TRUE(loaded.scene) << formatErrors(loaded.errors);
    scene = loaded.scene.get();
    feed = &scene->service<Input>()->feed();
  }
  void TearDown() override {
    // These statics outlive the scene, so a value left by this test would carry over into the next
    // one in the same process.
    ObjectOrbit::stoporbit = 0;
    ObjectOrbitMono::stoporbit = 0;
  }
  LoadResult loaded;
  Scene* scene = nullptr;
  InputFeed* feed = nullptr;
};

TEST_F(ViewAllocation, EveryViewComponentMovingAllocatesNothing) {
  // One finger on the model: the press arms the free orbit (warm-up).
  feed->touches = {Touch{0, TouchPhase::Began, {640, 360}, {}}};
  // The horizontal axis is set once and stays at 1 through both halves of the test, which is why
  // the cube's turn is still running when it is checked below.
  feed->horizontal = 1.0f;
  scene->frame(1.0f / 60);
  ASSERT_FALSE(scene->findFirst<ObjectOrbit>()->orbitPaused);
  // After the frame that saw Began, the phase changes to Moved so that the following frames
  // continue the same press instead of starting a new one.
  feed->touches[0].phase = TouchPhase::Moved;
  feed->buttons[1] = true;
  // Each call shifts the finger one pixel to the right and sets the wheel again before running a
  // frame, so no counted frame is without input.
  auto oneFinger = [&] {
    feed->touches[0].position.x += 1.0f;
    feed->wheel = 0.01f;
    scene->frame(1.0f / 60);
  };
  // Thirty uncounted frames come first, then sixty counted ones: the finger goes from x = 640 to
  // 670, then to 730.
  for (int i = 0; i < 30; ++i) oneFinger();
  long allocations = testing_support::countDuring([&] {
    for (int i = 0; i < 60; ++i) oneFinger();
  });
  EXPECT_EQ(allocations, 0) << "one finger: free and mono orbit, wheel zoom, menus, motions";
  EXPECT_NE(scene->findFirst<ObjectOrbit>()->cameraRotSideCur, 0.0f);
  EXPECT_TRUE(scene->findFirst<SmoothRotation>()->isRotating);

  // Two fingers pinching.
  feed->touches = {Touch{0, TouchPhase::Moved, {540, 360}, {}}, Touch{1, TouchPhase::Began, {740, 360}, {}}};
  // The frame in which the second finger lands is kept out of the count. The fingers start 540 and
  // 740 across, 200 pixels apart.
  scene->frame(1.0f / 60);
  feed->touches[1].phase = TouchPhase::Moved;
  // Only the second finger moves. Over 10 uncounted and 60 counted calls the gap grows from 200 to
  // 270 pixels, a spread, so the scale factor must end above 1.
  auto pinch = [&] {
    feed->touches[1].position.x += 1.0f;
    scene->frame(1.0f / 60);
  };
  for (int i = 0; i < 10; ++i) pinch();
  allocations = testing_support::countDuring([&] {
    for (int i = 0; i < 60; ++i) pinch();
  });
  EXPECT_EQ(allocations, 0) << "two fingers: pinch zoom";
  EXPECT_GT(scene->findFirst<ZoomScript>()->scaleFactor, 1.0f);
  EXPECT_FALSE(scene->findFirst<RadialMenu>()->open) << "still folding: no log lines";
}

}  // namespace
}  // namespace exhibit
