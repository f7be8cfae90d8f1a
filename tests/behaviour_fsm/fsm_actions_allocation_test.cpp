/*
 * Runs a scene under a moving finger and checks that a settled frame makes no heap allocation. The
 * scene text describes two state machines: "work", whose single state holds the per-frame actions
 * and the drag, and "button", which is driven by forwarded drag events. The test presses, warms up
 * with moving frames, then counts allocations over more of the same frames. It ends by reading
 * both machines and the dragged object, because a count of zero would prove nothing if the actions
 * had stopped. Many actions overwrite the same variable "r", so its final value is not checked.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "behaviour/fsm/kv_drag_and_drop.h"
#include "engine/core/scene.h"
#include "engine/data/scene_loader.h"
#include "engine/fsm/state_machine.h"
#include "engine/input/input.h"
#include "test_support/allocation_counter.h"

namespace exhibit {
namespace {

// Machines whose actions work on every frame: the arithmetic chain and the
// single-result computations, timeline getters and setters on a playing
// director, a clip that plays on, a screen drag under a moving finger, and a
// forwarder that turns every drag event into an event of its machine.
constexpr const char* kScene = R"({
  "format": "exhibit-scene/1",
  "settings": {"platform": "Android"},
  "assets": {
    "audio": {"long": {"length": 1000}},
    "timelines": {"Run": {"duration": 100, "tracks": []}}
  },
  "objects": [
    {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "engine.Camera", "main": true}]},
    {"name": "Model", "components": [{"type": "Vendrake.ObjectOrbitClamped", "speed": 1}]},
    {"name": "Mover", "components": [{"type": "engine.DragTranslate", "requiredFingerCount": 1}]},
    {"name": "Piece", "id": "piece", "components": [{"type": "engine.BoxCollider"}]},
    {"name": "Player", "id": "player", "components": [
      {"type": "engine.Director", "timeline": "@Run", "playOnAwake": true, "wrapMode": "Loop"},
      {"type": "engine.AudioSource"}]},
    {"name": "Button", "id": "button", "position": [100, 100, 0], "components": [
      {"type": "engine.UiRect", "size": [100, 100]}, {"type": "engine.UiImage"},
      {"type": "KVFsmEventForwarder", "m_BeginPointerDrag": "BEGIN", "m_PointerDrag": "DRAG"},
      {"type": "engine.StateMachine", "name": "button", "variables": {"n": {"type": "int", "value": 0}},
       "globalTransitions": {"DRAG": "Count", "BEGIN": "Count"},
       "states": {"Idle": {}, "Count": {"actions": [{"type": "engine.fsm.AddIntAction", "intVariable": {"var": "n"}}]}}}]},
    {"name": "Work", "id": "work", "components": [
      {"type": "engine.StateMachine", "name": "work",
       "variables": {"a": {"type": "float", "value": 7}, "b": {"type": "float", "value": 3},
                     "r": {"type": "float", "value": 0}, "i": {"type": "int", "value": 0},
                     "t": {"type": "float", "value": 0}, "playing": {"type": "bool", "value": false},
                     "wrap": {"type": "enum", "enumType": "DirectorWrapMode", "value": "Loop"},
                     "clip": {"type": "object", "value": "@long"}, "hit": {"type": "sceneObject"}},
       "states": {"Run": {"actions": [
         {"type": "FloatOperaterDMAS", "float1": {"var": "a"}, "float2": {"var": "b"}, "storeResult1": {"var": "r"},
          "float11": {"var": "r"}, "float12": {"var": "b"}, "storeResult2": {"var": "r"},
          "float21": {"var": "r"}, "float22": {"var": "b"}, "storeResult3": {"var": "r"},
          "float31": {"var": "r"}, "float32": {"var": "b"}, "storeResult4": {"var": "r"}, "everyFrame": true},
         {"type": "FloatMathPow", "floatVariable1": {"var": "a"}, "floatVariable2": {"var": "b"}, "result": {"var": "r"}, "everyFrame": true},
         {"type": "KVCuberoot", "floatVariable1": {"var": "a"}, "result": {"var": "r"}, "everyFrame": true},
         {"type": "KVMathLog", "floatVariable": {"var": "a"}, "resultAsFloat": {"var": "r"}, "everyFrame": true},
         {"type": "KVMathLog10", "floatVariable": {"var": "a"}, "resultAsFloat": {"var": "r"}, "everyFrame": true},
         {"type": "KVMathSqrt", "floatVariable": {"var": "a"}, "resultAsFloat": {"var": "r"}, "everyFrame": true},
         {"type": "FloatRound", "floatVariable": {"var": "a"}, "resultAsInt": {"var": "i"}, "resultAsFloat": {"var": "r"}, "everyFrame": true},
         {"type": "getTimelineCurrentTime", "gameObject": "#player", "currentTime": {"var": "t"}, "everyFrame": true},
         {"type": "getTimelineDuration", "gameObject": "#player", "duration": {"var": "r"}, "everyFrame": true},
         {"type": "getTimelineState", "gameObject": "#player", "playing": {"var": "playing"}, "everyFrame": true},
         {"type": "getTimelineDirectorWrapMode", "gameObject": "#player", "wrapMode": {"var": "wrap"}, "everyFrame": true},
         {"type": "setTimelineDirectorWrapMode", "gameObject": "#player", "wrapMode": {"var": "wrap"}, "everyFrame": true},
         {"type": "getTimelinePlayableAsset", "gameObject": "#player", "playableObject": {"var": "clip"}, "everyFrame": true},
         {"type": "KVAudioPlay", "gameObject": "#player", "oneShotClip": "@long", "finishedEvent": "DONE"},
         {"type": "KV_DragAndDrop", "drag_Object": "#piece", "storeResult": {"var": "hit"}, "mFinish": "DROPPED"}
       ]}}}]}
  ]
})";

// The order matters: press, one frame, switch to moving, warm up, count, and only then look things
// up. The lookups and the JSON built at the end stay outside the counted stretch.
TEST(FsmActionsAllocation, EveryFrameActionsAllocateNothing) {
  LoadResult loaded = loadSceneText(
      (std::filesystem::temp_directory_path() / "exhibit-behaviour-fsm-test" / "scene.json").string(), kScene);
  // Stops here if loading failed, since the next line dereferences the scene, and prints the load
  // errors as the reason.
  ASSERT_TRUE(loaded.scene) << formatErrors(loaded.errors);
  Scene& scene = *loaded.scene;
  InputFeed& feed = scene.service<Input>()->feed();
  // The finger goes down at the same coordinates as the Button's authored position, and it is the
  // one touch in the feed throughout.
  feed.touches = {Touch{0, TouchPhase::Began, {100, 100}, {}}};
  // The press needs a frame of its own. Without it the phase would already be Moved when the scene
  // first reads the feed, and no Began would be seen.
  scene.frame(1.0f / 60);
  feed.touches[0].phase = TouchPhase::Moved;
  // Each call shifts the finger by one unit and runs one frame, so every frame has fresh movement
  // to process. The phase stays Moved; only the position changes.
  auto move = [&] {
    feed.touches[0].position.x += 1.0f;
    scene.frame(1.0f / 60);
  };
  // Warm-up: work that allocates only the first time is done here, before counting. The finger
  // goes from x 100 to 130.
  for (int i = 0; i < 30; ++i) move();
  // Counts over 60 more frames, taking the finger to x 190. With the press and the warm-up that
  // makes 91 frames, about 1.5 s, far short of the 100 s timeline and the 1000 s clip, so neither
  // reaches its end while counting.
  long allocations = testing_support::countDuring([&] {
    for (int i = 0; i < 60; ++i) move();
  });
  // An expectation rather than an assertion, so the checks below still run and show whether the
  // machines were working when the count is off.
  EXPECT_EQ(allocations, 0);

  // Everything was at work: still in its state, the drag carrying the
  // piece, the forwarder's events arriving.
  StateMachine* work = scene.objectById("work")->getComponent<StateMachine>();
  // The name comes as a pointer that may be null, so it is checked before the next line reads
  // through it.
  ASSERT_NE(work->activeStateName(), nullptr);
  EXPECT_EQ(*work->activeStateName(), "Run");
  // The scene gives the piece no position of its own, so an x above 1 has to come from the drag.
  EXPECT_GT(scene.objectById("piece")->transform().position().x, 1.0f);
  Json counts = scene.objectById("button")->getComponent<StateMachine>()->variablesJson();
  // The variable starts at 0 and is raised by the action in Count, which the BEGIN and DRAG
  // transitions enter. There were 90 moving frames, so the bound of 60 leaves some slack.
  EXPECT_GT(counts["n"].get<int>(), 60);
  // Authored as false, so true here means the state getter has written it and the director is
  // still playing.
  EXPECT_TRUE(work->variablesJson()["playing"].get<bool>());
}

}  // namespace
}  // namespace exhibit
