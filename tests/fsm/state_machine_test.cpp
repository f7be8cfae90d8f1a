/*
 * Pins down the basic contract of a state machine: when states are entered and left, how events
 * and FINISHED choose a transition, and in what order the hooks run. A test loads a small machine,
 * runs a first frame to start it, then sends events or steps further frames and compares the state
 * and the journal. An event sent from outside is carried out before the call returns, while one
 * sent from inside a hook waits until that hook is done. The last test builds its machine through
 * the C++ interface instead of JSON.
 */
#include "fsm/fsm_fixture.h"

namespace exhibit::testing_fsm {
namespace {

using Journal = std::vector<std::string>;

struct StateMachineTest : FsmFixture {};

TEST_F(StateMachineTest, EntersItsStartStateInItsStartHook) {
  Scene& scene = load(R"("name": "Main", "start": "B",
    "states": {"A": {"actions": [{"type": "test.fsm.Probe", "tag": "a"}]},
               "B": {"actions": [{"type": "test.fsm.Probe", "tag": "b"}]}})");
  // Loading creates the machine but enters nothing; the start state is entered in the first frame.
  EXPECT_FALSE(machine().started());
  EXPECT_EQ(state(), "(none)");
  EXPECT_EQ(take(), Journal{});
  machine().sendEvent("ANY");  // before the start: ignored
  scene.frame(1.0f / 60);
  EXPECT_EQ(state(), "B");
  // The start pass and the update pass belong to the same frame, so the fresh state is updated at
  // once. "A" is listed first, but the explicit "start" takes precedence and A leaves no trace.
  EXPECT_EQ(take(), (Journal{"b.enter", "b.update"}));
}

TEST_F(StateMachineTest, SentEventsActAtOnce) {
  load(R"("states": {
      "Idle": {"actions": [{"type": "test.fsm.Probe", "tag": "idle"}], "transitions": {"GO": "Run"}},
      "Run":  {"actions": [{"type": "test.fsm.Probe", "tag": "run"}], "transitions": {"GO": "Run", "BACK": "Idle"}}})");
  frame();
  // Discards the entry and first update of Idle, so the checks below see only what the sends
  // cause.
  take();
  machine().sendEvent("GO");
  EXPECT_EQ(state(), "Run") << "the transition has happened when the send returns";
  EXPECT_EQ(take(), (Journal{"idle.exit", "run.enter"}));
  machine().sendEvent("GO");  // to the same state: leaves and enters again
  EXPECT_EQ(take(), (Journal{"run.exit", "run.enter"}));
  machine().sendEvent("NOTHING");  // no transition anywhere: ignored, silently
  // The empty name is sent like any other and finds no transition here.
  machine().sendEvent("");
  EXPECT_EQ(state(), "Run");
  EXPECT_EQ(take(), Journal{});
  EXPECT_TRUE(loaded.scene->log().lines().empty());
}

TEST_F(StateMachineTest, BroadcastReachesEveryRunningMachine) {
  loaded = loadObjects(R"([
    {"name": "A", "id": "a", "components": [{"type": "engine.StateMachine", "name": "first",
       "states": {"Idle": {"transitions": {"GO": "Done"}}, "Done": {}}}]},
    {"name": "B", "id": "b", "components": [{"type": "engine.StateMachine", "name": "second",
       "states": {"Idle": {"transitions": {"GO": "Done"}}, "Done": {}}}]},
    {"name": "C", "id": "c", "components": [{"type": "engine.StateMachine", "name": "off",
       "states": {"Idle": {"transitions": {"GO": "Done"}}, "Done": {}}}]},
    {"name": "D", "id": "d", "components": [{"type": "engine.StateMachine", "name": "other",
       "states": {"Idle": {"transitions": {"STAY": "Done"}}, "Done": {}}}]}])");
  ASSERT_TRUE(loaded.ok()) << formatErrors(loaded.errors);
  Scene& scene = *loaded.scene;
  frame();
  // Disabled after the first frame, so it has a state to keep; disabling the component is a
  // separate case from deactivating its object.
  machine("c").setEnabled(false);
  broadcastEvent(scene, "GO");
  EXPECT_EQ(state("a"), "Done");
  EXPECT_EQ(state("b"), "Done");
  EXPECT_EQ(state("c"), "Idle") << "a disabled machine keeps its state and ignores events";
  EXPECT_EQ(state("d"), "Idle");
  EXPECT_EQ(findMachine(scene, "second"), &machine("b"));
  // The search can start from a scene or from a single object; both return a pointer to the
  // component itself, or null if no machine of that name is found.
  EXPECT_EQ(findMachine(*scene.objectById("d"), "other"), &machine("d"));
  EXPECT_EQ(findMachine(scene, "missing"), nullptr);
  scene.objectById("b")->setActive(false);
  EXPECT_EQ(findMachine(scene, "second"), nullptr) << "searches see active objects only";
}

TEST_F(StateMachineTest, FinishedWhenEveryActionHasFinished) {
  load(R"("states": {
      "Instant": {"actions": [{"type": "test.fsm.Probe", "tag": "i", "finishOnEnter": true}],
                  "transitions": {"FINISHED": "Empty"}},
      "Empty":   {"transitions": {"FINISHED": "Slow"}},
      "Slow":    {"actions": [{"type": "test.fsm.Probe", "tag": "quick", "finishOnEnter": true},
                              {"type": "test.fsm.Probe", "tag": "slow", "finishAfterUpdates": 2}],
                  "transitions": {"FINISHED": "End"}},
      "End":     {"actions": [{"type": "test.fsm.Probe", "tag": "end", "finishOnEnter": true}]}})");
  // A single frame passes through three states: Instant finishes on entry, Empty has nothing to
  // wait for, and Slow is entered and updated once. Slow then has 1 of its 2 updates, so the
  // machine rests there.
  frame();
  EXPECT_EQ(take(), (Journal{"i.enter", "i.exit", "quick.enter", "slow.enter", "slow.update"}))
      << "a state without actions finishes on entry; finished actions get no updates";
  EXPECT_EQ(state(), "Slow");
  frame();
  // The second update finishes the last open action. The exits follow in list order, including
  // that of "quick", which finished long before.
  EXPECT_EQ(take(), (Journal{"slow.update", "quick.exit", "slow.exit", "end.enter"}));
  // End's only action finished on entry, so it gets no update and the journal stays empty.
  frame();
  EXPECT_EQ(state(), "End") << "FINISHED without a transition leaves the machine where it is";
  EXPECT_EQ(take(), Journal{});
}

TEST_F(StateMachineTest, AnEventFromAHookSkipsTheStatesRemainingHooks) {
  load(R"("states": {
      "A": {"actions": [{"type": "test.fsm.Probe", "tag": "a1"},
                        {"type": "test.fsm.Probe", "tag": "a2", "sendOnEnter": "GO"},
                        {"type": "test.fsm.Probe", "tag": "a3"}],
            "transitions": {"GO": "B"}},
      "B": {"actions": [{"type": "test.fsm.Probe", "tag": "b1", "sendOnUpdate": "NEXT"},
                        {"type": "test.fsm.Probe", "tag": "b2"}],
            "transitions": {"NEXT": "C"}},
      "C": {"actions": [{"type": "test.fsm.Probe", "tag": "c"}]}})");
  // GO is sent by a2, so a2 is already entered and gets an exit while a3 gets neither hook. B is
  // then entered completely before the update pass, where b1's NEXT leaves it ahead of b2's
  // update. C is entered too late for an update in this frame.
  frame();
  EXPECT_EQ(take(), (Journal{"a1.enter", "a2.enter", "a1.exit", "a2.exit", "b1.enter", "b2.enter", "b1.update",
                             "b1.exit", "b2.exit", "c.enter"}))
      << "a3 is never entered (nor exited); b2 gets no update in the frame B is left";
}

TEST_F(StateMachineTest, EventsLeftOverFromAHookAreHandledAfterTheNextEntry) {
  // All three events are sent from one enter hook and queue up in that order. IGNORED finds no
  // transition in A and is discarded, GO leads to B, and AGAIN is then tried against B, not
  // against A where it was sent. B's entry is completed first, which is why b2 is entered before
  // both get their exits.
  load(R"("states": {
      "A": {"actions": [{"type": "test.fsm.Probe", "tag": "a", "sendOnEnter": "IGNORED",
                         "alsoOnEnter": ["GO", "AGAIN"]}],
            "transitions": {"GO": "B"}},
      "B": {"actions": [{"type": "test.fsm.Probe", "tag": "b1"}, {"type": "test.fsm.Probe", "tag": "b2"}],
            "transitions": {"AGAIN": "C"}},
      "C": {}})");
  frame();
  EXPECT_EQ(take(), (Journal{"a.enter", "a.exit", "b1.enter", "b2.enter", "b1.exit", "b2.exit"}));
  EXPECT_EQ(state(), "C");
}

TEST_F(StateMachineTest, GlobalTransitionsApplyWhereTheStateHasNone) {
  load(R"("start": "A", "globalTransitions": {"RESET": "A", "JUMP": "C"},
    "states": {"A": {"transitions": {"GO": "B"}}, "B": {"transitions": {"JUMP": "B2"}}, "B2": {}, "C": {}})");
  frame();
  struct Step {
    const char* event;
    const char* expected;
  };
  // The machine keeps its state from step to step, so the order matters. The second step sends GO
  // in C, which has no such transition and no global one, and stays. JUMP is sent twice: from A it
  // takes the global way to C, from B the state's own way to B2.
  const Step steps[] = {{"JUMP", "C"}, {"GO", "C"}, {"RESET", "A"}, {"GO", "B"},
                        {"JUMP", "B2"} /* the state's own transition wins */, {"RESET", "A"}};
  for (const Step& s : steps) {
    machine().sendEvent(s.event);
    EXPECT_EQ(state(), s.expected) << "after " << s.event;
  }
}

TEST_F(StateMachineTest, EventsBetweenMachinesActAtOnceAndWaitForARunningHook) {
  loaded = loadObjects(R"([
    {"name": "A", "id": "a", "components": [{"type": "engine.StateMachine", "name": "a",
       "states": {"Idle": {"transitions": {"PING": "Pinged"}},
                  "Pinged": {"actions": [{"type": "engine.fsm.SendEventAction", "event": "PONG", "toMachine": "b"},
                                         {"type": "test.fsm.Probe", "tag": "after"}],
                             "transitions": {"BACK": "Back"}},
                  "Back": {"actions": [{"type": "test.fsm.Probe", "tag": "back"}]}}}]},
    {"name": "B", "id": "b", "components": [{"type": "engine.StateMachine", "name": "b",
       "states": {"Idle": {"transitions": {"PONG": "Ponged"}},
                  "Ponged": {"actions": [{"type": "engine.fsm.SendEventAction", "event": "BACK", "toMachine": "a"},
                                         {"type": "test.fsm.Probe", "tag": "ponged"}]}}}]}])");
  ASSERT_TRUE(loaded.ok()) << formatErrors(loaded.errors);
  frame();
  // SendEventAction writes nothing to the journal, so only the probes after it show up. "after"
  // would appear if A went on entering actions with BACK already waiting.
  machine("a").sendEvent("PING");
  // B acts inside A's enter hook; B's BACK waits for that hook to return, then
  // leaves A's state before its second action is entered.
  EXPECT_EQ(take(), (Journal{"ponged.enter", "back.enter"}));
  EXPECT_EQ(state("a"), "Back");
  EXPECT_EQ(state("b"), "Ponged");
}

TEST_F(StateMachineTest, AnEventLoopStopsWithAnError) {
  // The loop closes without a frame passing: A's enter hook sends GO, and B has no actions, so its
  // FINISHED comes on entry and leads back to A.
  Scene& scene = load(R"("states": {
      "A": {"actions": [{"type": "test.fsm.Probe", "tag": "a", "sendOnEnter": "GO"}], "transitions": {"GO": "B"}},
      "B": {"transitions": {"FINISHED": "A"}}})");
  // Each round of two transitions notes one enter and one exit of A, so this is ample room; it
  // just saves regrowing the vector while the loop spins.
  journal.reserve(4 * StateMachine::kMaxTransitions);
  frame();
  ASSERT_FALSE(scene.log().lines().empty());
  EXPECT_EQ(scene.log().lines().back().level, LogLevel::Error);
  EXPECT_NE(scene.log().lines().back().text.find("transitions without a frame"), std::string::npos)
      << scene.log().lines().back().text;
  // No state is expected here, since it depends on where the loop was cut. The calls only have to
  // return.
  frame();  // and the machine still runs afterwards
  machine().sendEvent("GO");
}

TEST_F(StateMachineTest, AnEventSentWhileLeavingIsIgnoredWithAWarning) {
  Scene& scene = load(R"("states": {
      "A": {"actions": [{"type": "test.fsm.Probe", "tag": "a", "sendOnExit": "BACK"}], "transitions": {"GO": "B"}},
      "B": {"transitions": {"BACK": "A"}}})");
  // A's exit hook sends BACK while GO is already under way. B has a transition for BACK, so an
  // event kept for later would return the machine to A. Staying in B with one warning shows that
  // it was dropped, and that the loss is reported because the event could have led somewhere.
  frame();
  machine().sendEvent("GO");
  EXPECT_EQ(state(), "B");
  ASSERT_EQ(scene.log().lines().size(), 1u);
  EXPECT_EQ(scene.log().lines()[0].level, LogLevel::Warning);
}

TEST_F(StateMachineTest, VariablesAreSharedBetweenActions) {
  Scene& scene = load(R"("variables": {"count": {"type": "int", "value": 5}, "label": {"type": "string", "value": "hi"}},
    "states": {"Count": {"actions": [
        {"type": "engine.fsm.AddIntAction", "intVariable": {"var": "count"}, "add": 2},
        {"type": "engine.fsm.AddIntAction", "intVariable": {"var": "count"}, "add": {"var": "count"}},
        {"type": "engine.fsm.LogAction", "text": {"var": "label"}}]}})");
  frame();
  // Bindings are read when the action runs: the first makes 5 into 7, the second adds the current
  // 7 to itself for 14. An "add" fixed at load time would give 7 + 5 = 12.
  EXPECT_EQ(machine().variablesJson()["count"], 14) << "(5 + 2) doubled by the second action";
  ASSERT_EQ(scene.log().lines().size(), 1u);
  EXPECT_EQ(scene.log().lines()[0].text, "hi");
}

TEST_F(StateMachineTest, BuiltFromCode) {
  Scene scene;
  GameObject* o = scene.createObject("o");
  auto* m = o->addComponent<StateMachine>();
  int a = m->addState("A");
  int b = m->addState("B");
  // The returned reference allows the new action to be set up in place. No start state is named,
  // so the machine begins in A, the first one added.
  m->addAction<ProbeAction>(a).tag = "a";
  m->addTransition(a, "FINISHED", b);
  // If this counted, the action would be finished before its entry and the expected "a.update"
  // would be absent.
  m->actions(a)[0]->finish();  // not entered yet: changes nothing
  auto& p = static_cast<ProbeAction&>(*m->actions(a)[0]);
  p.finishAfterUpdates = 1;
  scene.frame(1.0f / 60);
  EXPECT_EQ(*m->activeStateName(), "B");
  // One update reaches finishAfterUpdates, FINISHED follows, and B is active by the end of the
  // first frame. B has no actions and so leaves no entry.
  EXPECT_EQ(take(), (Journal{"a.enter", "a.update", "a.exit"}));
}

}  // namespace
}  // namespace exhibit::testing_fsm
