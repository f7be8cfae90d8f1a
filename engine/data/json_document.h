#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "engine/data/load_error.h"

namespace exhibit {

struct LineColumn {
  int line = 1;
  int column = 1;
};

// Where each value and key of a JSON text starts, by JSON pointer
// ("/objects/0/components/1/speed"), so that errors found after parsing can
// name their line and column.
class PositionMap {
 public:
  void setText(std::string text);
  const std::string& text() const { return text_; }
  void addValue(std::string pointer, size_t offset) { values_[std::move(pointer)] = offset; }
  void addKey(std::string pointer, size_t offset) { keys_[std::move(pointer)] = offset; }
  // Byte offset of the value (or, with `key`, of the member's key) at
  // `pointer`; a pointer that was not recorded falls back to its nearest
  // recorded ancestor.
  size_t offsetOf(std::string_view pointer, bool key = false) const;
  LineColumn lineColumn(size_t offset) const;
  LineColumn at(std::string_view pointer, bool key = false) const { return lineColumn(offsetOf(pointer, key)); }
  bool has(std::string_view pointer) const { return values_.count(std::string(pointer)) > 0; }

 private:
  std::string text_;
  std::vector<size_t> lineStarts_;
  std::map<std::string, size_t, std::less<>> values_;
  std::map<std::string, size_t, std::less<>> keys_;
};

// A parsed JSON file with the positions of its values.
struct JsonDocument {
  std::string file;  // as named by the user, for messages
  Json json;
  PositionMap positions;

  LoadError errorAt(std::string_view pointer, std::string message, bool key = false) const;
};

// Parses `text` (the contents of `file`). Syntax errors, and keys written
// twice in one object, are appended to `errors` with their line and column;
// returns false only if the text is not usable JSON.
bool parseJsonDocument(const std::string& file, std::string text, JsonDocument& doc, std::vector<LoadError>& errors);

// Reads and parses a file; a file that cannot be read is an error too.
bool loadJsonDocument(const std::string& file, JsonDocument& doc, std::vector<LoadError>& errors);

// JSON pointer helpers: "/a~1b" for the key "a/b".
std::string pointerChild(std::string_view pointer, std::string_view key);
std::string pointerChild(std::string_view pointer, size_t index);

}  // namespace exhibit
