// The authoring contract (shared/design/scene-format.md), rule by rule: the
// settings and their defaults, objects and their order, every kind of field
// value, paths that stay in the module folder, and errors that name their
// place. Odd and hostile input is an error, never a crash and never a
// half-loaded scene.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/render/font.h"
#include "engine/render/material.h"
#include "engine/render/sdf_font.h"
#include "engine/text/sdf_text.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "load_fixture.h"

namespace exhibit {
namespace {

namespace fs = std::filesystem;
using namespace testing_data;

// Builds a fresh folder tree for one test: root holds the module folder that scenes load from and,
// beside it, an "elsewhere" folder that plays the rest of the disk. Scene paths are judged against
// the inner folder, so a path that ends in "elsewhere" has left the module although the file is
// really there.
struct ContractTest : testing::Test {
  void SetUp() override {
    registerProbes();
    // A folder of its own per test: CTest runs tests in parallel.
    root = fs::temp_directory_path() / "exhibit-contract" / testing::UnitTest::GetInstance()->current_test_info()->name();
    // What an earlier run left behind must go first: creating a link whose name is already taken
    // throws, so a run that died before TearDown would make this test fail in its setup.
    fs::remove_all(root);
    folder = root / "module";
    fs::create_directories(folder / "lang");
    fs::create_directories(root / "elsewhere");
    std::ofstream(folder / "lang" / "en.txt") << "hello";
    // This file has to exist, so that a path reaching it is refused for where it leads and not for
    // being missing.
    std::ofstream(root / "elsewhere" / "secret.txt") << "secret";
    // Two ways out that the written path does not show: "out/secret.txt" goes through a linked
    // folder, while "secret.txt" is itself a link. Neither has a ".." in it, so a check of the
    // path's text alone would let both pass.
    fs::create_directory_symlink(root / "elsewhere", folder / "out");
    fs::create_symlink(root / "elsewhere" / "secret.txt", folder / "secret.txt");
    fs::create_symlink(folder / "lang" / "en.txt", folder / "alias.txt");
  }
  // Deleting the tree removes the links themselves and does not follow them.
  void TearDown() override { fs::remove_all(root); }
  // Hands the text over with the inner folder as the module folder, so relative paths in a scene
  // start there and not at root.
  LoadResult load(const std::string& text, const LoadOptions& options = {}) { return loadText(text, options, folder); }
  fs::path root, folder;
};

// A scene with "a" (a probe, whose fields are given) and "b" (a probe too).
std::string withProbe(const std::string& probeFields, const std::string& extraTop = "") {
  return "{\"objects\": [\n"
         "{\"name\": \"A\", \"id\": \"a\", \"components\": [{\"type\": \"test.LoadProbe\",\n" +
         probeFields +
         "}]},\n"
         "{\"name\": \"B\", \"id\": \"b\", \"components\": [{\"type\": \"test.LoadProbe\"}]}\n"
         "]" +
         extraTop + "}";
}

// The path comes as a JSON literal with its quotes and its '$' marker and goes in as it is, so a
// case can write JSON escapes itself. No object uses the clip: listing it in the table is enough
// for its path to be checked.
std::string withClipFile(const std::string& markedPath) {
  return "{\"assets\": {\"probeClips\": {\"x\": {\"file\": " + markedPath + "}}}}";
}

// The first scene is empty and shows the defaults. The second gives values that differ from them,
// so a key the loader skipped would show up as a default.
TEST_F(ContractTest, SettingsHaveTheirDefaultsAndTheirEffects) {
  LoadResult plain = load("{}");
  ASSERT_TRUE(plain.ok()) << formatErrors(plain.errors);
  // A reference into the scene that plain owns, so plain has to live as long as d is read.
  const SceneSettings& d = plain.scene->settings();
  EXPECT_EQ(d.screen, glm::ivec2(1280, 720));
  EXPECT_EQ(d.platform, RuntimePlatform::Android);
  EXPECT_EQ(d.seed, 1);
  EXPECT_FLOAT_EQ(d.fixedTimeStep, 0.02f);
  EXPECT_FLOAT_EQ(d.axisSensitivity, 0.1f);
  EXPECT_FLOAT_EQ(d.wheelScale, 1.0f);
  EXPECT_TRUE(d.pointerFromTouch);
  EXPECT_FLOAT_EQ(d.soundVolume, 1.0f);
  EXPECT_TRUE(d.playMode);
  EXPECT_FALSE(d.sessionSeed);
  Random seededWithOne(1);
  // Two generators with the same seed agree draw for draw, so the scene's first draw equals that
  // of a fresh one. This holds as long as loading draws nothing itself: one draw during the load
  // would shift the sequence.
  EXPECT_EQ(plain.scene->random().next(), seededWithOne.next());

  // 600.0 is a whole number written with a fraction part and must be taken as 600; the key with
  // the underscore must be passed over.
  LoadResult r = load(R"({"settings": {
      "screen": [800, 600.0], "platform": "LinuxPlayer", "seed": 7, "fixedTimeStep": 0.01,
      "axisSensitivity": 0.5, "wheelScale": 2, "pointerFromTouch": false, "soundVolume": 0.25,
      "playMode": false, "sessionSeed": true, "_why": "every key once"}})");
  ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
  Scene& scene = *r.scene;
  const SceneSettings& s = scene.settings();
  EXPECT_EQ(s.screen, glm::ivec2(800, 600));
  EXPECT_EQ(s.platform, RuntimePlatform::LinuxPlayer);
  EXPECT_EQ(s.seed, 7);
  EXPECT_FLOAT_EQ(s.axisSensitivity, 0.5f);
  EXPECT_FLOAT_EQ(s.wheelScale, 2.0f);
  EXPECT_FALSE(s.pointerFromTouch);
  EXPECT_FLOAT_EQ(s.soundVolume, 0.25f);
  EXPECT_TRUE(s.sessionSeed);
  // Their effects (a session seed is the web player's to apply: the loader
  // still seeds from `seed`, as headless runs do): the fixed step, the shared random generator's seed, and
  // what input reports.
  EXPECT_FLOAT_EQ(scene.time().fixedDeltaTime, 0.01f);
  Random seededWithSeven(7);
  EXPECT_EQ(scene.random().next(), seededWithSeven.next());
  scene.frame(0.02f);
  Input& input = *scene.service<Input>();
  EXPECT_EQ(input.platform(), RuntimePlatform::LinuxPlayer);
  EXPECT_FALSE(input.isPlaying());

  for (const char* name : {"Android", "IPhonePlayer", "WebGLPlayer", "WindowsPlayer", "WindowsEditor", "OSXEditor",
                           "LinuxPlayer"}) {
    // The name goes from text to enum value and back, so a name tied to the wrong platform fails
    // here even though the load itself succeeds.
    LoadResult p = load(std::string("{\"settings\": {\"platform\": \"") + name + "\"}}");
    ASSERT_TRUE(p.ok()) << name << ": " << formatErrors(p.errors);
    EXPECT_STREQ(platformName(p.scene->settings().platform), name);
  }
}

TEST_F(ContractTest, ObjectsAreCreatedInListedOrderWithLocalTransforms) {
  std::vector<std::string> journal;
  // The probes write through this pointer while the scene loads, so it is set before the load and
  // reset straight after it. The reset comes before the first ASSERT because that may leave the
  // test early, and the static pointer would then go on pointing at a local vector that is gone.
  LoadProbe::journal = &journal;
  // The objects share one name, so a search by name can tell them apart by order alone, and the
  // test itself has to find them by id.
  LoadResult r = load(R"({"objects": [
    {"name": "N", "id": "r1", "position": [1, 0, 0], "scale": [2, 2, 2], "components": [{"type": "test.LoadProbe"}],
     "children": [
       {"name": "N", "id": "c1", "position": [1, 0, 0], "components": [{"type": "test.LoadProbe"}],
        "children": [{"name": "N", "id": "g1", "components": [{"type": "test.LoadProbe"}]}]},
       {"name": "N", "id": "c2", "rotation": [0, 90, 0], "components": [{"type": "test.LoadProbe"}]}]},
    {"name": "N", "id": "r2", "active": false, "components": [{"type": "test.LoadProbe"}]},
    {"name": "N", "id": "r3", "layer": 31, "components": [{"type": "test.LoadProbe"}]}
  ]})");
  LoadProbe::journal = nullptr;
  ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
  Scene& s = *r.scene;
  auto id = [&](const char* i) { return s.objectById(i); };
  EXPECT_EQ(s.roots(), (std::vector<GameObject*>{id("r1"), id("r2"), id("r3")}));
  EXPECT_EQ(id("r1")->children(), (std::vector<GameObject*>{id("c1"), id("c2")}));
  // Searches go in scene order: listed order, depth first, active objects only.
  EXPECT_EQ(s.findObject("N"), id("r1"));
  std::vector<GameObject*> found;
  for (LoadProbe* p : s.findAll<LoadProbe>()) found.push_back(&p->gameObject());
  // r2 is missing because it is inactive. g1 comes before c2 since the walk finishes the children
  // of c1 before it moves on to the next sibling.
  EXPECT_EQ(found, (std::vector<GameObject*>{id("r1"), id("c1"), id("g1"), id("c2"), id("r3")}));
  EXPECT_EQ(journal.front(), "N.awake");
  EXPECT_EQ(journal.size(), 10u) << "awake and enable for the five active probes, none for the inactive one";
  EXPECT_FALSE(id("r2")->activeSelf());
  EXPECT_EQ(id("r3")->layer, 31);
  // Position, rotation and scale are local to the parent.
  EXPECT_EQ(id("c1")->transform().localPosition, glm::vec3(1, 0, 0));
  // c1 stands at 1 in a parent that is at 1 and scaled by 2, which gives 1 + 2 * 1 = 3 in the
  // world. The distance is compared with a tolerance because the parent chain is computed in
  // floats.
  EXPECT_NEAR(glm::length(id("c1")->transform().position() - glm::vec3(3, 0, 0)), 0.0f, 1e-5f);
  // g1 gives no position, so it sits at the origin of c1.
  EXPECT_NEAR(glm::length(id("g1")->transform().position() - glm::vec3(3, 0, 0)), 0.0f, 1e-5f);
  // Rotations are in degrees: a quarter turn about y brings forward to +x. The parent's scale of 2
  // must not lengthen the direction.
  EXPECT_NEAR(glm::length(id("c2")->transform().forward() - glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
}

TEST_F(ContractTest, FieldValuesOfEveryKindAndTheirEdges) {
  // One valid scene with the less common forms of many values: whole numbers written as 3.0 and
  // 2.0, a text for an infinity, which JSON has no number for, null for references, and both ways
  // to name an operation, with its type and without. The key "_" may hold anything, even at the
  // top of the file.
  LoadResult r = load(withProbe(R"(
      "mood": 3.0, "mask": 4294967295, "note": "", "label": "", "speed": "-inf", "count": 2.0,
      "weights": {"_comment": "not an entry", "x": 0.5}, "peer": "#b:test.LoadProbe", "other": null,
      "pivot": null, "clip": null, "group": ["#b", null], "numbers": [],
      "record": {"_": 1, "label": "r"},
      "onHit": [{"target": "#b", "call": "test.LoadProbe.Hit", "arg": 2.0, "_": "whole floats fit an int"},
                {"target": "#b", "call": "Hit"}])",
                                ", \"_\": {\"anything\": [1, {\"goes\": null}]}"));
  ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
  Scene& s = *r.scene;
  auto* p = s.objectById("a")->getComponent<LoadProbe>();
  auto* b = s.objectById("b")->getComponent<LoadProbe>();
  EXPECT_EQ(p->mood, Mood::Busy) << "an enum by its number";
  // 4294967295 is 2^32 - 1, and its 32 bits read as a signed int are -1.
  EXPECT_EQ(p->mask.value, -1) << "all 32 bits are every layer, like -1";
  // An ASSERT because the next line reads the value, which is not allowed when there is none.
  ASSERT_TRUE(p->note.has_value()) << "\"\" is a text, not none";
  EXPECT_EQ(*p->note, "");
  EXPECT_TRUE(std::isinf(p->speed) && p->speed < 0);
  EXPECT_EQ(p->count, 2);
  EXPECT_EQ(p->weights.size(), 1u) << "comment keys name no map entry";
  // The reference must give the very component on b; the probe on a has the same type and would be
  // wrong.
  EXPECT_EQ(p->peer.get(), b);
  EXPECT_EQ(p->other.get(), nullptr);
  EXPECT_EQ(p->pivot.get(), nullptr);
  EXPECT_EQ(p->clip, nullptr);
  ASSERT_EQ(p->group.size(), 2u);
  EXPECT_EQ(p->group[0].get(), &b->gameObject());
  EXPECT_EQ(p->group[1].get(), nullptr);
  EXPECT_EQ(p->record.label, "r");
  // Runs both calls on b. The 2.0 in the file must reach the operation as an int, and the call
  // without an "arg" must still go through.
  p->onHit.invoke();
  EXPECT_EQ(b->hits, 2) << "the first call passes its arg; the second has none (0)";

  // An unset field keeps the class's default; a layer mask of -1 is every layer.
  LoadResult defaults = load(withProbe("\"mask\": -1"));
  ASSERT_TRUE(defaults.ok()) << formatErrors(defaults.errors);
  auto* q = defaults.scene->objectById("a")->getComponent<LoadProbe>();
  EXPECT_EQ(q->mask.value, -1);
  // Layers 0 and 31 are the two ends of the range; 31 is the sign bit of the mask, where a slip
  // with signed numbers would show.
  EXPECT_TRUE(q->mask.contains(0) && q->mask.contains(31));
  EXPECT_EQ(q->count, 0);
  EXPECT_FALSE(q->note.has_value());
  EXPECT_EQ(q->mood, Mood::Calm);
}

TEST_F(ContractTest, AssetsResolveAmongTheAssetsOfTheFieldsKind) {
  // One name in three tables: each field finds the asset of its own kind.
  LoadResult r = load(R"({
    "assets": {"fonts": {"Latin": {}}, "sdfFonts": {"Latin": {}}, "materials": {"Latin": {"shader": "Mine"}}},
    "objects": [{"name": "T", "id": "t", "components": [
      {"type": "engine.UiText", "font": "@Latin"}, {"type": "engine.SdfText", "font": "@Latin"},
      {"type": "engine.UiImage", "material": "@Latin"}]}]})");
  ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
  GameObject* t = r.scene->objectById("t");
  AssetStore& assets = r.scene->assets();
  // The lookup goes by type and name together, so these three finds ask for the same name and
  // still mean different assets.
  EXPECT_EQ(t->getComponent<UiText>()->font, assets.find<Font>("Latin"));
  EXPECT_EQ(t->getComponent<SdfText>()->font, assets.find<SdfFont>("Latin"));
  EXPECT_EQ(t->getComponent<UiImage>()->material, assets.find<Material>("Latin"));
  EXPECT_TRUE(assets.find<Material>("Latin")->shaderMissing()) << "a shader not listed is one the application lacks";

  // The name exists, but as a plain font. A match in a neighbouring table must neither be used nor
  // cause a second error, and the message names the table that was searched.
  LoadResult wrongKind = load(R"({
    "assets": {"fonts": {"Latin": {}}},
    "objects": [{"name": "T", "components": [{"type": "engine.SdfText", "font": "@Latin"}]}]})");
  ASSERT_EQ(wrongKind.errors.size(), 1u) << formatErrors(wrongKind.errors);
  EXPECT_EQ(wrongKind.errors[0].message, "no asset 'Latin' in 'sdfFonts'");
  // The path is a JSON pointer: first object, first component, its font field. List positions
  // count from 0.
  EXPECT_EQ(wrongKind.errors[0].path, "/objects/0/components/0/font");
}

// One scene that must be refused. Its text carries a single '$', which mark() takes out and turns
// into the line and column where the error has to be. The fragment is a part of the message, so
// the wording around it may change without breaking the case.
struct BadCase {
  const char* name;
  std::string scene;  // '$' marks the expected position
  const char* fragment;
};

// Checks the first error of a case and lets later ones be, since one mistake may lead to more. The
// loader comes in as a function because load() belongs to the fixture and this is a free function.
// A case without errors ends the loop at the ASSERT, as front() on an empty list is undefined, and
// the cases after it do not run.
void expectFirstError(const std::vector<BadCase>& cases, const std::function<LoadResult(const std::string&)>& load) {
  for (const BadCase& c : cases) {
    Marked m = mark(c.scene);
    LoadResult r = load(m.text);
    EXPECT_FALSE(r.ok()) << c.name;
    ASSERT_FALSE(r.errors.empty()) << c.name;
    const LoadError& e = r.errors.front();
    EXPECT_NE(e.message.find(c.fragment), std::string::npos) << c.name << ": " << e.text();
    EXPECT_EQ(e.line, m.line) << c.name << ": " << e.text();
    EXPECT_EQ(e.column, m.column) << c.name << ": " << e.text();
    EXPECT_EQ(fs::path(e.file).filename(), "scene.json") << c.name;
    // rfind with start 0 can match at the beginning alone, so this asks whether the text starts
    // with file, line and column.
    EXPECT_EQ(e.text().rfind(e.file + ":" + std::to_string(e.line) + ":" + std::to_string(e.column) + ": ", 0), 0u);
  }
}

// Several numbers sit just past a limit. 2147483648 is 2^31, one more than an int holds.
// 4294967299 is 2^32 + 3: cut to 32 bits it would become 3 and pass as Busy, so the range has to
// be checked before the value is narrowed. 1e39 is a valid double but too big for a float, while
// 1e99999 does not even fit a double. 1e-60 is above 0 as a double but becomes 0 as a float, so
// the check for a positive time step has to hold for the float.
TEST_F(ContractTest, BadValuesNameTheirPlaceAndWhatWasExpected) {
  const std::vector<BadCase> cases = {
      // Numbers.
      {"float range", withProbe("\"speed\": $1e39"), "number out of the range of a float"},
      {"number overflow", withProbe("\"speed\": $1e99999"), "number overflow"},
      {"vector element", withProbe("\"offset\": [1, $\"x\", 3]"), "expected a number (in an array of 3), found a text"},
      {"vector range", withProbe("\"offset\": [1, 2, $-1e300]"), "number out of the range of a float"},
      {"vector size", withProbe("\"color\": $[1, 1, 1]"), "expected an array of 4 numbers, found an array of 3"},
      {"int fraction", withProbe("\"count\": $2.5"), "expected a whole number, found a number"},
      {"int range", withProbe("\"count\": $2147483648"), "out of the range of a 32-bit int"},
      // Enums, layer masks, texts.
      {"enum number", withProbe("\"mood\": $4294967299"), "no member has the number 4294967299; expected one of Calm (0), Busy (3)"},
      {"enum name", withProbe("\"mood\": $\"Happy\""), "unknown member 'Happy'; expected one of Calm (0), Busy (3)"},
      {"enum kind", withProbe("\"mood\": $true"), "expected a member name or its number, found a bool"},
      {"mask fraction", withProbe("\"mask\": $1.5"), "expected a layer mask"},
      {"mask range", withProbe("\"mask\": $4294967296"), "expected a layer mask"},
      {"text null", withProbe("\"label\": $null"), "this text cannot be none"},
      // References.
      {"dangling id", withProbe("\"other\": $\"#bb\""), "no object has the id 'bb'; did you mean '#b'?"},
      {"empty type", withProbe("\"peer\": $\"#b:\""), "expected a component type after ':'"},
      {"unknown component type", withProbe("\"peer\": $\"#b:test.LoadProb\""),
       "unknown component type 'test.LoadProb'; did you mean 'test.LoadProbe'?"},
      {"not a component type", withProbe("\"peer\": $\"#b:test.ProbeClip\""), "'test.ProbeClip' is not a component type"},
      {"asset of another kind", withProbe("\"clip\": $\"@Leaf\"", ", \"assets\": {\"materials\": {\"Leaf\": {}}}"),
       "no asset 'Leaf' in 'probeClips'"},
      {"asset form", withProbe("\"clip\": $\"Leaf\""), "expected \"@name\" of an asset in 'probeClips' or null"},
      // Containers.
      {"record field", withProbe("\"record\": {\"count\": $\"x\"}"), "expected a whole number, found a text"},
      {"map value", withProbe("\"weights\": {\"x\": $\"heavy\"}"), "expected a number, found a text"},
      {"group element", withProbe("\"group\": [\"#a\", $\"#c\"]"), "no object has the id 'c'"},
      // Authored events.
      {"arg kind", withProbe("\"onHit\": [{\"target\": \"#b\", \"call\": \"Hit\", \"arg\": $\"two\"}]"),
       "the operation 'Hit' of 'test.LoadProbe' takes int, not \"two\""},
      {"arg fraction", withProbe("\"onHit\": [{\"target\": \"#b\", \"call\": \"Hit\", \"arg\": $2.5}]"), "takes int, not 2.5"},
      {"arg range", withProbe("\"onHit\": [{\"target\": \"#b\", \"call\": \"Hit\", \"arg\": $1e10}]"), "takes int"},
      {"arg shape", withProbe("\"onHit\": [{\"target\": \"#b\", \"call\": \"Hit\", \"arg\": $[2]}]"),
       "expected \"arg\" as a bool, a number, a text or null, found an array"},
      {"call form", withProbe("\"onHit\": [{\"target\": \"#b\", \"call\": $\".Hit\"}]"), "expected \"Op\" or \"Type.Op\""},
      {"call type", withProbe("\"onHit\": [{\"target\": \"#b\", \"call\": $\"test.LoadProb.Hit\"}]"),
       "unknown component type 'test.LoadProb'; did you mean 'test.LoadProbe'?"},
      {"call op", withProbe("\"onHit\": [{\"target\": \"#b\", \"call\": $\"Hti\"}]"),
       "no component of 'B' has an operation 'Hti'; did you mean 'Hit'?"},
      {"call target", withProbe("\"onHit\": [{\"target\": $\"#nobody\", \"call\": \"Hit\"}]"), "no object has the id 'nobody'"},
      {"call key", withProbe("\"onHit\": [{\"target\": \"#b\", \"call\": \"Hit\", $\"args\": 1}]"), "did you mean 'arg'?"},
      // Paths to module files.
      {"control character", withClipFile("$\"lang/en.txt\\u0000.wav\""), "contains a control character"},
      {"backslash", withClipFile("$\"lang\\\\en.txt\""), "folders in module paths are separated by '/'"},
      {"drive", withClipFile("$\"C:/lang/en.txt\""), "is absolute"},
      {"root", withClipFile("$\"/lang/en.txt\""), "is absolute"},
      {"climbs out", withClipFile("$\"lang/../../module/lang/en.txt\""), "leaves the module folder"},
      {"folder link out", withClipFile("$\"out/secret.txt\""), "leads outside the module folder"},
      {"file link out", withClipFile("$\"secret.txt\""), "leads outside the module folder"},
      {"folder", withClipFile("$\"lang\""), "names a folder, not a file"},
      {"audio folder", "{\"assets\": {\"audio\": {\"x\": {\"length\": 1, \"file\": $\"lang\"}}}}",
       "names a folder, not a file"},
      {"missing", withClipFile("$\"lang/fr.txt\""), "missing file 'lang/fr.txt'"},
      // Settings.
      {"time step zero", "{\"settings\": {\"fixedTimeStep\": $0}}", "expected a number greater than 0"},
      {"time step underflow", "{\"settings\": {\"fixedTimeStep\": $1e-60}}", "expected a number greater than 0"},
      {"sensitivity range", "{\"settings\": {\"axisSensitivity\": $1e39}}", "number out of the range of a float"},
      {"play mode", "{\"settings\": {\"playMode\": $\"no\"}}", "expected a bool"},
      {"seed fraction", "{\"settings\": {\"seed\": $1.5}}", "expected a whole number"},
      {"screen size", "{\"settings\": {\"screen\": $[0, 720]}}", "expected [width, height] in whole pixels"},
      {"setting name", "{\"settings\": {$\"fixedTimestep\": 0.1}}", "did you mean 'fixedTimeStep'?"},
      {"settings kind", "{\"settings\": $[]}", "expected an object of settings"},
      // The file itself.
      {"empty", "$", "the file is empty"},
      {"not an object", "$[]", "expected a scene"},
      {"non-UTF-8", "{\"objects\": [{\"name\": $\"\xff\"}]}", "ill-formed UTF-8"},
      {"bad surrogate", "{\"objects\": [{\"name\": $\"\\ud800\"}]}", "surrogate"},
      {"deep JSON", "{\"objects\": [{\"name\": \"n\", \"components\": [{\"type\": \"test.LoadProbe\", \"numbers\": " +
                        std::string(995, '[') + "$" + std::string(100, '['),
       "arrays and objects nest more than 1000 levels deep"},
  };
  // The cases go through the fixture's load, so their paths meet the files and links made in
  // SetUp.
  expectFirstError(cases, [this](const std::string& text) { return load(text); });
}

TEST_F(ContractTest, AByteOrderMarkIsNotAColumn) {
  // The mark is three bytes in UTF-8. The 4 of the bad layer is the 37th character after it, so
  // counting the mark's bytes would give column 40.
  LoadResult r = load("\xEF\xBB\xBF{\"objects\": [{\"name\": \"A\", \"layer\": 40}]}");
  ASSERT_EQ(r.errors.size(), 1u) << formatErrors(r.errors);
  EXPECT_EQ(r.errors[0].line, 1);
  EXPECT_EQ(r.errors[0].column, 37) << "the byte-order mark is not counted";
  LoadResult ok = load("\xEF\xBB\xBF{\"objects\": [{\"name\": \"A\"}]}");
  EXPECT_TRUE(ok.ok()) << formatErrors(ok.errors);
}

// Every value of a valid scene, replaced in turn by a value of each other JSON
// kind: the loader may accept the change or refuse it, but it never crashes,
// every refusal has its place in the file, and a refused scene runs no hook.
TEST_F(ContractTest, WrongKindsEverywhereAreErrorsNotCrashes) {
  // The scene has to be valid and to use as many asset tables, component types and fields as it
  // can, because the test reaches just what is written here. A new field is covered once it is
  // added with a valid value.
  const std::string valid = R"({
    "format": "exhibit-scene/1",
    "settings": {"screen": [800, 600], "platform": "Android", "seed": 2, "fixedTimeStep": 0.02,
                 "axisSensitivity": 0.1, "wheelScale": 1, "pointerFromTouch": true, "soundVolume": 1, "playMode": true},
    "assets": {
      "probeClips": {"Intro": {"length": 2, "file": "lang/en.txt", "target": "#b"}},
      "audio": {"yes": {"length": 0.4}},
      "shaders": ["Standard"],
      "materials": {"Leaf": {"shader": "Standard", "color": [0.2, 0.7, 0.2, 1], "renderQueue": 2000}},
      "fonts": {"Latin": {}}, "sdfFonts": {"LatinSDF": {}},
      "texts": {"inline": {"text": "{}"}},
      "animations": {"Move": {"length": 1, "wrapMode": "Once",
                     "tracks": [{"target": "#a", "property": "position", "keys": [[0, [0, 0, 0]], [1, [0, 1, 0]]]}]}},
      "timelines": {"Intro": {"duration": 2, "tracks": [{"type": "engine.PlayableTrack", "name": "log",
                    "clips": [{"start": 0, "duration": 1, "easeIn": 0, "easeOut": 0,
                               "asset": {"type": "engine.LogClip", "text": "x", "target": {"binding": "who"}}}]}]}}
    },
    "objects": [
      {"name": "A", "id": "a", "active": true, "layer": 1, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [1, 1, 1],
       "components": [
         {"type": "test.LoadProbe", "enabled": true, "flag": true, "count": 3, "speed": 1.5, "label": "hi", "note": null,
          "offset": [1, 2, 3], "color": [0, 0.5, 1, 1], "mood": "Busy", "mask": 5, "other": "#b", "pivot": "#b",
          "peer": "#b:test.LoadProbe", "clip": "@Intro", "numbers": [1, 2], "group": ["#a", "#b"],
          "weights": {"x": 0.5}, "record": {"count": 2, "label": "r"},
          "onHit": [{"target": "#b", "call": "Hit", "arg": 2}]},
         {"type": "engine.AudioSource", "clip": "@yes", "volume": 0.5},
         {"type": "engine.MeshRenderer", "mesh": "cube", "materials": ["@Leaf"]},
         {"type": "engine.Animation", "clips": ["@Move"]},
         {"type": "engine.Director", "timeline": "@Intro", "bindings": {"who": "#b"}, "wrapMode": "Hold"},
         {"type": "engine.StateMachine", "variables": {"n": {"type": "int", "value": 1}}, "start": "S",
          "states": {"S": {"actions": [{"type": "engine.fsm.WaitAction", "time": 1, "finishEvent": "DONE"}],
                           "transitions": {"DONE": "S"}}}},
         {"type": "engine.UiText", "text": "t", "font": "@Latin"},
         {"type": "engine.SdfText", "text": null, "font": "@LatinSDF"}],
       "children": [{"name": "C", "id": "c", "components": [{"type": "engine.BoxCollider", "size": [1, 1, 1]}]}]},
      {"name": "B", "id": "b", "components": [{"type": "test.LoadProbe"}, {"type": "engine.Camera", "cullingMask": -1}]}
    ]})";
  {
    // If this scene did not load, the refusals below would prove nothing about the changed value.
    // The block also ends the scene before the changed ones are loaded.
    LoadResult r = load(valid);
    ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
  }
  const Json base = Json::parse(valid);
  // null has to stay first: the loop below picks index 0 by itself for each place and rotates
  // through the other eleven. 1e300 fits a double but neither a float nor an int. "#b" and
  // "@Intro" are well-formed references to things that exist, so they test a wrong place rather
  // than a wrong name.
  const std::vector<Json> replacements = {nullptr, true, 0, -1, 1e300, "x", "#b", "@Intro", Json::array(),
                                          Json::array({1, 2, 3}), Json::object(), Json{{"x", 1}}};
  // Every pointer in the document.
  std::vector<std::string> pointers;
  // Notes the path of a value before it goes into its children, starting with the empty path for
  // the whole document. It is a std::function because the lambda calls itself by name, which an
  // auto variable can't do in its own initializer.
  std::function<void(const Json&, const std::string&)> walk = [&](const Json& j, const std::string& p) {
    pointers.push_back(p);
    if (j.is_object())
      for (auto it = j.begin(); it != j.end(); ++it) walk(it.value(), pointerChild(p, it.key()));
    else if (j.is_array())
      for (size_t i = 0; i < j.size(); ++i) walk(j[i], pointerChild(p, i));
  };
  walk(base, "");
  // Guards the test itself: a walk that stopped early would leave little to try, and the loop
  // would still pass.
  ASSERT_GT(pointers.size(), 200u);
  std::vector<std::string> journal;
  size_t refused = 0;
  // null at every place, and three of the other kinds in turn (all of them
  // over neighbouring places), to keep the test quick under sanitizers.
  for (size_t n = 0; n < pointers.size(); ++n) {
    const std::string& p = pointers[n];
    for (size_t k = 0; k < 4; ++k) {
      // With twelve values the modulus is 11. Place 0 gets indexes 1, 2, 3, place 1 gets 4, 5, 6,
      // place 2 gets 7, 8, 9, and place 3 gets 10, 11 and then 1 again, so four neighbouring
      // places cover the eleven values.
      const Json& replacement = k == 0 ? replacements[0] : replacements[1 + (n * 3 + k - 1) % (replacements.size() - 1)];
      // Starts from a fresh copy, so that one replacement does not add to the one before.
      Json changed = base;
      // The empty path means the whole document, so here the scene itself becomes the wrong kind.
      if (p.empty()) changed = replacement;
      else changed[Json::json_pointer(p)] = replacement;
      // Accepted scenes write here too, so what the last one left must go before the next load.
      journal.clear();
      LoadProbe::journal = &journal;
      // dump(1) breaks the text into lines, so an error's line is a real position in the file and
      // not 1 throughout.
      LoadResult r = load(changed.dump(1));
      LoadProbe::journal = nullptr;
      // Acceptance is no failure: null, for one, is a legal value for a reference field.
      if (r.ok()) continue;
      ++refused;
      ASSERT_FALSE(r.errors.empty()) << p << " = " << replacement.dump();
      for (const LoadError& e : r.errors) {
        EXPECT_GT(e.line, 0) << p << " = " << replacement.dump() << ": " << e.text();
        EXPECT_FALSE(e.message.empty()) << p;
      }
      EXPECT_TRUE(journal.empty()) << p << " = " << replacement.dump() << ": a refused scene ran hooks";
    }
  }
  // There are four tries per place, so this asks for more than half of them to be refused: with
  // 200 places, over 400 of 800 loads. A loader that accepted everything would pass the loop and
  // fail here.
  EXPECT_GT(refused, pointers.size() * 2) << "most wrong kinds are refused";
}

TEST_F(ContractTest, OddFilesAreErrorsNotCrashes) {
  std::string deepObjects = "{\"objects\": [";
  // Adds two levels per step, an object and its list of children, and closes none of them. The
  // result is over 10000 levels deep and also ends too early.
  for (int i = 0; i < 5000; ++i) deepObjects += "{\"name\": \"n\", \"children\": [";
  // Runs from no bytes at all, through valid JSON of the wrong shape, to sheer size: a type name
  // of 100000 characters, and nesting that would use up the stack of a reader that recurses
  // without a limit. The 100000 arrays are closed properly, so depth is their one mistake.
  const std::vector<std::string> texts = {
      "", " \n\t ", "\xEF\xBB\xBF", "null", "0", "\"scene\"", "{", "}", "{\"objects\": [", "\xff\xfe{}",
      "{\"objects\": [1, null, \"x\", [], true]}",
      "{\"format\": 1, \"settings\": 1, \"assets\": 1, \"objects\": 1}",
      "{\"format\": null, \"settings\": null, \"assets\": null, \"objects\": null}",
      "{\"objects\": [{\"name\": null, \"id\": [], \"active\": 1, \"layer\": \"1\", \"position\": {}, "
      "\"rotation\": null, \"scale\": 1, \"components\": \"x\", \"children\": {}}]}",
      "{\"objects\": [{\"name\": \"A\", \"components\": [1, null, [], {}, {\"type\": null}, {\"type\": []}, "
      "{\"type\": \"\"}, {\"type\": \"engine.Transform\"}, {\"type\": \"engine.Component\"}]}]}",
      "{\"assets\": {\"probeClips\": [5, \"\", \"a\", \"a\", null]}}",
      "{\"assets\": {\"probeClips\": {\"a\": null, \"b\": [], \"c\": 1}}}",
      "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"" + std::string(100000, 'x') + "\"}]}]}",
      std::string(100000, '[') + std::string(100000, ']'),
      std::string(50000, '{') + "\"a\":" + std::string(50000, '}'),
      deepObjects,
  };
  for (const std::string& text : texts) {
    LoadResult r = load(text);
    // Messages show the first 80 characters, since some of the texts are over 100000 long.
    EXPECT_FALSE(r.ok()) << text.substr(0, 80);
    ASSERT_FALSE(r.errors.empty()) << text.substr(0, 80);
    // Lines count from 1, so even an empty file has to give a place.
    for (const LoadError& e : r.errors) EXPECT_GT(e.line, 0) << e.text().substr(0, 200);
  }
}

}  // namespace
}  // namespace exhibit
