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
// name their line and column. Positions are kept in a tree of the document's
// values (not a string per value), so memory grows with the number of values
// and not with their depth.
class PositionMap {
 public:
  static constexpr size_t npos = static_cast<size_t>(-1);
  void setText(std::string text);
  const std::string& text() const { return text_; }
  void addValue(std::string_view pointer, size_t offset) { nodes_[nodeFor(pointer)].value = offset; }
  void addKey(std::string_view pointer, size_t offset) { nodes_[nodeFor(pointer)].key = offset; }
  // Byte offset of the value (or, with `key`, of the member's key) at
  // `pointer`; a pointer that was not recorded falls back to its nearest
  // recorded ancestor.
  size_t offsetOf(std::string_view pointer, bool key = false) const;
  LineColumn lineColumn(size_t offset) const;
  LineColumn at(std::string_view pointer, bool key = false) const { return lineColumn(offsetOf(pointer, key)); }
  bool has(std::string_view pointer) const;

  // Recording by node, for the parser: node 0 is the document's value; a
  // member or element is made (or found) under its container's node.
  int member(int parent, std::string_view key);
  int element(int parent, size_t index);
  void setValue(int node, size_t offset) { nodes_[node].value = offset; }
  void setKey(int node, size_t offset) { nodes_[node].key = offset; }

 private:
  struct Node {
    size_t value = npos;
    size_t key = npos;
  };
  // The node a pointer names, made with its ancestors when missing.
  int nodeFor(std::string_view pointer);
  // The deepest recorded node on the way to `pointer` (-1 for none).
  int find(std::string_view pointer, bool& exact) const;
  int child(int parent, std::string key);
  std::string text_;
  std::vector<size_t> lineStarts_;
  // The column at the start of every kColumnBlock bytes, so that finding a
  // column counts at most one block, however long the line (a minified file).
  static constexpr size_t kColumnBlock = 1024;
  std::vector<int> blockColumns_;
  std::vector<Node> nodes_;
  // Children by (parent node, unescaped key or decimal index).
  std::map<std::pair<int, std::string>, int> children_;
};

// A parsed JSON file with the positions of its values.
struct JsonDocument {
  std::string file;  // as named by the user, for messages
  Json json;
  PositionMap positions;

  LoadError errorAt(std::string_view pointer, std::string message, bool key = false) const;
};

// Deeper nesting of arrays and objects than this is refused as an error (the
// text is then not usable), rather than risking the stack of code that walks
// the document recursively.
constexpr size_t kMaxJsonDepth = 1000;

// Parses `text` (the contents of `file`). Syntax errors, and keys written
// twice in one object, are appended to `errors` with their line and column;
// returns false only if the text is not usable JSON (a syntax error, nesting
// deeper than kMaxJsonDepth).
bool parseJsonDocument(const std::string& file, std::string text, JsonDocument& doc, std::vector<LoadError>& errors);

// Reads and parses a file; a file that cannot be read is an error too.
bool loadJsonDocument(const std::string& file, JsonDocument& doc, std::vector<LoadError>& errors);

// JSON pointer helpers: "/a~1b" for the key "a/b".
std::string pointerChild(std::string_view pointer, std::string_view key);
std::string pointerChild(std::string_view pointer, size_t index);

}  // namespace exhibit
