// The small string reader reads and refuses exactly what the JSON library's
// parser does, for the tokens the document and the value paths hand it.
#include <gtest/gtest.h>

#include <random>

#include "engine/core/json.h"
#include "engine/data/json_string.h"

namespace exhibit {
namespace {

void expectAsLibrary(const std::string& token) {
  const Json lib = Json::parse(token, nullptr, false);
  std::string out;
  const bool ok = decodeJsonString(token, out);
  ASSERT_EQ(ok, lib.is_string()) << "token: " << token;
  if (ok) EXPECT_EQ(out, lib.get<std::string>()) << "token: " << token;
}

TEST(JsonString, ReadsAndRefusesAsTheLibrary) {
  const std::vector<std::string> tokens = {
      R"("")", R"("plain")", R"("a\"b")", R"("\\\/\b\f\n\r\t")", R"("\u0041\u00e9\u20AC")", R"("\u0000")",
      R"("\ud83d\ude00")", R"("\uD83D\uDE00x")", "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\"",
      // refused
      R"(")", R"(x")", R"("x)", R"("a"b")", R"("\")", R"("\x")", R"("\u12")", R"("\u12G4")", R"("\ud83d")",
      R"("\ud83d\u0041")", R"("\ude00")", R"("\ud83dx\ude00")", "\"\x01\"", "\"\x1F\"", "\"\t\"",
      "\"\xC0\xAF\"", "\"\xC3\"", "\"\xE0\x80\x80\"", "\"\xED\xA0\x80\"", "\"\xF4\x90\x80\x80\"", "\"\xF5\x80\"",
      "\"\x80\"", "\"\xE2\x82\"", "\"\xF0\x9F\x98\""};
  for (const std::string& t : tokens) expectAsLibrary(t);
}

TEST(JsonString, RandomTokensAsTheLibrary) {
  // Short tokens drawn from the bytes where readers differ: quotes,
  // escapes, hex digits, control characters and UTF-8 lead and trail bytes.
  static const char bytes[] = "\"\\/ubfnrtdDAe09xX\x01\x1F \x7F\x80\xBF\xC2\xDF\xE0\xED\xEF\xF0\xF4\xF5";
  const std::string alphabet(bytes, sizeof bytes - 1);
  std::mt19937 random(23);
  for (int n = 0; n < 20000; ++n) {
    std::string token = "\"";
    const int length = static_cast<int>(random() % 9);
    for (int i = 0; i < length; ++i) token += alphabet[random() % alphabet.size()];
    token += '"';
    expectAsLibrary(token);
  }
}

}  // namespace
}  // namespace exhibit
