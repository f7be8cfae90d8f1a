/*
 * Feeds short texts to parseJsonDocument and checks its two results: the tree that maps a JSON
 * pointer to a line and column, and the list of errors. Most tests run a table of cases, with a
 * new document and error list for each text so that nothing carries over. Lines and columns count
 * from 1, and the expected numbers depend on the exact spacing of the literals.
 */
#include <gtest/gtest.h>

#include "engine/data/json_document.h"

namespace exhibit {
namespace {

TEST(JsonDocument, PositionsOfValuesAndKeys) {
  const std::string text =
      "{\n"
      "  \"a\": 12,\n"
      "  \"b\": [true, \"x\\\"y\", -1.5e3 , null],\n"
      "  \"c~/d\": {\"é\": {}, \"k\": []},\n"
      "\t\"z\": \"ü\", \"w\": 0\n"
      "}";
  JsonDocument doc;
  std::vector<LoadError> errors;
  ASSERT_TRUE(parseJsonDocument("f.json", text, doc, errors));
  EXPECT_TRUE(errors.empty());
  struct Case {
    const char* pointer;
    bool key;
    int line, column;
  };
  const std::vector<Case> cases = {
      {"", false, 1, 1},        {"/a", false, 2, 8},       {"/a", true, 2, 3},       {"/b", false, 3, 8},
      {"/b/0", false, 3, 9},    {"/b/1", false, 3, 15},    {"/b/2", false, 3, 23},   {"/b/3", false, 3, 32},
      {"/c~0~1d", true, 4, 3},  {"/c~0~1d/é", false, 4, 17}, {"/c~0~1d/k", false, 4, 26}, {"/z", false, 5, 7},
      {"/w", false, 5, 17},     {"/b/9", false, 3, 8},  // unknown: nearest recorded ancestor
  };
  for (const Case& c : cases) {
    // The flag chooses between the key and its value: for /a the key is at column 3, the value at
    // 8.
    LineColumn lc = doc.tree.at(c.pointer, c.key);
    EXPECT_EQ(lc.line, c.line) << c.pointer;
    EXPECT_EQ(lc.column, c.column) << c.pointer;
  }
}

TEST(JsonDocument, SyntaxErrorsAndRepeatedKeys) {
  struct Case {
    std::string text;
    int line, column;
    const char* fragment;
  };
  const std::vector<Case> cases = {
      {"{\n  \"a\": tru\n}", 2, 8, "'tru' is no JSON value"},
      {"{\"a\": 1,\n}", 1, 8, "a trailing comma: remove this ','"},
      {"{\"a\": 1\n \"b\": 2}", 1, 8, "a ',' is missing here, between two members of the object"},
      {"[1 2]", 1, 3, "a ',' is missing here, between two elements of the array"},
      {"{'a': 1}", 1, 2, "double quotes"},
      {"{a: 1}", 1, 2, "a key is a text in double quotes: write \"a\""},
      {"[1, 2}", 1, 6, "brackets that do not match"},
      {"{\"a\": 1}}", 1, 9, "text after the end of the document: one '}' too many?"},
      {"[1, 2", 1, 6, "a '}' or ']' is missing"},
      {"{\"a\": 1, \"a\": 2}", 1, 10, "written twice"},
  };
  for (const Case& c : cases) {
    JsonDocument doc;
    std::vector<LoadError> errors;
    parseJsonDocument("f.json", c.text, doc, errors);
    // One mistake must give one error without follow-ups; the assertion also keeps errors[0] from
    // being read out of an empty list.
    ASSERT_EQ(errors.size(), 1u) << c.text;
    EXPECT_EQ(errors[0].line, c.line) << c.text << " -> " << errors[0].text();
    EXPECT_EQ(errors[0].column, c.column) << c.text << " -> " << errors[0].text();
    EXPECT_NE(errors[0].message.find(c.fragment), std::string::npos) << errors[0].text();
  }
}

TEST(JsonDocument, PathsOfErrorsAndEmptyKeys) {
  struct Case {
    std::string text;
    const char* path;
    int line, column;
  };
  // An empty key adds a bare slash, hence "/a/1/". After a trailing comma the path names the
  // element that never came: [1, 2, } has elements 0 and 1, so the error is at /a/2.
  const std::vector<Case> cases = {
      {"{\"a\": {\"b\": 1, \"b\": 2}}", "/a/b", 1, 16},
      {"{\"a\": [1, {\"\": 0, \"\": 1}]}", "/a/1/", 1, 19},
      {"{\"a\": [1, 2, }", "/a/2", 1, 12},
      {"{\"a~/b\": [tru]}", "/a~0~1b/0", 1, 11},
      {"[1, 2, 3e99999]", "/2", 1, 8},
  };
  for (const Case& c : cases) {
    JsonDocument doc;
    std::vector<LoadError> errors;
    parseJsonDocument("f.json", c.text, doc, errors);
    ASSERT_EQ(errors.size(), 1u) << c.text;
    EXPECT_EQ(errors[0].path, c.path) << c.text << " -> " << errors[0].text();
    EXPECT_EQ(errors[0].line, c.line) << c.text << " -> " << errors[0].text();
    EXPECT_EQ(errors[0].column, c.column) << c.text << " -> " << errors[0].text();
    // Exception texts of the JSON library start with this prefix; finding it would mean one was
    // passed on unchanged.
    EXPECT_EQ(errors[0].message.find("[json.exception"), std::string::npos) << errors[0].text();
  }
  // An empty key is a key like any other.
  JsonDocument doc;
  std::vector<LoadError> errors;
  ASSERT_TRUE(parseJsonDocument("f.json", "{\"\": {\"\": 5}, \"x\": 1}", doc, errors));
  // "/" is the empty key of the root and "//" the empty key inside that, so neither means the
  // root, whose pointer is the empty string.
  EXPECT_EQ(doc.tree.at("/").column, 6);
  EXPECT_EQ(doc.tree.at("//").column, 11);
  EXPECT_EQ(doc.tree.at("//", true).column, 7);
  EXPECT_EQ(doc.tree.at("/x").column, 20);
  EXPECT_TRUE(doc.tree.has("//"));
  EXPECT_FALSE(doc.tree.has("/y"));
}

TEST(JsonDocument, NestingIsLimitedAndCheap) {
  // A depth of 3 gives "[[[]]]".
  auto nested = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  {
    JsonDocument doc;
    std::vector<LoadError> errors;
    EXPECT_TRUE(parseJsonDocument("f.json", nested(kMaxJsonDepth), doc, errors));
    EXPECT_TRUE(errors.empty());
    std::string deepest;
    // Starts at 1 because the outermost array is the root and needs no step: at depth 3 the
    // innermost is /0/0, in column 3.
    for (size_t i = 1; i < kMaxJsonDepth; ++i) deepest += "/0";
    EXPECT_EQ(doc.tree.at(deepest).column, static_cast<int>(kMaxJsonDepth));
  }
  // One level too many and a huge excess must both be reported at the first bracket beyond the
  // limit, column 1001.
  for (size_t depth : {kMaxJsonDepth + 1, size_t(200000)}) {
    JsonDocument doc;
    std::vector<LoadError> errors;
    EXPECT_FALSE(parseJsonDocument("f.json", nested(depth), doc, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].column, static_cast<int>(kMaxJsonDepth) + 1);
    EXPECT_NE(errors[0].message.find("nest more than 1000 levels deep"), std::string::npos) << errors[0].message;
  }
}

}  // namespace
}  // namespace exhibit
