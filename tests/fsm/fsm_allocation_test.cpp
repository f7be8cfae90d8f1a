#include "fsm/fsm_fixture.h"
#include "test_support/allocation_counter.h"

namespace exhibit::testing_fsm {
namespace {

struct FsmAllocationTest : FsmFixture {};

// Machines that count every frame, wait, and go round a loop of states by
// their own events and FINISHED: none of it allocates once running.
TEST_F(FsmAllocationTest, SteadyFramesAllocateNothing) {
  load(R"("variables": {"n": {"type": "int", "value": 0}, "t": {"type": "float", "value": 0.05}},
    "globalTransitions": {"RESET": "Count"},
    "states": {
      "Count": {"actions": [{"type": "engine.fsm.AddIntAction", "intVariable": {"var": "n"}, "everyFrame": true},
                            {"type": "engine.fsm.WaitAction", "time": {"var": "t"}, "finishEvent": "NEXT"}],
                "transitions": {"NEXT": "Bounce"}},
      "Bounce": {"actions": [{"type": "engine.fsm.SendEventAction", "event": "BACK"}],
                 "transitions": {"BACK": "Rest"}},
      "Rest": {"transitions": {"FINISHED": "Count"}}})");
  ProbeAction::journal = nullptr;
  for (int i = 0; i < 20; ++i) frame();
  long count = testing_support::countDuring([&] {
    for (int i = 0; i < 120; ++i) frame();
    machine().sendEvent("RESET");
    broadcastEvent(*loaded.scene, "RESET");
  });
  EXPECT_EQ(count, 0);
  EXPECT_GT(machine().variablesJson()["n"].get<int>(), 100);
}

}  // namespace
}  // namespace exhibit::testing_fsm
