// Messages that quote input escape its control characters, so a key, a
// value or a log line holding ESC cannot drive the terminal that shows it.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/printable.h"
#include "engine/core/scene.h"
#include "engine/data/scene_loader.h"
#include "player/scenario_runner.h"

namespace exhibit {
namespace {

// Newline is the one control let through, since a message may span lines. C1 controls are looked
// for in their two-byte UTF-8 form, C2 80 to C2 9F.
bool hasControl(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    // Where char is signed, the bytes of "ä" would be negative and pass for controls below 0x20.
    const auto u = static_cast<unsigned char>(text[i]);
    if ((u < 0x20 && u != '\n') || u == 0x7F) return true;
    // C2 A0, the no-break space, is past the range and stays allowed.
    if (u == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F) return true;
  }
  return false;
}

TEST(ControlCharacters, PrintableEscapesC0DelAndC1AndKeepsTheRest) {
  EXPECT_EQ(printable("a\x1b[2Jb"), "a\\u001b[2Jb");
  EXPECT_EQ(printable("\x7f\t\r"), "\\u007f\\u0009\\u000d");
  // The literal is split because a hex escape takes every hex digit after it: "\x9b31m" would read
  // as 9b31.
  EXPECT_EQ(printable("\xc2\x9b" "31m"), "\\u009b31m");
  EXPECT_EQ(printable("Zellkern \xc3\xa4 \xe0\xa4\xb9"), "Zellkern \xc3\xa4 \xe0\xa4\xb9");
  // The length is given because a plain C string would end at the NUL.
  EXPECT_EQ(printable(std::string("a\0b", 3)), "a\\u0000b");
}

TEST(ControlCharacters, LoadErrorsQuotingKeysAndValuesEscapeThem) {
  const std::string scenes[] = {
      R"({"objects": [{"name": "o", "components": [{"type": "engine.fsm\u001b[2J"}]}]})",
      R"({"objects": [{"name": "o", "\u001b]0;owned\u0007": 1}]})",
      R"({"objects": [{"name": "o", "components": [{"type": "engine.BoxCollider", "size": "\u009b2J"}]}]})",
  };
  for (const std::string& text : scenes) {
    LoadResult r = loadSceneText("e\x1b[1m.json", text);
    ASSERT_FALSE(r.errors.empty()) << text;
    for (const LoadError& e : r.errors) {
      EXPECT_FALSE(hasControl(e.text())) << e.text();
      EXPECT_NE(e.text().find("\\u00"), std::string::npos) << e.text();
    }
  }
}

TEST(ControlCharacters, LogLinesAreEscapedWhereTheCommandPrintsThem) {
  LogLine line;
  line.text = "hello\x1b[2J\rworld";
  line.level = LogLevel::Warning;
  const std::string shown = logLineText(line);
  EXPECT_FALSE(hasControl(shown)) << shown;
  EXPECT_NE(shown.find("hello\\u001b[2J\\u000dworld"), std::string::npos) << shown;
}

}  // namespace
}  // namespace exhibit
