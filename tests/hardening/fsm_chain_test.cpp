// Machines that broadcast to each other in a loop: the work of every chain of
// sends a frame's hooks start is bounded together, ends with one error line,
// and the frame goes on.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene.h"
#include "engine/data/scene_loader.h"
#include "engine/fsm/state_machine.h"

namespace exhibit {
namespace {

std::string loopingMachines(int count) {
  std::string objects;
  for (int i = 0; i < count; ++i) {
    if (i) objects += ",";
    objects += R"({"name":"m)" + std::to_string(i) +
               R"(","components":[{"type":"engine.StateMachine","states":{"A":{"actions":[{"type":"engine.fsm.SendEventAction","event":"E","broadcast":true}],"transitions":{"E":"A"}}}}]})";
  }
  return R"({"objects": [)" + objects + "]}";
}

size_t errorLines(Scene& scene) {
  size_t errors = 0;
  for (const LogLine& l : scene.log().lines()) errors += l.level == LogLevel::Error;
  return errors;
}

// Every machine's start begins a chain of its own; the work of all of them
// comes out of one budget for the frame, so the frame ends with one line
// however many machines there are, and the next frame runs.
TEST(FsmChain, MachinesBroadcastingToEachOtherStopOncePerFrameAndTheFrameGoesOn) {
  for (int count : {1, 2, 3, 5, 40}) {
    LoadResult r = loadSceneText("loop.json", loopingMachines(count));
    ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
    Scene& scene = *r.scene;
    scene.frame(0.02f);
    EXPECT_EQ(errorLines(scene), 1u) << count << " machines";
    EXPECT_LE(scene.log().lines().size(), 1u);
    scene.frame(0.02f);
    EXPECT_EQ(scene.time().frameCount, 2);
  }
}

// Each start broadcasts to every machine started before it, which ignore it:
// no machine loops, but the deliveries grow with the square of the count.
std::string quadraticMachines(int count) {
  std::string objects;
  for (int i = 0; i < count; ++i) {
    if (i) objects += ",";
    objects += R"({"name":"m)" + std::to_string(i) +
               R"(","components":[{"type":"engine.StateMachine","states":{"A":{"actions":[{"type":"engine.fsm.SendEventAction","event":"E","broadcast":true}],"transitions":{"E":"B"}},"B":{}}}]})";
  }
  return R"({"objects": [)" + objects + "]}";
}

TEST(FsmChain, TheDeliveriesOfAFrameAreBoundedWithOneLineNamingTheChain) {
  LoadResult r = loadSceneText("fan.json", quadraticMachines(500));
  ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
  r.scene->frame(0.02f);
  ASSERT_EQ(r.scene->log().lines().size(), 1u);
  const std::string& text = r.scene->log().lines()[0].text;
  EXPECT_NE(text.find("stopped for the rest of the frame after 100000 event deliveries and transitions"),
            std::string::npos) << text;
  // Each start's broadcast is 500 deliveries (started machines or not) and a
  // transition: the budget runs out in the 200th start.
  EXPECT_NE(text.find("began with 'FSM' on 'm199' and was stopped at 'FSM' on 'm"), std::string::npos) << text;
}

// A broadcast loop in one frame leaves the machines working in the next, and
// a send from outside between frames has a budget of its own.
TEST(FsmChain, MachinesTakeEventsAgainAfterTheFrameThatStoppedThem) {
  const std::string text = R"({"objects": [
      {"name": "a", "components": [{"type": "engine.StateMachine", "states": {
         "Loop": {"actions": [{"type": "engine.fsm.SendEventAction", "event": "E", "broadcast": true}],
                  "transitions": {"E": "Loop", "CALM": "Calm"}},
         "Calm": {"transitions": {"NEXT": "Next"}},
         "Next": {}}}]},
      {"name": "b", "components": [{"type": "engine.StateMachine", "states": {
         "Loop": {"actions": [{"type": "engine.fsm.SendEventAction", "event": "E", "broadcast": true}],
                  "transitions": {"E": "Loop"}}}}]}]})";
  LoadResult r = loadSceneText("loop.json", text);
  ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
  Scene& scene = *r.scene;
  scene.frame(0.02f);
  EXPECT_EQ(errorLines(scene), 1u);
  auto machines = scene.findAll<StateMachine>();
  ASSERT_EQ(machines.size(), 2u);
  machines[0]->sendEvent("CALM");
  EXPECT_EQ(*machines[0]->activeStateName(), "Calm");
  scene.frame(0.02f);
  machines[0]->sendEvent("NEXT");
  EXPECT_EQ(*machines[0]->activeStateName(), "Next");
  EXPECT_EQ(errorLines(scene), 1u);
}

}  // namespace
}  // namespace exhibit
