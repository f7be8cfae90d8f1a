/*
 * Tests how an action's fields are bound: to nothing, to a literal of their own, or to a variable
 * of the state machine. Most tests load a machine with one action and chosen fields, then reach
 * the same values from several sides: the action, the machine's variables as JSON, and text paths.
 * A write through a bound variable must show on the other sides, while a literal stays with its
 * field. Two tests also drop the scene while static bindings still exist.
 */
#include "engine/audio/audio_clip.h"
#include "player/tools/path_access.h"
#include "fsm/fsm_fixture.h"

namespace exhibit::testing_fsm {
namespace {

struct FsmBindingTest : FsmFixture {
  std::string why;
  bool readPath(const std::string& text, Json& out) {
    ValuePath path;
    // The && keeps a path that did not parse from being used. loaded.scene is dereferenced, so a
    // scene must be loaded first, even to reach static fields.
    return parseValuePath(text, path, why) && readValuePath(*loaded.scene, path, out, why);
  }
  bool writePath(const std::string& text, const Json& value) {
    ValuePath path;
    return parseValuePath(text, path, why) && writeValuePath(*loaded.scene, path, value, why);
  }
  // One Values action with `fields`, in a machine with a variable of each type.
  ValuesAction& values(const std::string& fields) {
    // fields is pasted in after the action's type, so it must be a list of members such as "f":
    // null. fNone has no value and starts as none, while out starts as a real 0. Fields and
    // variables share some names but are not linked: a field follows a variable only through
    // {"var": ...}.
    load(R"("variables": {
        "f": {"type": "float", "value": 2.5}, "fNone": {"type": "float"}, "out": {"type": "float", "value": 0},
        "i": {"type": "int", "value": 3}, "b": {"type": "bool", "value": true}, "s": {"type": "string", "value": "x"},
        "v": {"type": "vector3", "value": [1, 2, 3]}, "clip": {"type": "object", "value": "@yes"},
        "here": {"type": "sceneObject", "value": "#m"},
        "mode": {"type": "enum", "enumType": "DirectorWrapMode", "value": "Loop"}},
      "states": {"S": {"actions": [{"type": "test.fsm.Values", )" + fields + "}]}}",
         R"({"audio": {"yes": {"length": 0.4}}})");
    // The cast holds because the one action above has the type test.fsm.Values. The reference
    // points into the loaded machine, so it must not be used after another load or a reset of
    // loaded.
    return static_cast<ValuesAction&>(*machine().actions(0)[0]);
  }
};

TEST_F(FsmBindingTest, NoneLiteralAndVariableAreDistinct) {
  ValuesAction& a = values(R"("f": null, "i": 0, "b": {"var": "b"})");
  EXPECT_TRUE(a.f.isNone());
  EXPECT_FALSE(a.f.hasValue());
  EXPECT_EQ(a.f.value(), 0.0f);
  a.f.set(9.0f);
  EXPECT_EQ(a.f.value(), 0.0f) << "a write to none does nothing";

  EXPECT_FALSE(a.i.isNone()) << "a zero literal is not none";
  EXPECT_EQ(a.i.mode(), FsmBinding::Mode::Literal);
  a.i.set(7);
  EXPECT_EQ(a.i.value(), 7);
  EXPECT_EQ(machine().variablesJson()["i"], 3) << "a literal write changes only the action's own value";

  EXPECT_TRUE(a.b.usesVariable());
  EXPECT_TRUE(a.b.value());
  a.b.set(false);
  EXPECT_EQ(machine().variablesJson()["b"], false) << "a write through a variable binding changes the machine";
}

TEST_F(FsmBindingTest, WritesThroughAVariableAreSeenByOtherActions) {
  load(R"("variables": {"f": {"type": "float", "value": 1.5}, "out": {"type": "float"}},
    "states": {"S": {"actions": [
      {"type": "test.fsm.Values", "f": {"var": "f"}, "fOut": {"var": "out"}},
      {"type": "test.fsm.Values", "f": {"var": "out"}, "fOut": 8},
      {"type": "test.fsm.Values", "f": {"var": "f"}, "fOut": null}]}})");
  EXPECT_EQ(machine().variablesJson()["out"], nullptr) << "a variable without a value starts as none";
  // One frame runs the actions in order. The first copies f, 1.5, into out; the second reads out
  // and overwrites its literal 8 with 1.5; the third writes to none, which drops the value. If the
  // second ran before the first, it would find out still without a value.
  frame();
  EXPECT_EQ(machine().variablesJson()["out"], 1.5);
  auto& second = static_cast<ValuesAction&>(*machine().actions(0)[1]);
  EXPECT_EQ(second.fOut.value(), 1.5f);
  EXPECT_EQ(machine().variablesJson()["f"], 1.5);
}

TEST_F(FsmBindingTest, EveryKindReadsBackAsItWasWritten) {
  struct Case {
    const char* field;
    const char* json;
  };
  const Case cases[] = {
      {"f", "1.25"}, {"f", R"({"var":"f"})"}, {"f", "null"}, {"f", R"("inf")"},
      {"i", "-4"}, {"i", R"({"var":"i"})"},
      {"b", "false"}, {"b", R"({"var":"b"})"},
      {"s", R"("")"}, {"s", "null"}, {"s", R"({"var":"s"})"},
      {"v", "[1.0,0.0,-2.0]"}, {"v", R"({"var":"v"})"},
      {"o", R"("@yes")"}, {"o", R"("#m")"}, {"o", R"({"var":"clip"})"},
      {"go", R"("#m")"}, {"go", R"({"var":"here"})"}, {"go", "null"},
      {"e", R"("Playing")"}, {"e", R"({"var":"mode"})"},
      {"who", R"("owner")"}, {"who", R"("#m")"}, {"who", "null"}, {"who", R"({"var":"here"})"},
      {"ev", R"("")"}, {"ev", "null"}, {"ev", R"("GO")"},
      {"many", R"(["owner",null,"#m"])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + ": " + c.json);
    values("\"" + std::string(c.field) + "\": " + c.json);
    Json read;
    EXPECT_TRUE(readPath("#m:engine.StateMachine.states.S.actions[0]." + std::string(c.field), read));
    // The read gives back the binding, not what it stands for: {"var":"f"} does not become 2.5,
    // nor "owner" "#m". An empty string and null must stay apart as well.
    EXPECT_EQ(read, Json::parse(c.json));
  }
}

TEST_F(FsmBindingTest, VariablesReadAndWriteByPath) {
  values(R"("f": 0)");
  struct Case {
    const char* name;
    const char* initial;
    const char* written;
  };
  // The rows share one load, but each has a variable of its own. For mode, "None" is a member of
  // the wrap enumeration; having no value is null, as in the rows for i and here.
  const Case cases[] = {
      {"f", "2.5", "-1.5"},        {"fNone", "null", "4.0"},  {"i", "3", "null"},
      {"b", "true", "false"},      {"s", R"("x")", R"("")"},  {"v", "[1.0,2.0,3.0]", "[0.0,0.5,0.0]"},
      {"clip", R"("@yes")", R"("#m")"}, {"here", R"("#m")", "null"}, {"mode", R"("Loop")", R"("None")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = "#m:engine.StateMachine.variables." + std::string(c.name);
    Json read;
    ASSERT_TRUE(readPath(path, read));
    EXPECT_EQ(read, Json::parse(c.initial));
    ASSERT_TRUE(writePath(path, Json::parse(c.written)));
    ASSERT_TRUE(readPath(path, read));
    EXPECT_EQ(read, Json::parse(c.written));
  }
  EXPECT_FALSE(writePath("#m:engine.StateMachine.variables.i", "three"));
  EXPECT_FALSE(writePath("#m:engine.StateMachine.variables.mode", "Sometimes"));
  EXPECT_FALSE(writePath("#m:engine.StateMachine.variables.nope", 1));
  EXPECT_NE(why.find("no variable 'nope'"), std::string::npos) << why;
  EXPECT_FALSE(writePath("#m:engine.StateMachine.start", "S")) << "the structure is fixed once loaded";
}

TEST_F(FsmBindingTest, EnumValuesKnowTheirEnumeration) {
  ValuesAction& a = values(R"("e": {"var": "mode"})");
  EXPECT_EQ(a.e.as<DirectorWrapMode>(), DirectorWrapMode::Loop);
  EXPECT_EQ(a.e.as<PlayState>(), std::nullopt) << "a wrap mode is not a play state";
  // set() takes a value of another enumeration than the variable was declared with, while a write
  // by path refuses one, as the wrap check in the next test shows.
  a.e.set(FsmEnumValue::of(PlayState::Delayed));
  EXPECT_EQ(machine().variablesJson()["mode"], "Delayed") << "the value carries its enumeration";
  FsmEnum literal = FsmEnum::noneOf<DirectorUpdateMode>();
  EXPECT_TRUE(literal.isNone());
  EXPECT_EQ(literal.as<DirectorUpdateMode>(), std::nullopt);
}

TEST_F(FsmBindingTest, EnumVariablesOfTheDirectorsEnumerations) {
  load(R"("variables": {
      "wrap": {"type": "enum", "enumType": "DirectorWrapMode", "value": "Hold"},
      "update": {"type": "enum", "enumType": "DirectorUpdateMode", "value": "GameTime"},
      "play": {"type": "enum", "enumType": "PlayState", "value": 1},
      "unset": {"type": "enum", "enumType": "PlayState"}},
    "states": {"S": {"actions": [{"type": "test.fsm.Values", "e": {"var": "play"}}]}})");
  struct Case {
    const char* name;
    const char* initial;
    Json written;  // a member name or its number
    const char* reads;
  };
  // Order matters: each row starts from what the row before it wrote to the same variable. wrap
  // goes from Hold to Loop, then the number 2 makes it None.
  const Case cases[] = {
      {"wrap", "Hold", "Loop", "Loop"},       {"wrap", "Loop", 2, "None"},
      {"update", "GameTime", 0, "DSPClock"},  {"update", "DSPClock", "UnscaledGameTime", "UnscaledGameTime"},
      {"update", "UnscaledGameTime", 3, "Manual"},
      {"play", "Playing", "Delayed", "Delayed"}, {"play", "Delayed", 0, "Paused"},
      {"unset", nullptr, "Playing", "Playing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " := " + c.written.dump());
    std::string path = "#m:engine.StateMachine.variables." + std::string(c.name);
    Json read;
    ASSERT_TRUE(readPath(path, read)) << why;
    // A null initial means no value yet. It needs its own branch, as building a string from a null
    // char pointer is undefined.
    EXPECT_EQ(read, c.initial ? Json(c.initial) : Json(nullptr));
    ASSERT_TRUE(writePath(path, c.written)) << why;
    ASSERT_TRUE(readPath(path, read)) << why;
    EXPECT_EQ(read, c.reads);
  }
  // The number 3 is Manual for update but lies outside PlayState. The refused write leaves play at
  // Paused, from its last row, as the action shows below.
  EXPECT_FALSE(writePath("#m:engine.StateMachine.variables.play", 3)) << "PlayState has no member 3";
  EXPECT_FALSE(writePath("#m:engine.StateMachine.variables.wrap", "Manual")) << "a member of another enumeration";
  auto& a = static_cast<ValuesAction&>(*machine().actions(0)[0]);
  EXPECT_EQ(a.e.as<PlayState>(), PlayState::Paused) << "the action sees what the path wrote";
  EXPECT_EQ(a.e.as<DirectorWrapMode>(), std::nullopt);
}

TEST_F(FsmBindingTest, ObjectsAndOwners) {
  ValuesAction& a = values(R"("o": {"var": "clip"}, "who": "owner", "go": {"var": "here"})");
  ASSERT_NE(a.o.as<AudioClip>(), nullptr);
  EXPECT_EQ(a.o.as<AudioClip>()->name, "yes");
  EXPECT_EQ(a.o.as<GameObject>(), nullptr);
  GameObject* m = loaded.scene->objectById("m");
  EXPECT_EQ(a.resolve(a.who), m);
  EXPECT_EQ(a.go.object(), m);
  EXPECT_EQ(a.resolve(FsmOwnerDefault()), nullptr);
  a.go.setNone();
  EXPECT_EQ(machine().variablesJson()["here"], nullptr);
}

TEST_F(FsmBindingTest, AStaticCopyOfABindingOutlivesItsMachine) {
  static FsmFloat kept;
  ValuesAction& a = values(R"("f": {"var": "f"})");
  // The copy stays bound to the machine's variable without keeping it alive: once loaded is reset,
  // variable() is null and value() falls back to 0.
  kept = a.f;
  EXPECT_EQ(kept.value(), 2.5f);
  loaded = {};
  EXPECT_EQ(kept.variable(), nullptr);
  EXPECT_EQ(kept.value(), 0.0f);
  kept.set(1.0f);  // nothing to write to; no harm
  kept = FsmFloat(3.0f);
  EXPECT_EQ(kept.value(), 3.0f);
}

TEST_F(FsmBindingTest, SharedBindingsTakeLiteralsAndNoneByPath) {
  values(R"("f": 0)");
  Json read;
  // A path that starts with a type name reaches a static field, with no object or machine in
  // between.
  ASSERT_TRUE(writePath("test.fsm.Values.sharedFlag", true)) << why;
  ASSERT_TRUE(readPath("test.fsm.Values.sharedFlag", read)) << why;
  EXPECT_EQ(read, true);
  EXPECT_TRUE(ValuesAction::sharedFlag.value());
  EXPECT_FALSE(writePath("test.fsm.Values.sharedFlag", Json{{"var", "b"}})) << "no machine to name a variable of";
  ASSERT_TRUE(writePath("test.fsm.Values.sharedObject", "#m")) << why;
  ASSERT_TRUE(readPath("test.fsm.Values.sharedObject", read)) << why;
  EXPECT_EQ(read, "#m");
  EXPECT_EQ(ValuesAction::sharedObject.object(), loaded.scene->objectById("m"));
  ASSERT_TRUE(writePath("test.fsm.Values.sharedFlag", nullptr)) << why;
  EXPECT_TRUE(ValuesAction::sharedFlag.isNone());
  loaded = {};
  EXPECT_EQ(ValuesAction::sharedObject.object(), nullptr) << "the object went with its scene";
  // Static fields outlast the test, so neither keeps a value for the next one: the flag was set to
  // none above, and this empties the object binding.
  ValuesAction::sharedObject.clear();
}

}  // namespace
}  // namespace exhibit::testing_fsm
