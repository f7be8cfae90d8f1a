/*
 * Checks readLanguageTexts(), which turns the JSON text of a language file into a key-to-text
 * table or refuses it with a message. The case table checks its return value and both out
 * parameters together, down to the wording and position of each refusal. Separate tests cover
 * bytes that are not UTF-8 and scripts that must come through unchanged.
 */
#include "behaviour/localization/language_file.h"

#include <gtest/gtest.h>

#include <map>

namespace exhibit {
namespace {

struct ReadCase {
  const char* name;
  std::string json;
  bool ok;
  std::map<std::string, std::string> texts;  // expected, when ok
  std::string error;                          // expected, when not ok
};

// Copies the texts into an ordered map, so the comparison does not depend on the order in which
// LanguageTexts yields them.
std::map<std::string, std::string> sorted(const LanguageTexts& t) { return {t.begin(), t.end()}; }

TEST(LanguageFile, ReadsObjectsOfTextsAndRefusesTheRest) {
  const std::vector<ReadCase> cases = {
      {"plain", R"({"a": "A", "b": "B"})", true, {{"a", "A"}, {"b", "B"}}, ""},
      {"the last of a twice-given key wins", R"({"k": "one", "x": "", "k": "two"})", true, {{"k", "two"}, {"x", ""}}, ""},
      {"empty text", "", true, {}, ""},
      {"white space only", " \r\n\t ", true, {}, ""},
      {"a byte-order mark only", "\xEF\xBB\xBF", true, {}, ""},
      {"a byte-order mark before the object", "\xEF\xBB\xBF{\"a\": \"A\"}", true, {{"a", "A"}}, ""},
      {"an empty object", "{}", true, {}, ""},
      {"the empty key and keys that look like comments", R"({"": "e", "_c": "c"})", true, {{"", "e"}, {"_c", "c"}}, ""},
      {"escapes", R"({"q": "\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00"})", true, {{"q", "\"\\/\b\f\n\r\t\xC3\xA9\xF0\x9F\x98\x80"}}, ""},
      {"an array", R"(["a"])", false, {}, "expected one JSON object of key-to-text members, found an array"},
      {"a text", R"("a")", false, {}, "expected one JSON object of key-to-text members, found a text"},
      {"a number member", R"({"a": "A", "n": 5})", false, {}, "the member \"n\" (at /n) is a number, not a text"},
      {"a null member", R"({"n": null})", false, {}, "the member \"n\" (at /n) is null, not a text"},
      {"a bool member", R"({"a/b~": true})", false, {}, "the member \"a/b~\" (at /a~1b~0) is a bool, not a text"},
      {"a nested object", R"({"o": {"a": "A"}})", false, {}, "the member \"o\" (at /o) is an object, not a text"},
      {"a nested array", R"({"o": ["A"]})", false, {}, "the member \"o\" (at /o) is an array, not a text"},
      {"no closing brace", "{\"a\": \"A\",\n", false, {},
       "line 2, column 1: syntax error while parsing object key - unexpected end of input; expected string literal"},
      {"a missing colon, placed at the end of the token", "{\n  \"a\" \"A\"}", false, {},
       "line 2, column 9: syntax error while parsing object separator - unexpected string literal; expected ':'"},
      {"columns count characters, not bytes", "{\"\xD8\xA7\xD9\x84\" 1}", false, {},
       "line 1, column 7: syntax error while parsing object separator - unexpected number literal; expected ':'"},
      {"two values", R"({} {})", false, {},
       "line 1, column 4: syntax error while parsing value - unexpected '{'; expected end of input"},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The leftover entry must vanish either way: an accepted text replaces the table instead of
    // adding to it, and a refused one leaves it empty.
    LanguageTexts texts{{"stale", "value"}};
    std::string error;
    EXPECT_EQ(readLanguageTexts(c.json, texts, error), c.ok);
    if (c.ok) {
      EXPECT_EQ(sorted(texts), c.texts);
      EXPECT_EQ(error, "");
    } else {
      EXPECT_TRUE(texts.empty());
      EXPECT_EQ(error, c.error);
    }
  }
}

TEST(LanguageFile, InvalidUtf8IsRefused) {
  LanguageTexts texts;
  std::string error;
  // \xC3 opens a two-byte sequence, but \x28 is a plain '(' and not a continuation byte.
  EXPECT_FALSE(readLanguageTexts("{\"a\": \"\xC3\x28\"}", texts, error));
  EXPECT_NE(error.find("UTF-8"), std::string::npos) << error;
}

// Right-to-left Arabic, Devanagari with its combining signs, and a zero-width
// joiner come through byte for byte.
TEST(LanguageFile, ScriptsComeThroughByteExact) {
  const std::string arabic = "\xD8\xA7\xD9\x84\xD9\x86\xD9\x88\xD8\xA7\xD8\xA9";             // النواة
  const std::string devanagari = "\xE0\xA4\x95\xE0\xA5\x8B\xE0\xA4\xB6\xE0\xA4\xBF\xE0\xA4\x95\xE0\xA4\xBE";  // कोशिका
  // The literal is split because a hex escape takes in every hex digit that follows it, and b is
  // one.
  const std::string joined = "a\xE2\x80\x8D" "b";
  LanguageTexts texts;
  std::string error;
  ASSERT_TRUE(readLanguageTexts("{\"" + arabic + "\": \"" + devanagari + "\", \"j\": \"" + joined + "\"}", texts, error))
      << error;
  EXPECT_EQ(texts.at(arabic), devanagari);
  EXPECT_EQ(texts.at("j"), joined);
}

}  // namespace
}  // namespace exhibit
