// The compact document the scene loader reads: the values it gives back are
// the JSON library's values for the same text, and positions are found by
// pointer as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/scene.h"
#include "engine/data/json_document.h"
#include "engine/data/scene_loader.h"

namespace exhibit {
namespace {

JsonDocument treeOf(const std::string& text) {
  JsonDocument doc;
  std::vector<LoadError> errors;
  parseJsonDocument("t.json", text, doc, errors, false);
  return doc;
}

TEST(JsonTree, ValuesReadBackAsTheLibraryParsesThem) {
  const std::vector<std::string> texts = {
      "null", "true", "false", "0", "-0", "12", "-7", "1.5", "-1.5e3", "1E5", "0.1",
      "18446744073709551615", "18446744073709551616", "9223372036854775807", "-9223372036854775808",
      "-9223372036854775809", "1e308", "\"\"", "\"plain\"", "\"a\\\"b\\\\c\\/d\\n\\t\\u00e9\\ud83d\\ude00\"",
      "\"\xC3\xA9t\xC3\xA9\"", "[]", "{}", "[[], {}, [1, [2, [3]]]]",
      "{\"b\": 1, \"a\": {\"\": [true, null]}, \"c\\u0041\": \"x\"}",
      "{\"a\": 1, \"b\": 2, \"a\": 3}",                     // a repeated key: first place, last value
      "{\"a\": {\"x\": 1}, \"a\": [2], \"b\": 0, \"a\": 4}",  // three times
      "\xEF\xBB\xBF{\"bom\": 1}",
  };
  for (const std::string& text : texts) {
    JsonDocument doc = treeOf(text);
    EXPECT_TRUE(doc.json.is_null()) << text;  // no library value was built
    EXPECT_EQ(doc.tree.root().toJson().dump(), Json::parse(text).dump()) << text;
  }
}

// Every JSON file of the repository (samples, tests, fuzz seeds) reads back
// the same through the tree.
TEST(JsonTree, EveryJsonFileOfTheRepositoryReadsBackTheSame) {
  namespace fs = std::filesystem;
  size_t files = 0;
  for (const char* folder : {"samples", "tests"}) {
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(EXHIBIT_SOURCE_DIR) / folder)) {
      if (!entry.is_regular_file()) continue;
      if (entry.path().extension() != ".json" && entry.path().string().find("/fuzz/corpus/") == std::string::npos)
        continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      Json expected;
      try {
        expected = Json::parse(text.str());
      } catch (const std::exception&) {
        continue;  // not JSON (a broken fixture)
      }
      JsonDocument doc = treeOf(text.str());
      ASSERT_EQ(doc.tree.root().toJson().dump(), expected.dump()) << entry.path();
      ++files;
    }
  }
  EXPECT_GT(files, 200u);
}

TEST(JsonTree, ARepeatedKeyIsFoundAtItsLastPlace) {
  const std::string text = "{\"a\": 1,\n \"a\": [5, 6], \"b\": true}";
  JsonDocument doc = treeOf(text);
  EXPECT_EQ(doc.tree.at("/a").line, 2);
  EXPECT_EQ(doc.tree.at("/a").column, 7);
  EXPECT_EQ(doc.tree.at("/a", true).column, 2);
  EXPECT_EQ(doc.tree.at("/a/1").column, 11);
  JsonView root = doc.tree.root();
  EXPECT_EQ(root.size(), 2u);
  EXPECT_TRUE(root.find("a").isArray());
  std::vector<std::string> keys;
  for (auto it = root.begin(); it != root.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "b"}));
}

TEST(JsonTree, ViewsReadScalarsInPlace) {
  JsonDocument doc = treeOf(R"({"i": -3, "u": 7, "f": 2.5, "e": 1e1, "s": "t\u00e9", "n": null, "big": 99999999999999999999})");
  JsonView root = doc.tree.root();
  long long i = 0;
  double d = 0;
  EXPECT_TRUE(root.find("i").integer(i));
  EXPECT_EQ(i, -3);
  EXPECT_TRUE(root.find("u").integer(i));
  EXPECT_EQ(i, 7);
  EXPECT_FALSE(root.find("f").integer(i));
  EXPECT_FALSE(root.find("e").integer(i));  // 1e1 is a float to the library too
  EXPECT_FALSE(root.find("big").integer(i));
  EXPECT_TRUE(root.find("f").number(d));
  EXPECT_EQ(d, 2.5);
  EXPECT_TRUE(root.find("big").number(d));
  EXPECT_EQ(d, 1e20);
  EXPECT_EQ(root.find("s").string(), "t\xC3\xA9");
  std::string_view raw;
  EXPECT_FALSE(root.find("s").rawString(raw));  // escaped: no view into the text
  EXPECT_TRUE(root.find("n").isNull());
  EXPECT_FALSE(root.find("missing"));
  EXPECT_FALSE(root.find("s").find("x"));
  EXPECT_TRUE(doc.tree.find("/f").isNumber());
  EXPECT_FALSE(doc.tree.find("/f/0"));
}

// Errors are reported in document order: finding every element of a long
// array in turn walks the array once, and going back still finds the right one.
TEST(JsonTree, PositionsOfEveryElementOfALongArray) {
  std::string text = "[";
  for (int i = 0; i < 50000; ++i) text += (i ? ",\n" : "") + std::string("{\"x\": [") + std::to_string(i) + "]}";
  text += "]";
  JsonDocument doc = treeOf(text);
  for (int i = 0; i < 50000; ++i) ASSERT_EQ(doc.tree.at("/" + std::to_string(i) + "/x/0").line, i + 1);
  EXPECT_EQ(doc.tree.at("/7/x").column, 7);
  EXPECT_EQ(doc.tree.at("/49999/x/0").line, 50000);
  EXPECT_EQ(doc.tree.at("/0/x/0").column, 9);
  // Not indices: "01" and "-1" fall back to the array.
  EXPECT_EQ(doc.tree.at("/01").column, 1);
  EXPECT_FALSE(doc.tree.has("/-1"));
}

// A key written twice is one error, and the loader reads the member once (at
// its later place, as the errors show) rather than once for each time.
TEST(JsonTree, ASceneWithARepeatedKeyReportsItOnce) {
  LoadResult r = loadSceneText("twice.json", "{\"objects\": [{\"name\": \"a\", \"bogus\": 1,\n  \"bogus\": 2}]}");
  ASSERT_FALSE(r.ok());
  std::vector<std::string> texts;
  for (const LoadError& e : r.errors) texts.push_back(e.text());
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "twice.json:2:3: the key \"bogus\" is written twice in this object (at /objects/0/bogus)",
                       "twice.json:2:3: unknown key 'bogus' of an object (at /objects/0/bogus)"}));
}

// The document costs a small node per value beside the text: for a scene
// file, well under twice the text.
TEST(JsonTree, TheTreeIsSmallBesideTheText) {
  std::string text = "{\"objects\": [";
  for (int i = 0; i < 2000; ++i)
    text += std::string(i ? ", " : "") + "{\"name\": \"part\", \"position\": [0, 1.25, 0], \"scale\": [1, 1, 1]}";
  text += "]}";
  JsonDocument doc = treeOf(text);
  EXPECT_LT(doc.tree.nodes().capacity() * sizeof(JsonTree::Node), 2 * text.size());
}

}  // namespace
}  // namespace exhibit
