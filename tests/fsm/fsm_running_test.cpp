/*
 * Follows machines through the moments when they may or may not act: before their start, while
 * their object is inactive, during a hook, and on leaving or re-entering a state. The scenes are
 * written so that a wrongly delivered event would show as another state or an extra journal entry.
 * Most steps therefore pair a state check with take(), which also clears the journal for the next
 * step. Events come from the test itself or from hooks, and frame() supplies the start and update
 * passes between them.
 */
#include "engine/data/scene_checks.h"
#include "fsm/fsm_fixture.h"

namespace exhibit::testing_fsm {
namespace {

using Journal = std::vector<std::string>;

// When a machine runs and when it does not: the start order of the first
// frame, inactive objects, hooks that stop their own machine, and how an event
// sent from an update hook meets the FINISHED of the same hook.
struct FsmRunningTest : FsmFixture {};

TEST_F(FsmRunningTest, EventsReachOnlyMachinesThatHaveStartedAndAreActive) {
  // A and B poke each other from their start states, so the outcome depends purely on who starts
  // first. C is inactive and the only one with probes, so any journal entry in this test comes
  // from C.
  loaded = loadObjects(R"([
    {"name": "A", "id": "a", "components": [{"type": "engine.StateMachine", "name": "a",
       "states": {"Idle": {"actions": [{"type": "engine.fsm.SendEventAction", "event": "POKE", "toMachine": "b"}],
                           "transitions": {"POKE": "Poked"}},
                  "Poked": {}}}]},
    {"name": "B", "id": "b", "components": [{"type": "engine.StateMachine", "name": "b",
       "states": {"Idle": {"actions": [{"type": "engine.fsm.SendEventAction", "event": "POKE", "toMachine": "a"}],
                           "transitions": {"POKE": "Poked"}},
                  "Poked": {}}}]},
    {"name": "C", "id": "c", "active": false, "components": [{"type": "engine.StateMachine", "name": "c",
       "states": {"Idle": {"actions": [{"type": "test.fsm.Probe", "tag": "c"}], "transitions": {"POKE": "Poked"}},
                  "Poked": {"actions": [{"type": "test.fsm.Probe", "tag": "poked"}]}}}]}])");
  ASSERT_TRUE(loaded.ok()) << formatErrors(loaded.errors);
  Scene& scene = *loaded.scene;
  frame();
  // Machines start in scene order: A's start state pokes B before B has
  // started (ignored); B's start state then pokes the running A.
  EXPECT_EQ(state("a"), "Poked");
  EXPECT_EQ(state("b"), "Idle");
  EXPECT_EQ(state("c"), "(none)") << "a machine on an inactive object never started";
  // Just B can follow this: A is already in Poked, which has no transition for POKE, and C hasn't
  // started. The direct send to C is ignored for the same reason as the broadcast.
  broadcastEvent(scene, "POKE");
  machine("c").sendEvent("POKE");
  EXPECT_EQ(state("b"), "Poked");
  EXPECT_EQ(state("c"), "(none)");
  EXPECT_EQ(take(), Journal{});

  scene.objectById("c")->setActive(true);
  EXPECT_EQ(state("c"), "(none)") << "it starts in the next frame's start pass";
  // Active but not yet started, so this is dropped and not saved up. Had it been kept, the coming
  // frame would enter Poked and note "poked.enter" instead of updating Idle.
  machine("c").sendEvent("POKE");
  frame();
  EXPECT_EQ(take(), (Journal{"c.enter", "c.update"}));
  scene.objectById("c")->setActive(false);
  broadcastEvent(scene, "POKE");
  // Runs a frame while C is inactive. The single "c.update" expected below belongs to the frame
  // after reactivation, so this one must add nothing.
  frame();
  scene.objectById("c")->setActive(true);
  frame();
  EXPECT_EQ(state("c"), "Idle") << "inactive, it kept its state and ignored the broadcast";
  EXPECT_EQ(take(), (Journal{"c.update"})) << "active again, it carries on without leaving or entering";
  broadcastEvent(scene, "POKE");
  EXPECT_EQ(state("c"), "Poked");
}

TEST_F(FsmRunningTest, AHookThatDeactivatesItsMachineStopsItsTransitions) {
  // The probe's enter hook sends GO first, then deactivates its owner, then finishes. GO is still
  // waiting for the hook to return when the object goes inactive, which is what makes it
  // droppable.
  Scene& scene = load(R"("states": {
      "A": {"actions": [{"type": "test.fsm.Probe", "tag": "a", "sendOnEnter": "GO", "deactivateOnEnter": "owner",
                         "finishOnEnter": true},
                        {"type": "test.fsm.Probe", "tag": "a2", "finishOnEnter": true}],
            "transitions": {"GO": "B", "FINISHED": "C"}},
      "B": {"actions": [{"type": "test.fsm.Probe", "tag": "b"}]},
      "C": {"actions": [{"type": "test.fsm.Probe", "tag": "c"}]}})");
  frame();
  // The entry completes (a2 is entered), but the GO sent before the
  // deactivation is dropped and FINISHED waits: the machine no longer runs.
  EXPECT_EQ(take(), (Journal{"a.enter", "a2.enter"}));
  EXPECT_EQ(state(), "A");
  // A direct send is ignored as well while the object is inactive, and the frame brings no
  // updates.
  machine().sendEvent("GO");
  frame();
  EXPECT_EQ(state(), "A");
  EXPECT_EQ(take(), Journal{});
  // Activation alone moves nothing; the pending FINISHED is acted on in the next frame.
  scene.objectById("m")->setActive(true);
  EXPECT_EQ(take(), Journal{});
  frame();
  // No "a.update" or "a2.update" appears, because both actions had finished on entry. C is entered
  // during this update pass and gets its own first update only in a later frame.
  EXPECT_EQ(take(), (Journal{"a.exit", "a2.exit", "c.enter"})) << "FINISHED comes in its first update";
  EXPECT_EQ(state(), "C");
  // Neither the dropped GO nor the one sent from outside counts as worth a warning.
  EXPECT_TRUE(scene.log().lines().empty());
}

TEST_F(FsmRunningTest, AnEventFromAnUpdateHookThatAlsoFinishesWinsOverFinished) {
  struct Case {
    const char* transitions;  // of the state whose action sends GO and finishes in its first update
    const char* global;
    const char* expected;
  };
  // The probe sends GO before it calls finish() in the same update hook. In the first two rows GO
  // finds a transition, in the state or globally, and the finish of the state being left no longer
  // matters. In the last row neither event leads anywhere and the machine stays in S.
  const Case cases[] = {
      {R"({"GO": "Went", "FINISHED": "Done"})", "{}", "Went"},
      {R"({"FINISHED": "Done"})", R"({"GO": "Went"})", "Went"},
      {R"({"FINISHED": "Done"})", "{}", "Done"},  // GO leads nowhere: FINISHED follows in the same update
      {"{}", R"({"FINISHED": "Done"})", "Done"},
      {"{}", "{}", "S"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.transitions) + " " + c.global);
    load(std::string(R"("globalTransitions": )") + c.global + R"(, "states": {
        "S": {"actions": [{"type": "test.fsm.Probe", "tag": "s", "sendOnUpdate": "GO", "finishAfterUpdates": 1}],
              "transitions": )" + c.transitions + R"(},
        "Went": {"actions": [{"type": "test.fsm.Probe", "tag": "w"}]},
        "Done": {"actions": [{"type": "test.fsm.Probe", "tag": "d"}]}})");
    frame();
    EXPECT_EQ(state(), c.expected);
    // A FINISHED left over from S would surface here and move the machine from Went to Done, at
    // least where "FINISHED" is a global transition or Went had one.
    frame();
    EXPECT_EQ(state(), c.expected) << "the left state's FINISHED is never delivered later";
    take();
  }
}

TEST_F(FsmRunningTest, ReEnteringAStateExitsEveryEnteredActionInOrderAndRestartsIt) {
  load(R"("globalTransitions": {"AGAIN": "S"},
    "states": {"S": {"actions": [{"type": "test.fsm.Probe", "tag": "s1", "finishOnEnter": true},
                                 {"type": "test.fsm.Probe", "tag": "s2", "finishAfterUpdates": 2},
                                 {"type": "test.fsm.Probe", "tag": "s3", "finishOnEnter": true}],
                     "transitions": {"FINISHED": "T"}},
               "T": {"actions": [{"type": "test.fsm.Probe", "tag": "t"}]}})");
  frame();
  // Only s2 is unfinished, so it alone is updated; its count is now 1 of the 2 it needs.
  EXPECT_EQ(take(), (Journal{"s1.enter", "s2.enter", "s3.enter", "s2.update"}));
  machine().sendEvent("AGAIN");
  EXPECT_EQ(take(), (Journal{"s1.exit", "s2.exit", "s3.exit", "s1.enter", "s2.enter", "s3.enter"}))
      << "finished or not, every entered action gets its exit, in order";
  // Entering again reset the count to 0, so this frame brings it to 1 and the next to 2. Without
  // the reset the machine would already reach T here.
  frame();
  EXPECT_EQ(state(), "S") << "s2 counts its updates again from the new entry";
  frame();
  EXPECT_EQ(take(), (Journal{"s2.update", "s2.update", "s1.exit", "s2.exit", "s3.exit", "t.enter"}));
  EXPECT_EQ(state(), "T");
}

TEST_F(FsmRunningTest, OnlyEventsThatCouldLeadSomewhereAreReportedWhileLeaving) {
  Scene& scene = load(R"("states": {
      "A": {"actions": [{"type": "test.fsm.Probe", "tag": "a", "sendOnExit": "UNHEARD"}], "transitions": {"GO": "B"}},
      "B": {}})");
  // A's exit hook sends UNHEARD while GO is being carried out. Neither state has a transition of
  // that name, so losing it changes nothing and the log stays empty.
  frame();
  machine().sendEvent("GO");
  EXPECT_EQ(state(), "B");
  EXPECT_TRUE(scene.log().lines().empty()) << "an event no transition names is ignored silently, as ever";
}

TEST_F(FsmRunningTest, TheEmptyEventNameIsAnEventNoneIsNot) {
  Scene& scene = load(R"("states": {
      "Idle": {"transitions": {"": "Empty", "GO": "Send"}},
      "Send": {"actions": [{"type": "engine.fsm.SendEventAction", "event": null},
                           {"type": "engine.fsm.SendEventAction", "event": ""}],
               "transitions": {"FINISHED": "Idle"}},
      "Empty": {"actions": [{"type": "test.fsm.Probe", "tag": "empty"}], "transitions": {"BACK": "Idle"}}})");
  frame();
  machine().sendEvent("");
  EXPECT_EQ(state(), "Empty") << "\"\" is a name like any other";
  machine().sendEvent("BACK");
  // GO enters Send, whose null event sends nothing and whose "" finds no transition there. Both
  // actions finish on entry, so FINISHED leads back to Idle within this call. The "" isn't kept
  // for Idle, where it would lead to Empty.
  machine().sendEvent("GO");
  EXPECT_EQ(state(), "Idle") << "Send's empty name has no transition there; its none sends nothing; FINISHED";
  // Only the null event is reported, at actions/0; the action with "" passes the check.
  std::vector<LoadError> problems = runSceneChecks(scene, *loaded.source);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].path, "/objects/0/components/0/states/Send/actions/0");
  EXPECT_EQ(problems[0].message, "This action requires an event!");
}

}  // namespace
}  // namespace exhibit::testing_fsm
