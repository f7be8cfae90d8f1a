#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "engine/data/json_tree.h"
#include "engine/data/load_error.h"

namespace exhibit {

// A parsed JSON file: its text with the place of every value (`tree`, read
// through JsonView), and, unless parsed without it, the same values as a
// JSON library value (`json`). Scene files are read through the tree alone,
// which costs a fraction of the library's value; scenarios and other small
// files use both.
struct JsonDocument {
  std::string file;  // as named by the user, for messages
  Json json;
  JsonTree tree;

  LoadError errorAt(std::string_view pointer, std::string message, bool key = false) const;
};

// Deeper nesting of arrays and objects than this is refused as an error (the
// text is then not usable), rather than risking the stack of code that walks
// the document recursively.
constexpr size_t kMaxJsonDepth = 1000;

// Parses `text` (the contents of `file`). Syntax errors, and keys written
// twice in one object, are appended to `errors` with their line and column;
// returns false only if the text is not usable JSON (a syntax error, nesting
// deeper than kMaxJsonDepth). With `withJson` false, `doc.json` stays null.
bool parseJsonDocument(const std::string& file, std::string text, JsonDocument& doc, std::vector<LoadError>& errors,
                       bool withJson = true);

// The largest file the engine reads (scene, scenario, language and text
// files): checked before reading, so that a huge file costs nothing.
constexpr unsigned long long kMaxFileBytes = 256ull << 20;

// Reads a whole file into `text`; false if it cannot be opened or read, is
// not a regular file (a folder, a device such as /dev/zero, a pipe) or is
// larger than kMaxFileBytes, with the reason in `why` when given (such as
// "it is not a regular file"). Plain C stdio rather than a file stream:
// streams bring the C++ locale machinery (every facet) into the web player's
// wasm, about a fifth of its code, for nothing the engine uses.
bool readFileText(const std::string& file, std::string& text, std::string* why = nullptr);

// Reads and parses a file; a file that cannot be read is an error too.
bool loadJsonDocument(const std::string& file, JsonDocument& doc, std::vector<LoadError>& errors,
                      bool withJson = true);

// JSON pointer helpers: "/a~1b" for the key "a/b".
std::string pointerChild(std::string_view pointer, std::string_view key);
std::string pointerChild(std::string_view pointer, size_t index);

}  // namespace exhibit
