/*
 * Checks that mistakes in a state machine's description are reported at the exact place where they
 * were written. Two stages are covered: malformed JSON fields must make the load fail, while a
 * complaint from an action's own errorCheck leaves the scene loadable and appears only when
 * runSceneChecks is run on it. Both give LoadErrors with a path into the document and a line, so
 * the tests compare paths from the scene root and look for the telling part of the message.
 */
#include "engine/data/scene_checks.h"
#include "fsm/fsm_fixture.h"

namespace exhibit::testing_fsm {
namespace {

struct FsmLoadErrorTest : FsmFixture {};

TEST_F(FsmLoadErrorTest, EachProblemNamesItsPlace) {
  struct Case {
    const char* machine;  // fields of the engine.StateMachine entry
    const char* path;     // below the component's entry
    const char* message;  // part of the message
  };
  // Each row holds a single mistake, so the loop can demand exactly one error. The path is
  // relative to the component: "/states/A/actions/0/tme" is matched as
  // "/objects/0/components/0/states/A/actions/0/tme". A path ends at the offending key if there is
  // one, and at the enclosing entry if something is absent, as with an action or a variable that
  // has no "type".
  const Case cases[] = {
      {R"("states": {"A": {"actions": {}}})", "/states/A/actions", "expected an array of actions"},
      {R"("states": {"A": []})", "/states/A", "expected a state"},
      {R"("states": {"A": {"action": []}})", "/states/A/action", "did you mean 'actions'?"},
      {R"("states": {"A": {"actions": [{"type": "engine.fsm.LogActon"}]}})", "/states/A/actions/0/type",
       "did you mean 'engine.fsm.LogAction'?"},
      {R"("states": {"A": {"actions": [{"type": "engine.StateMachine"}]}})", "/states/A/actions/0/type",
       "is a component, not a state action"},
      {R"("states": {"A": {"actions": [{"text": "hi"}]}})", "/states/A/actions/0", "needs a \"type\""},
      {R"("states": {"A": {"actions": [{"type": "engine.fsm.WaitAction", "tme": 1}]}})", "/states/A/actions/0/tme",
       "unknown field 'tme' of 'engine.fsm.WaitAction'; did you mean 'time'?"},
      {R"("states": {"A": {"actions": [{"type": "engine.fsm.WaitAction", "time": "soon"}]}})",
       "/states/A/actions/0/time", "expected a number"},
      {R"("states": {"A": {"transitions": {"GO": "Bee"}}, "B": {}})", "/states/A/transitions/GO",
       "no state 'Bee'"},
      {R"("states": {"A": {"transitions": {"GO": 1}}})", "/states/A/transitions/GO", "expected the name of a state"},
      {R"("states": {"A": {}}, "globalTransitions": {"GO": "Z"})", "/globalTransitions/GO", "no state 'Z'"},
      {R"("states": {"Idle": {}}, "start": "Idel")", "/start", "did you mean 'Idle'?"},
      {R"("variables": {"n": {"type": "flaot"}})", "/variables/n/type", "did you mean 'float'?"},
      {R"("variables": {"n": {"type": "int", "value": 1.5}})", "/variables/n/value", "expected a whole number"},
      {R"("variables": {"n": {"type": "int", "vale": 1}})", "/variables/n/vale", "did you mean 'value'?"},
      {R"("variables": {"n": {"value": 1}})", "/variables/n", "needs a \"type\""},
      {R"("variables": {"m": {"type": "enum", "value": "Loop"}})", "/variables/m", "needs an \"enumType\""},
      {R"("variables": {"m": {"type": "enum", "enumType": "WrapMode"}})", "/variables/m/enumType",
       "unknown enumType 'WrapMode'"},
      {R"("variables": {"m": {"type": "enum", "enumType": "PlayState", "value": "Stopped"}})", "/variables/m/value",
       "not a member of PlayState"},
      {R"("variables": {"o": {"type": "sceneObject", "value": "#nobody"}})", "/variables/o/value",
       "no object has the id 'nobody'"},
      {R"("variables": {"o": {"type": "object", "value": "@nothing"}})", "/variables/o/value", "no asset 'nothing'"},
      // States come before variables here: references still resolve against them.
      {R"("states": {"A": {"actions": [{"type": "engine.fsm.SetIntAction", "intVariable": {"var": "f"}}]}},
          "variables": {"f": {"type": "float"}})",
       "/states/A/actions/0/intVariable", "the variable 'f' is a float variable; this field takes an int variable"},
      {R"("variables": {"count": {"type": "int"}},
          "states": {"A": {"actions": [{"type": "engine.fsm.SetIntAction", "intVariable": {"var": "cont"}}]}})",
       "/states/A/actions/0/intVariable", "no variable 'cont'; did you mean 'count'?"},
      {R"("states": {"A": {"actions": [{"type": "engine.fsm.SetIntAction", "intVariable": {"variable": "x"}}]}})",
       "/states/A/actions/0/intVariable", "a variable reference {\"var\": \"name\"}"},
      {R"("states": {"A": {"actions": [{"type": "engine.fsm.SendEventAction", "event": 3}]}})",
       "/states/A/actions/0/event", "expected an event name"},
      {R"("states": {"A": {"actions": [{"type": "test.fsm.Values", "who": "self"}]}})", "/states/A/actions/0/who",
       "expected \"owner\""},
      {R"("states": {"A": {"actions": [{"type": "test.fsm.Values", "e": "Sideways"}]}})", "/states/A/actions/0/e",
       "not a member of PlayState"},
  };
  for (const Case& c : cases) {
    // Prints the failing row's fragment, since every row fails at the same source lines.
    SCOPED_TRACE(c.machine);
    LoadResult r = loadObjects(R"([{"name": "M", "id": "m", "components": [{"type": "engine.StateMachine", )" +
                               std::string(c.machine) + "}]}]");
    EXPECT_FALSE(r.ok());
    // Fatal, because the lines below index errors[0]. It also rules out follow-up errors: an
    // unknown action type, for instance, may not bring a second complaint about the same action.
    ASSERT_EQ(r.errors.size(), 1u) << formatErrors(r.errors);
    EXPECT_EQ(r.errors[0].path, "/objects/0/components/0" + std::string(c.path));
    // Only a part of the text is compared, so the wording around it can change without touching
    // the table.
    EXPECT_NE(r.errors[0].message.find(c.message), std::string::npos) << r.errors[0].message;
    // The exact line is left open; a positive number shows that the path was traced back to the
    // source text.
    EXPECT_GT(r.errors[0].line, 0);
  }
}

TEST_F(FsmLoadErrorTest, ActionErrorChecksAreSceneChecks) {
  // The first probe leaves `problem` empty, which counts as nothing to report. Only the second is
  // listed, and the index 1 in its path shows that silent actions are still counted. `load` itself
  // expects a scene without load errors, so the complaint can't come from there.
  load(R"("states": {"Say": {"actions": [
      {"type": "test.fsm.Probe"},
      {"type": "test.fsm.Probe", "problem": "This action requires an event!"}]}})");
  // Takes the load's source as well as the scene; the problems carry paths and lines of that text.
  std::vector<LoadError> problems = runSceneChecks(*loaded.scene, *loaded.source);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].message, "This action requires an event!");
  EXPECT_EQ(problems[0].path, "/objects/0/components/0/states/Say/actions/1");
  EXPECT_GT(problems[0].line, 0);
}

}  // namespace
}  // namespace exhibit::testing_fsm
