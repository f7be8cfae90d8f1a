// The path forms and reading rules that scenario files rely on, beyond the
// basic forms of tests/tools/path_access_test.cpp: references of every kind,
// keys that are not plain names, asset names with dots, and path texts that
// must be refused (or read as nothing) without crashing.
#include <gtest/gtest.h>

#include "data/load_fixture.h"
#include "player/tools/path_access.h"

namespace exhibit {
namespace {

using namespace testing_data;

struct PathFormsTest : testing::Test {
  void SetUp() override {
    registerProbes();
    LoadResult r = loadText(R"({
      "assets": {"probeClips": {"Intro": {"length": 2}, "intro.v2": {"length": 3}}},
      "objects": [
        {"name": "A", "id": "a",
         "components": [{"type": "test.LoadProbe", "other": "#b", "pivot": "#b", "peer": "#b", "clip": "@intro.v2",
                         "group": ["#b", "#a"], "color": [0.1, 0.2, 0.3, 0.4],
                         "weights": {"a.b": 1, "say \"hi\"": 2, "length": 7}}]},
        {"name": "B", "id": "b", "components": [{"type": "test.LoadProbe"}],
         "children": [{"name": "Kid", "id": "kid"}]},
        {"name": "Plain", "components": [{"type": "test.LoadProbe"}]}
      ]})", {}, std::filesystem::temp_directory_path() / "exhibit-path-forms-test");
    ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
    scene = std::move(r.scene);
  }
  bool read(const std::string& text, Json& out, std::string& why) {
    ValuePath path;
    if (!parseValuePath(text, path, why)) return false;
    return readValuePath(*scene, path, out, why);
  }
  std::string write(const std::string& text, const Json& value) {
    ValuePath path;
    std::string why;
    if (!parseValuePath(text, path, why)) return "parse: " + why;
    return writeValuePath(*scene, path, value, why) ? "" : (why.empty() ? "failed" : why);
  }
  std::unique_ptr<Scene> scene;
};

TEST_F(PathFormsTest, ReferencesKeysAndAssetsRead) {
  const std::vector<std::pair<std::string, Json>> cases = {
      // An object reference, a transform's and a component's: the object's "#id".
      {"#a:test.LoadProbe.other", "#b"},
      {"#a:test.LoadProbe.pivot", "#b"},
      {"#a:test.LoadProbe.peer", "#b"},
      {"#a:test.LoadProbe.group", Json::array({"#b", "#a"})},
      {"#a:test.LoadProbe.group[1]", "#a"},
      {"#a:test.LoadProbe.group.length", 2},
      // None reads null; an asset reference "@Name", even with dots in the name.
      {"#b:test.LoadProbe.other", nullptr},
      {"#b:test.LoadProbe.clip", nullptr},
      {"#a:test.LoadProbe.clip", "@intro.v2"},
      {"#a:test.LoadProbe.clip.length", 3},
      {"@intro.v2.length", 3},
      {"@Intro.length", 2},
      // An enum reads its member's name.
      {"#b:test.LoadProbe.mood", "Calm"},
      // Vectors and colours by component; map keys in brackets; a key named
      // "length" wins over the length.
      {"#a:test.LoadProbe.color.w", 0.4},
      {"#a:test.LoadProbe.color.a", 0.4},
      {"#a:test.LoadProbe.color.r", 0.1},
      {"#a:test.LoadProbe.offset.length", 3},
      {"#a:test.LoadProbe.weights[\"a.b\"]", 1},
      {"#a:test.LoadProbe.weights[\"say \\\"hi\\\"\"]", 2},
      {"#a:test.LoadProbe.weights.length", 7},
      {"#a:test.LoadProbe.record", Json{{"count", 0}, {"label", ""}}},
      {"#kid.parent", "#b"},
  };
  for (auto& [path, expected] : cases) {
    Json actual;
    std::string why;
    ASSERT_TRUE(read(path, actual, why)) << path << ": " << why;
    if (expected.is_number()) EXPECT_NEAR(actual.get<double>(), expected.get<double>(), 1e-5) << path;
    else EXPECT_EQ(actual, expected) << path;
  }
}

TEST_F(PathFormsTest, AReferenceToAnObjectWithoutAnIdReadsItsName) {
  // Scene files can only name objects by id, so code makes the references.
  GameObject* plain = nullptr;
  for (Component* c : scene->componentsOf<LoadProbe>())
    if (c->gameObject().name == "Plain") plain = &c->gameObject();
  ASSERT_NE(plain, nullptr);
  scene->objectById("a")->getComponent<LoadProbe>()->other = Ref<GameObject>(plain);
  scene->objectById("kid")->setParent(plain, true);
  Json actual;
  std::string why;
  ASSERT_TRUE(read("#a:test.LoadProbe.other", actual, why)) << why;
  EXPECT_EQ(actual, "Plain");
  ASSERT_TRUE(read("#kid.parent", actual, why)) << why;
  EXPECT_EQ(actual, "Plain");
}

TEST_F(PathFormsTest, WritesOfPartsAndRefusals) {
  EXPECT_EQ(write("#a:test.LoadProbe.weights[\"new key\"]", 4), "");
  EXPECT_EQ(write("#a:test.LoadProbe.color.a", 1), "");
  EXPECT_EQ(write("@intro.v2.length", 5), "");
  Json v;
  std::string why;
  ASSERT_TRUE(read("#a:test.LoadProbe.weights[\"new key\"]", v, why)) << why;
  EXPECT_EQ(v, 4);
  ASSERT_TRUE(read("#a:test.LoadProbe.clip.length", v, why)) << why;
  EXPECT_EQ(v, 5);

  // Each refused with a reason, and the scene left as it was.
  const std::vector<std::pair<std::string, Json>> refused = {
      {"#b.parent", "#kid"},  // its own child
      {"#b.parent", "#b"},    // itself
      {"#a.layer", 32},
      {"#a.position", "up"},
      {"#a.name", 3},
      {"#a:test.LoadProbe.group.length", 1},
      {"@Nothing.length", 1},
      {"@Intro.lenth", 1},
  };
  for (auto& [path, value] : refused) EXPECT_NE(write(path, value), "") << path;
  ASSERT_TRUE(read("#b.parent", v, why)) << why;
  EXPECT_EQ(v, nullptr);
  ASSERT_TRUE(read("#kid.parent", v, why)) << why;
  EXPECT_EQ(v, "#b");
}

TEST_F(PathFormsTest, OddPathTextsAreRefusedOrReadAsNothingWithoutCrashing) {
  const std::vector<std::string> texts = {
      "#",   "#a:",   "#a:.x",     "#a:test.LoadProbe.", "#a..x",  "#a[",    "#a.position[", "#a.position[]",
      "#a.position[1", "#a.position[-1]", "#a.position[99999999999999999999999999]", "#a.position[4294967296]",
      "@",   "@.x",   "@a.",       ".x",                 "[0]",    "x.",     "Type.",        "test.LoadProbe.",
      "test.LoadProbe.total[0]",   "test.LoadProbe.total.x",    "#a:test.LoadProbe.weights[\"",
      "#a:test.LoadProbe.weights[\"\\\"]", "#a:test.LoadProbe.numbers[0]]", "#a:test.LoadProbe.numbers[0][0]",
      "#a:test.LoadProbe.clip.length.x", "#a:test.LoadProbe.other.name", "#nobody:test.LoadProbe.count",
      "#a:test.LoadProbe.weights[\"a.b\"].x", "#a.position.xx", "#a.name[0]", "#a:engine.Transform.position",
  };
  for (const std::string& text : texts) {
    ValuePath path;
    std::string why;
    if (!parseValuePath(text, path, why)) {
      EXPECT_FALSE(why.empty()) << text;
      continue;
    }
    Json out;
    why.clear();
    if (!readValuePath(*scene, path, out, why)) {
      EXPECT_FALSE(why.empty()) << text;
    }
    why.clear();
    if (!writeValuePath(*scene, path, 1, why)) {
      EXPECT_FALSE(why.empty()) << text;
    }
  }
}

}  // namespace
}  // namespace exhibit
