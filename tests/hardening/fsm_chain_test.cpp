// Machines that broadcast to each other in a loop: the work of every chain of
// sends a frame's hooks start is bounded together, ends with one error line,
// and the frame goes on.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene.h"
#include "engine/data/load_error.h"
#include "engine/data/scene_checks.h"
#include "engine/data/scene_loader.h"
#include "engine/fsm/fsm_broadcast_check.h"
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

// What `exhibit check` says of a scene: its warnings' messages.
std::vector<std::string> checkWarnings(const std::string& text) {
  addBroadcastChainCheck();
  LoadResult r = loadSceneText("machines.json", text);
  EXPECT_TRUE(r.ok()) << formatErrors(r.errors);
  std::vector<std::string> out;
  if (!r.ok()) return out;
  for (const LoadError& e : runSceneChecks(*r.scene, *r.source)) {
    EXPECT_TRUE(e.warning) << e.text();
    out.push_back(e.text());
  }
  return out;
}

std::string machine(const std::string& object, const std::string& name, const std::string& states) {
  return R"({"name":")" + object + R"(","components":[{"type":"engine.StateMachine","name":")" + name +
         R"(","states":)" + states + "}]}";
}

std::string scene(const std::vector<std::string>& objects) {
  std::string list;
  for (const std::string& o : objects) list += (list.empty() ? "" : ",") + o;
  return R"({"objects": [)" + list + "]}";
}

TEST(FsmChainCheck, MachinesThatBroadcastToEachOtherOnEntryAreWarnedOfNamingTheMachineAndTheEvent) {
  const std::vector<std::string> found = checkWarnings(loopingMachines(40));
  ASSERT_EQ(found.size(), 1u);
  const std::string& w = found[0];
  EXPECT_EQ(w.rfind("machines.json:1:", 0), 0u) << w;
  EXPECT_NE(w.find("warning: state machines can send events to each other without end: 'FSM' on 'm0' broadcasts 'E' "
                   "on entering 'A', which takes 'FSM' on 'm0' into 'A' again (40 of the scene's machines take a "
                   "transition on 'E')"),
            std::string::npos)
      << w;
  EXPECT_NE(w.find("100000"), std::string::npos) << w;
}

// The start states' broadcasts alone: no machine loops, but every broadcast
// reaches every machine, which is more than a frame's budget at 500.
TEST(FsmChainCheck, StartBroadcastsThatReachMoreThanTheBudgetAreWarnedOf) {
  const std::vector<std::string> found = checkWarnings(quadraticMachines(500));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_NE(found[0].find("500 state machines broadcast on entering their start state (the first: 'FSM' on 'm0', "
                          "'E') and each broadcast reaches all 500 machines: 250000 deliveries"),
            std::string::npos)
      << found[0];
  EXPECT_TRUE(checkWarnings(quadraticMachines(300)).empty()) << "90000 deliveries fit in the budget";
}

TEST(FsmChainCheck, ChainsThroughSeveralMachinesAndDirectSendsAreFound) {
  const std::string pinger = machine("a", "Pinger", R"({"Idle": {"transitions": {"PONG": "Ping"}},
      "Ping": {"actions": [{"type": "engine.fsm.SendEventAction", "event": "PING", "toMachine": "Ponger"}]}})");
  const std::string ponger = machine("b", "Ponger", R"({"Wait": {"transitions": {"PING": "Pong"}},
      "Pong": {"actions": [{"type": "engine.fsm.SendEventAction", "event": "PONG", "broadcast": true}]}})");
  const std::vector<std::string> found = checkWarnings(scene({pinger, ponger}));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_NE(found[0].find("'Pinger' on 'a' sends 'PING' on entering 'Ping', which takes 'Ponger' on 'b' into "
                          "'Pong', which broadcasts 'PONG', which takes 'Pinger' on 'a' into 'Ping' again"),
            std::string::npos)
      << found[0];
}

// Chains that end: no warning. A machine that sends itself an event is in
// the state it just entered, so only that state's transitions count.
TEST(FsmChainCheck, ChainsThatEndAreNotWarnedOf) {
  const std::string send = R"({"type": "engine.fsm.SendEventAction", "event": "GO")";
  const std::vector<std::string> cases = {
      // Ping, pong, done.
      scene({machine("a", "A", R"({"Ping": {"actions": [)" + send + R"(, "broadcast": true}], "transitions": {"BACK": "Done"}}, "Done": {}})"),
             machine("b", "B", R"({"Wait": {"transitions": {"GO": "Answer"}},
                 "Answer": {"actions": [{"type": "engine.fsm.SendEventAction", "event": "BACK", "broadcast": true}]}})")}),
      // To itself, into a state that sends nothing.
      scene({machine("a", "A", R"({"S": {"actions": [)" + send + R"(}], "transitions": {"GO": "T"}}, "T": {}})")}),
      // To itself from S, whose GO leads on; another state's GO would loop but is not where it is.
      scene({machine("a", "A", R"({"S": {"actions": [)" + send + R"(}], "transitions": {"GO": "T"}},
          "T": {"transitions": {"GO": "S"}}})")}),
      // A named machine that is not there.
      scene({machine("a", "A", R"({"S": {"actions": [)" + send + R"(, "toMachine": "Nobody"}], "transitions": {"GO": "S"}}})")}),
  };
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_TRUE(checkWarnings(cases[i]).empty()) << "case " << i;
}

}  // namespace
}  // namespace exhibit
