/*
 * Reads and writes a loaded scene through text paths such as #id.property, #id:Type.field and
 * @Name.field. The fixture loads one JSON scene anew for each test, and its helpers work in two
 * steps: parseValuePath turns the text into a ValuePath, and readValuePath or writeValuePath
 * applies that to the scene. The last test runs scene checks and uses the source kept from loading
 * to place a problem in the text.
 */
#include <gtest/gtest.h>

#include "player/tools/path_access.h"
#include "engine/data/scene_checks.h"
#include "data/load_fixture.h"

namespace exhibit {
namespace {

using namespace testing_data;

struct PathTest : testing::Test {
  void SetUp() override {
    registerProbes();
    LoadResult r = loadText(R"({
      "assets": {"probeClips": {"Intro": {"length": 2}}},
      "objects": [
        {"name": "Root", "id": "root", "position": [1, 0, 0], "scale": [2, 2, 2], "children": [
          {"name": "A", "id": "a", "position": [0, 1, 0],
           "components": [{"type": "test.LoadProbe", "count": 4, "offset": [1, 2, 3], "mood": "Busy",
                           "other": "#b", "clip": "@Intro", "numbers": [5, 6, 7], "weights": {"x": 0.5},
                           "record": {"count": 1, "label": "r"}}]}]},
        {"name": "B", "id": "b", "components": [{"type": "test.LoadProbe"}]},
        {"name": "Unnamed"}
      ]})");
    ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
    scene = std::move(r.scene);
    source = r.source;
  }
  Json read(const std::string& text) {
    ValuePath path;
    std::string why;
    EXPECT_TRUE(parseValuePath(text, path, why)) << text << ": " << why;
    Json out;
    EXPECT_TRUE(readValuePath(*scene, path, out, why)) << text << ": " << why;
    return out;
  }
  std::string write(const std::string& text, const Json& value) {
    ValuePath path;
    std::string why;
    EXPECT_TRUE(parseValuePath(text, path, why)) << text << ": " << why;
    if (writeValuePath(*scene, path, value, why)) return "";
    // An empty string means success, so a failure without a reason is given a text of its own.
    return why.empty() ? "failed" : why;
  }
  std::unique_ptr<Scene> scene;
  std::shared_ptr<SceneSource> source;
};

TEST_F(PathTest, EveryFormReads) {
  // A static field outlives the scene, and another test writes 11 to it, so it is set before it is
  // read.
  LoadProbe::total = 3;
  // The world position of a is (1, 2, 0): its local (0, 1, 0) doubled by the root's scale and
  // moved by the root's (1, 0, 0). An absent object or component reads as null, not as an error.
  const std::vector<std::pair<std::string, Json>> cases = {
      {"#a", "#a"},
      {"#gone", nullptr},
      {"#a.active", true},
      {"#a.activeInHierarchy", true},
      {"#a.name", "A"},
      {"#a.parent", "#root"},
      {"#root.parent", nullptr},
      {"#a.position", Json::array({0, 1, 0})},
      {"#a.position.y", 1},
      {"#a.worldPosition", Json::array({1, 2, 0})},
      {"#a.scale.x", 1},
      {"#a:test.LoadProbe", "#a"},
      {"#root:test.LoadProbe", nullptr},
      {"#a:test.LoadProbe.count", 4},
      {"#a:test.LoadProbe.doubled", 8},
      {"#a:test.LoadProbe.offset.z", 3},
      {"#a:test.LoadProbe.mood", "Busy"},
      {"#a:test.LoadProbe.other", "#b"},
      {"#a:test.LoadProbe.peer", nullptr},
      {"#a:test.LoadProbe.clip", "@Intro"},
      {"#a:test.LoadProbe.clip.length", 2},
      {"#a:test.LoadProbe.numbers[1]", 6},
      {"#a:test.LoadProbe.numbers.length", 3},
      {"#a:test.LoadProbe.weights[\"x\"]", 0.5},
      {"#a:test.LoadProbe.weights.length", 1},
      {"#a:test.LoadProbe.record.label", "r"},
      {"#a:test.LoadProbe.enabled", true},
      {"test.LoadProbe.total", 3},
      {"@Intro.length", 2},
  };
  for (auto& [path, expected] : cases) {
    Json actual = read(path);
    if (expected.is_number()) EXPECT_NEAR(actual.get<double>(), expected.get<double>(), 1e-5) << path;
    else if (expected.is_array()) for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i].get<double>(), expected[i].get<double>(), 1e-5) << path;
    else EXPECT_EQ(actual, expected) << path;
  }
}

TEST_F(PathTest, WritesActAsCodeWould) {
  GameObject* a = scene->objectById("a");
  auto* probe = a->getComponent<LoadProbe>();
  EXPECT_EQ(write("#a:test.LoadProbe.numbers[2]", 9), "");
  EXPECT_EQ(probe->numbers, (std::vector<int>{5, 6, 9}));
  EXPECT_EQ(write("#a:test.LoadProbe.offset.x", 7), "");
  EXPECT_EQ(probe->offset, glm::vec3(7, 2, 3));
  EXPECT_EQ(write("#a:test.LoadProbe.record.count", 5), "");
  EXPECT_EQ(probe->record.count, 5);
  EXPECT_EQ(write("#a:test.LoadProbe.mood", "Calm"), "");
  EXPECT_EQ(probe->mood, Mood::Calm);
  EXPECT_EQ(write("#a:test.LoadProbe.enabled", false), "");
  EXPECT_FALSE(probe->isActiveAndEnabled());
  EXPECT_EQ(write("test.LoadProbe.total", 11), "");
  EXPECT_EQ(LoadProbe::total, 11);
  EXPECT_EQ(write("#a.active", false), "");
  EXPECT_FALSE(a->activeInHierarchy());
  EXPECT_EQ(write("#a.active", true), "");
  // Re-parenting keeps the world pose.
  EXPECT_EQ(write("#a.parent", nullptr), "");
  EXPECT_EQ(a->parent(), nullptr);
  // Without a parent, local equals world, so the former world position (1, 2, 0) has to appear
  // here.
  EXPECT_NEAR(glm::length(a->transform().localPosition - glm::vec3(1, 2, 0)), 0.0f, 1e-5f);
  EXPECT_EQ(write("#a.parent", "#b"), "");
  EXPECT_EQ(a->parent(), scene->objectById("b"));
  EXPECT_EQ(write("#a.rotation", Json::array({0, 90, 0})), "");
  EXPECT_NEAR(read("#a.rotation.y").get<double>(), 90, 1e-3);

  // These paths parse; the refusal comes from the write. Among them are a text for an int, index 7
  // in a list of three, and targets that do not exist. #gone alone reads as null, but writing to
  // its property is refused.
  const std::vector<std::pair<std::string, Json>> refused = {
      {"#a:test.LoadProbe.count", "many"},      {"#a:test.LoadProbe.doubled", 1}, {"#a.activeInHierarchy", true},
      {"#a:test.LoadProbe.numbers[7]", 1},      {"#a.parent", "#nobody"},         {"#gone.active", true},
      {"#root:test.LoadProbe.count", 1},        {"#a:test.LoadProbe.numbers.length", 1},
  };
  for (auto& [path, value] : refused) EXPECT_NE(write(path, value), "") << path;
}

TEST_F(PathTest, BadPathsSayWhatWasExpected) {
  // Each of these fails in parsing, before a scene is involved, yet type and field names are
  // already checked there. A bare @Intro is how an asset value reads back, but it is not a path.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "expected a path"},
      {"#", "expected an object id"},
      {"#a.actve", "did you mean 'active'?"},
      {"#a:test.LoadProb.count", "unknown type 'test.LoadProb'; did you mean 'test.LoadProbe'?"},
      {"#a:test.LoadProbe.cont", "did you mean 'count'?"},
      {"#a:test.LoadProbe.numbers[x]", "expected [index]"},
      {"#a:test.LoadProbe.weights[\"x]", "double quotes"},
      {"test.LoadProbe.totl", "has no static field 'totl'; did you mean 'total'?"},
      {"nothing", "expected \"#id.property\""},
      {"@Intro", "expected \"@Name.field\""},
  };
  for (auto& [text, fragment] : cases) {
    ValuePath path;
    std::string why;
    EXPECT_FALSE(parseValuePath(text, path, why)) << text;
    EXPECT_NE(why.find(fragment), std::string::npos) << text << ": " << why;
  }
}

TEST_F(PathTest, ChecksPlaceProblemsInTheSceneFile) {
  // added keeps a repeated run from adding the check twice, and active silences it outside this
  // test. Both are static, so the lambda can use them without a capture.
  static bool added = false;
  static bool active = false;
  if (!added) {
    added = true;
    addSceneCheck([](Scene& s, std::vector<SceneProblem>& out) {
      if (!active) return;
      for (Component* c : s.componentsOf<LoadProbe>())
        if (static_cast<LoadProbe*>(c)->count == 4) out.push_back({c, "count", "count may not be 4"});
    });
  }
  active = true;
  std::vector<LoadError> problems = runSceneChecks(*scene, *source);
  // Reset before the fatal check below, so a failure cannot leave it switched on.
  active = false;
  ASSERT_EQ(problems.size(), 1u);
  // The path follows the nesting in the text: Root is object 0, A its first child, the probe A's
  // first component.
  EXPECT_EQ(problems[0].path, "/objects/0/children/0/components/0/count");
  EXPECT_EQ(problems[0].line, 6);
  EXPECT_EQ(problems[0].message, "count may not be 4");
}

}  // namespace
}  // namespace exhibit
