/*
 * Checks the scene loader from JSON text to a live scene, for scenes that load and for scenes that
 * must not. A fixture makes a small module folder, and most tests hand a scene as text to its
 * load(); one goes through loadScene() and real files instead. The table of bad scenes marks with
 * a '$' where the error must point, and message, line and column are compared with it. Accepted
 * scenes are read back through their objects, and a static journal in the probe records the hooks
 * as they run. That journal must be set before a load and reset after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/data/json_document.h"
#include "load_fixture.h"

namespace exhibit {
namespace {

namespace fs = std::filesystem;
using namespace testing_data;

// Gives a test a module folder with one text file in it, lang/en.txt, which the clip cases point
// at. The stream is closed at the end of its statement, so the text is written out before a scene
// reads it.
struct LoaderTest : testing::Test {
  void SetUp() override {
    registerProbes();
    // A folder of its own per test and process: CTest runs tests in parallel,
    // and other checkouts on the same machine run the same tests.
    folder = fs::temp_directory_path() / ("exhibit-load-" + std::to_string(::getpid())) /
             testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(folder / "lang");
    std::ofstream(folder / "lang" / "en.txt") << "hello";
  }
  void TearDown() override { fs::remove_all(folder); }
  LoadResult load(const std::string& text, const LoadOptions& options = {}) { return loadText(text, options, folder); }
  fs::path folder;
};

// A scene with two objects: "a" (with a probe) and "plain" (no probe), for
// snippets that only need one component or one setting.
std::string withProbe(const std::string& probeFields, const std::string& extraTop = "") {
  return "{\"objects\": [\n"
         "{\"name\": \"A\", \"id\": \"a\", \"components\": [{\"type\": \"test.LoadProbe\",\n" +
         probeFields +
         "}]},\n"
         "{\"name\": \"Plain\", \"id\": \"plain\"}\n"
         "]" +
         extraTop + "}";
}

// One scene to be refused, with a single '$' at the place the error must name. The fragment need
// only occur somewhere in the message.
struct BadCase {
  const char* name;
  std::string scene;  // '$' marks the expected position
  const char* fragment;
};

TEST_F(LoaderTest, ErrorsNameThePlaceAndWhatWasExpected) {
  const std::vector<BadCase> cases = {
      {"syntax", "{\"objects\": [\n  {\"name\": \"A\"$,]\n}", "a trailing comma"},
      {"unknown type", "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": $\"test.LoadProb\"}]}]}",
       "unknown component type 'test.LoadProb'; did you mean 'test.LoadProbe'?"},
      {"abstract type", "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": $\"engine.Component\"}]}]}",
       "cannot be created from scene data"},
      {"transform", "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": $\"engine.Transform\"}]}]}",
       "every object has its transform"},
      {"unknown field", withProbe("  $\"spede\": 1"), "unknown field 'spede' of 'test.LoadProbe'; did you mean 'speed'?"},
      {"not loadable", withProbe("  $\"doubled\": 1"), "cannot be set from scene data"},
      {"wrong kind", withProbe("  \"speed\": $\"fast\""), "expected a number, found a text"},
      {"int", withProbe("  \"count\": $1.5"), "expected a whole number"},
      {"vector", withProbe("  \"offset\": $[1, 2]"), "expected an array of 3 numbers"},
      {"enum", withProbe("  \"mood\": $\"Bussy\""), "unknown member 'Bussy'; did you mean 'Busy'?"},
      {"dangling id", withProbe("  \"other\": $\"#nobdy\""), "no object has the id 'nobdy'"},
      {"not a ref", withProbe("  \"other\": $\"a\""), "expected \"#id\""},
      {"component missing", withProbe("  \"peer\": $\"#plain\""), "has no test.LoadProbe component"},
      {"array element", withProbe("  \"numbers\": [1, $true]"), "expected a whole number, found a bool"},
      {"record field", withProbe("  \"record\": {$\"cnt\": 1}"), "unknown field 'cnt'; did you mean 'count'?"},
      {"event op", withProbe("  \"onHit\": [{\"target\": \"#a\", \"call\": $\"Hti\"}]"), "has an operation 'Hti'"},
      {"asset missing", withProbe("  \"clip\": $\"@Mising\"", ", \"assets\": {\"probeClips\": {\"Missing\": {}}}"),
       "no asset 'Mising' in 'probeClips'; did you mean '@Missing'?"},
      {"duplicate id", "{\"objects\": [{\"name\": \"A\", \"id\": \"a\"},\n {\"name\": \"B\", \"id\": $\"a\"}]}",
       "duplicate id 'a' (first given at line 1, column 34)"},
      {"bad id", "{\"objects\": [{\"name\": \"A\", \"id\": $\"a.b\"}]}", "expected an id"},
      {"duplicate key", "{\"objects\": [{\"name\": \"A\", $\"name\": \"B\"}]}", "written twice"},
      {"missing name", "{\"objects\": [ ${\"id\": \"x\"}]}", "an object needs a \"name\""},
      {"object key", "{\"objects\": [{\"name\": \"A\", $\"positon\": [0, 0, 0]}]}", "did you mean 'position'?"},
      {"layer", "{\"objects\": [{\"name\": \"A\", \"layer\": $40}]}", "expected a layer number from 0 to 31"},
      {"top key", "{$\"object\": []}", "unknown key 'object'; did you mean 'objects'?"},
      {"format", "{\"format\": $\"exhibit-scene/2\"}", "expected \"exhibit-scene/1\""},
      {"setting", "{\"settings\": {$\"seeds\": 2}}", "unknown setting 'seeds'; did you mean 'seed'?"},
      {"learning block", "{\"settings\": {\"learning\": $[]}}", "expected an object"},
      {"learning key", "{\"settings\": {\"learning\": {$\"mastery\": 1}}}", "did you mean 'masteryScore'?"},
      {"mastery score", "{\"settings\": {\"learning\": {\"masteryScore\": $1.5}}}", "expected a number from 0 to 1"},
      {"quiz names", "{\"settings\": {\"learning\": {\"quizzes\": $[\"locate\", 3]}}}", "expected an array of quiz names"},
      {"platform", "{\"settings\": {\"platform\": $\"Andriod\"}}", "unknown platform 'Andriod'; did you mean 'Android'?"},
      {"screen", "{\"settings\": {\"screen\": $[1280]}}", "expected [width, height]"},
      {"asset table", "{\"assets\": {$\"probeClip\": {}}}", "unknown asset table 'probeClip'; did you mean 'probeClips'?"},
      {"outside", "{\"assets\": {\"probeClips\": {\"x\": {\"file\": $\"../exhibit-outside.txt\"}}}}", "leaves the module folder"},
      {"absolute", "{\"assets\": {\"probeClips\": {\"x\": {\"file\": $\"/etc/hostname\"}}}}", "is absolute"},
      {"missing file", "{\"assets\": {\"probeClips\": {\"x\": {\"file\": $\"lang/fr.txt\"}}}}", "missing file 'lang/fr.txt'"},
      {"asset field", "{\"assets\": {\"probeClips\": {\"x\": {\"length\": $\"long\"}}}}", "expected a number"},
      {"late reference", "{\"assets\": {\"probeClips\": {\"x\": {\"target\": $\"#ghost\"}}}}", "no object has the id 'ghost'"},
  };
  // mark() takes the '$' out before loading, so the loader sees the plain text. The first error is
  // the one compared, and a case without errors ends the test at the ASSERT, because front() needs
  // an element.
  for (const BadCase& c : cases) {
    Marked m = mark(c.scene);
    LoadResult r = load(m.text);
    EXPECT_FALSE(r.ok()) << c.name;
    ASSERT_FALSE(r.errors.empty()) << c.name;
    const LoadError& e = r.errors.front();
    EXPECT_NE(e.message.find(c.fragment), std::string::npos) << c.name << ": " << e.text();
    EXPECT_EQ(e.line, m.line) << c.name << ": " << e.text();
    EXPECT_EQ(e.column, m.column) << c.name << ": " << e.text();
    // A match tried at position 0 alone means that the text starts with file, line and column.
    EXPECT_EQ(e.text().rfind(e.file + ":" + std::to_string(e.line) + ":" + std::to_string(e.column) + ": ", 0), 0u);
  }
}

TEST_F(LoaderTest, EveryFieldKindLoads) {
  std::vector<std::string> journal;
  // Hooks run inside the load, so the probes need the journal before it. It is a static pointer to
  // a local vector, hence the reset before the first ASSERT that could leave the test.
  LoadProbe::journal = &journal;
  // The clip's target and the fields of A name "b" before that object appears in the file, so ids
  // have to be resolved after the objects are known. Both spellings of the enum are used: "Busy"
  // on A and its number 3 on B.
  LoadResult r = load(R"({
    "format": "exhibit-scene/1",
    "_comment": "keys starting with an underscore are ignored anywhere",
    "settings": {"screen": [800, 600], "platform": "WebGLPlayer", "seed": 4, "_why": "test"},
    "assets": {"probeClips": {"Intro": {"length": 2.5, "file": "lang/en.txt", "target": "#b"}},
               "_later": {}},
    "objects": [
      {"name": "A", "id": "a", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
       "components": [{"type": "test.LoadProbe", "_note": "x", "flag": true, "count": 3, "speed": 1.5,
                       "label": "hi", "note": null, "offset": [1, 2, 3], "color": [0, 0.5, 1, 1],
                       "mood": "Busy", "mask": 5, "other": "#b", "pivot": "#b", "peer": "#b",
                       "clip": "@Intro", "numbers": [1, 2], "group": ["#a", "#b"], "weights": {"x": 0.5},
                       "record": {"count": 2, "label": "r", "_c": 0},
                       "onHit": [{"target": "#b", "call": "Hit", "arg": 2}]}],
       "children": [{"name": "Child", "id": "c", "active": false,
                     "components": [{"type": "test.LoadProbe", "enabled": false}]}]},
      {"name": "B", "id": "b", "layer": 3, "components": [{"type": "test.LoadProbe", "mood": 3}]}
    ]})");
  LoadProbe::journal = nullptr;
  ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
  Scene& s = *r.scene;
  EXPECT_EQ(s.settings().screen, glm::ivec2(800, 600));
  EXPECT_EQ(s.settings().platform, RuntimePlatform::WebGLPlayer);
  GameObject* a = s.objectById("a");
  GameObject* b = s.objectById("b");
  GameObject* c = s.objectById("c");
  // An ASSERT because the three pointers are used without a check from here on.
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(c->parent(), a);
  EXPECT_FALSE(c->activeSelf());
  EXPECT_EQ(b->layer, 3);
  EXPECT_NEAR(glm::length(a->transform().forward() - glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
  EXPECT_EQ(a->transform().localScale, glm::vec3(2));
  auto* p = a->getComponent<LoadProbe>();
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->count, 3);
  EXPECT_FLOAT_EQ(p->speed, 1.5f);
  EXPECT_EQ(p->label, "hi");
  EXPECT_FALSE(p->note.has_value());
  EXPECT_EQ(p->mood, Mood::Busy);
  EXPECT_EQ(p->mask.value, 5);
  EXPECT_EQ(p->other.get(), b);
  // The same text "#b" gives the object, its transform or its probe, depending on the type of the
  // field that holds it.
  EXPECT_EQ(p->pivot.get(), &b->transform());
  EXPECT_EQ(p->peer.get(), b->getComponent<LoadProbe>());
  ASSERT_NE(p->clip, nullptr);
  EXPECT_FLOAT_EQ(p->clip->length, 2.5f);
  EXPECT_EQ(p->clip->contents, "hello");
  EXPECT_EQ(p->clip->target.get(), b);
  EXPECT_EQ(p->numbers, (std::vector<int>{1, 2}));
  EXPECT_EQ(p->group.size(), 2u);
  EXPECT_FLOAT_EQ(p->weights["x"], 0.5f);
  EXPECT_EQ(p->record.count, 2);
  // Reaching b with the value 2 shows that both the target and the argument of the authored call
  // were bound by the load.
  p->onHit.invoke();
  EXPECT_EQ(b->getComponent<LoadProbe>()->hits, 2);
  EXPECT_FALSE(c->getComponent<LoadProbe>()->enabled());
  // Creation hooks of every active object first, then enable hooks; the
  // inactive child gets none yet.
  EXPECT_EQ(journal, (std::vector<std::string>{"A.awake", "B.awake", "A.enable", "B.enable"}));
}

TEST_F(LoaderTest, EveryErrorIsReportedAndNothingHalfLoads) {
  std::vector<std::string> journal;
  LoadProbe::journal = &journal;
  // Three separate mistakes: an unknown field, an unknown enum member and an id that no object
  // has. A count of exactly 3 means that the loader goes on after an error and that none of them
  // causes a follow-on error.
  LoadResult r = load(withProbe("\"spede\": 1, \"mood\": \"Sad\", \"other\": \"#x\""));
  LoadProbe::journal = nullptr;
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.errors.size(), 3u) << formatErrors(r.errors);
  EXPECT_TRUE(journal.empty()) << "no hook may run for a scene that does not load";
}

TEST_F(LoaderTest, DeepNestingIsRefusedNotACrash) {
  std::string text = "{\"objects\": [";
  // 400 objects inside each other make 2 + 400 * 2 = 802 levels of JSON, closed properly below.
  // That is under the 1000 levels the JSON itself may have, so the refusal has to come from a
  // smaller limit on nested objects.
  for (int i = 0; i < 400; ++i) text += "{\"name\": \"n\", \"children\": [";
  for (int i = 0; i < 400; ++i) text += "]}";
  text += "]}";
  LoadResult r = load(text);
  ASSERT_EQ(r.errors.size(), 1u) << formatErrors(r.errors);
  EXPECT_NE(r.errors[0].message.find("levels deep"), std::string::npos);
}

TEST_F(LoaderTest, ModuleFolderAndMissingFiles) {
  std::ofstream(folder / "scene.json") << "{\"objects\": [{\"name\": \"Only\"}]}";
  // Given a folder, loadScene reads the scene.json in it, and sourceFile then holds the path of
  // that file rather than of the folder.
  LoadResult r = loadScene(folder.string());
  ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
  EXPECT_EQ(r.scene->roots().size(), 1u);
  EXPECT_EQ(r.scene->sourceFile, (folder / "scene.json").string());

  // A file that is not there comes back as an error in the result, just as a bad scene does.
  LoadResult missing = loadScene((folder / "nothere.json").string());
  ASSERT_EQ(missing.errors.size(), 1u);
  EXPECT_NE(missing.errors[0].text().find("nothere.json: cannot read the file"), std::string::npos);
}

TEST_F(LoaderTest, SettingsOverridesMergeKeyByKey) {
  LoadOptions options;
  // Overrides one key out of two: seed goes from 2 to 9 while wheelScale keeps the 3 from the
  // scene, so the settings are merged and not replaced.
  options.settings = {{"seed", 9}};
  LoadResult r = load("{\"settings\": {\"seed\": 2, \"wheelScale\": 3}}", options);
  ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
  EXPECT_EQ(r.scene->settings().seed, 9);
  EXPECT_FLOAT_EQ(r.scene->settings().wheelScale, 3.0f);

  // A bad override is placed in the file that wrote it.
  JsonDocument scenario;
  std::vector<LoadError> errors;
  ASSERT_TRUE(parseJsonDocument("my.scenario.json", "{\n  \"settings\": {\"sede\": 1}\n}", scenario, errors));
  options.settings = scenario.json["settings"];
  // The options hold a pointer to the document, so scenario has to outlive the load. It is what
  // lets an error name a line of the scenario file; the scene text here is just "{}" and has no
  // such key.
  options.settingsDocument = &scenario;
  LoadResult bad = load("{}", options);
  ASSERT_EQ(bad.errors.size(), 1u);
  EXPECT_EQ(bad.errors[0].text(), "my.scenario.json:2:16: unknown setting 'sede'; did you mean 'seed'? (at /settings/sede)");
}

TEST_F(LoaderTest, SharedLogSurvivesTheScene) {
  LoadOptions options;
  // The test keeps its own share of the log, so the lines stay readable after the inner block has
  // destroyed the scene.
  options.log = std::make_shared<Log>();
  {
    LoadResult r = load(withProbe("\"onHit\": [{\"target\": \"#a\", \"call\": \"Hit\", \"arg\": 1}]"), options);
    ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
    // The event lives in the scene, so it has to be invoked before the block ends; the line it
    // logs is read after that.
    r.scene->objectById("a")->getComponent<LoadProbe>()->onHit.invoke();
  }
  ASSERT_EQ(options.log->lines().size(), 1u);
  EXPECT_EQ(options.log->lines()[0].text, "hit 1");
}

}  // namespace
}  // namespace exhibit
