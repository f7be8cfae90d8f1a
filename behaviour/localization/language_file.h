#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

namespace exhibit {

// The texts of one language by key.
using LanguageTexts = std::unordered_map<std::string, std::string>;

// Reads a language data file (UTF-8 JSON: one object of key-to-text members)
// straight into `out`, without building a document first. A key given twice
// keeps its last text; text that is empty or only white space (after an
// optional byte-order mark) gives no texts. On a problem `out` is left empty,
// `error` says what and where, and the result is false.
// `where`, when given, receives the problem's place: its line and column
// (1-based, 0 when the problem is not at one character) and, for a member
// that is not a text, the member's key.
struct LanguageFilePlace {
  int line = 0;
  int column = 0;
  std::string member;
};
bool readLanguageTexts(std::string_view json, LanguageTexts& out, std::string& error,
                       LanguageFilePlace* where = nullptr);

}  // namespace exhibit
