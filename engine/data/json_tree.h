#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/json.h"

namespace exhibit {

struct LineColumn {
  int line = 1;
  int column = 1;
};

class JsonView;

// A JSON text kept as its bytes plus one small node per value, in document
// order: where the value starts, where its key starts (members), and where
// its subtree ends. Strings and numbers are read from the text when asked
// for, so the whole document costs the text and 12 bytes a value, and every
// value's line and column can still be named after parsing.
//
// Values are found by JSON pointer ("/objects/0/components/1/speed") for
// error messages, or walked through JsonView for reading. A search remembers
// where it stopped (so that errors reported in order stay linear): one tree
// is searched by one thread at a time.
class JsonTree {
 public:
  static constexpr uint32_t npos = UINT32_MAX;
  struct Node {
    uint32_t value = npos;  // byte offset where the value starts (npos: never reached)
    uint32_t key = npos;    // members: byte offset of the key's opening quote
    uint32_t end = 0;       // one past the last node of this value's subtree
  };

  void setText(std::string text);
  const std::string& text() const { return text_; }
  const std::vector<Node>& nodes() const { return nodes_; }
  // The document's value (an empty view when nothing was parsed).
  JsonView root() const;

  // Byte offset of the value (or, with `key`, of the member's key) at
  // `pointer`; a pointer that names no value falls back to its nearest
  // recorded ancestor.
  size_t offsetOf(std::string_view pointer, bool key = false) const;
  LineColumn lineColumn(size_t offset) const;
  LineColumn at(std::string_view pointer, bool key = false) const { return lineColumn(offsetOf(pointer, key)); }
  bool has(std::string_view pointer) const;
  // The value at `pointer` (an empty view when there is none).
  JsonView find(std::string_view pointer) const;

  // Building, for the parser: nodes are added in document order; a
  // container's subtree is closed when its last child has been added.
  uint32_t add(uint32_t value, uint32_t key);
  void setValue(uint32_t node, uint32_t offset) { nodes_[node].value = offset; }
  void close(uint32_t node) { nodes_[node].end = static_cast<uint32_t>(nodes_.size()); }
  // A key written twice in one object: as in a parsed JSON value, the member
  // keeps its first place and takes the later value.
  void replaceMember(uint32_t first, uint32_t later);
  // Gives back what was reserved beyond the nodes made, when it is much.
  void shrink();

  // Members of objects, as readers see them: a member written again later
  // is skipped at its later place and read at its first place with the
  // later value.
  bool shadowed(uint32_t node) const { return !shadows_.empty() && shadows_.count(node); }
  uint32_t valueOf(uint32_t member) const {
    if (replaced_.empty()) return member;
    auto it = replaced_.find(member);
    return it == replaced_.end() ? member : it->second;
  }
  // The unescaped key of a member; whether it equals `key`, without copying
  // when the key has no escapes.
  std::string keyOf(uint32_t member) const;
  bool keyIs(uint32_t member, std::string_view key) const;
  // The end of the string token starting at `quote` (one past its closing quote).
  size_t stringEnd(size_t quote) const;

 private:
  struct Found {
    uint32_t node = npos;      // the node the whole pointer names, if any
    uint32_t recorded = npos;  // the deepest node on the way with a value
  };
  Found walk(std::string_view pointer) const;
  uint32_t member(uint32_t object, std::string_view key) const;
  uint32_t element(uint32_t array, size_t index, size_t depth) const;

  std::string text_;
  std::vector<uint32_t> lineStarts_;
  // The column at the start of every kColumnBlock bytes, so that finding a
  // column counts at most one block, however long the line (a minified file).
  static constexpr size_t kColumnBlock = 1024;
  std::vector<int> blockColumns_;
  std::vector<Node> nodes_;
  std::unordered_map<uint32_t, uint32_t> replaced_;  // first member -> node of its last value
  std::unordered_set<uint32_t> shadows_;             // later members read at their first place
  // Errors come in document order: the last element found at each depth is
  // where the next search in the same array starts, so reporting every
  // element of a long array stays linear.
  struct Step {
    uint32_t array = npos;
    size_t index = 0;
    uint32_t node = npos;
  };
  mutable std::vector<Step> steps_;
};

// A value of a JsonTree, read in place. Views are two words and stay valid
// while their tree lives.
class JsonView {
 public:
  JsonView() = default;
  JsonView(const JsonTree* tree, uint32_t node) : tree_(tree), node_(node) {}

  // False for the view of a missing value.
  explicit operator bool() const {
    return tree_ && node_ < tree_->nodes().size() && offset() != JsonTree::npos;
  }
  uint32_t node() const { return node_; }
  uint32_t offset() const { return tree_->nodes()[node_].value; }

  bool isNull() const { return lead() == 'n'; }
  bool isBool() const { return lead() == 't' || lead() == 'f'; }
  bool isString() const { return lead() == '"'; }
  bool isArray() const { return lead() == '['; }
  bool isObject() const { return lead() == '{'; }
  bool isNumber() const {
    const char c = lead();
    return c == '-' || (c >= '0' && c <= '9');
  }
  bool boolean() const { return lead() == 't'; }
  // The unescaped text of a string value.
  std::string string() const;
  // The text's bytes between the quotes when there are no escapes (a view
  // into the file), else false.
  bool rawString(std::string_view& out) const;
  // A number read as the JSON library reads it: integers that fit 64 bits
  // are integers, anything else a double.
  bool number(double& out) const;
  bool integer(long long& out) const;  // false for non-integers and overflow

  // Arrays and objects.
  size_t size() const;
  JsonView find(std::string_view key) const;
  bool contains(std::string_view key) const { return static_cast<bool>(find(key)); }

  class Iterator {
   public:
    Iterator(const JsonTree* tree, uint32_t at, uint32_t end) : tree_(tree), at_(at), end_(end) { settle(); }
    JsonView value() const { return {tree_, tree_->valueOf(at_)}; }
    std::string key() const { return tree_->keyOf(at_); }
    bool keyIs(std::string_view k) const { return tree_->keyIs(at_, k); }
    JsonView operator*() const { return value(); }
    Iterator& operator++() {
      at_ = tree_->nodes()[at_].end;
      settle();
      return *this;
    }
    bool operator!=(const Iterator& o) const { return at_ != o.at_; }

   private:
    void settle() {
      while (at_ < end_ && tree_->shadowed(at_)) at_ = tree_->nodes()[at_].end;
      if (at_ > end_) at_ = end_;
    }
    const JsonTree* tree_;
    uint32_t at_, end_;
  };
  Iterator begin() const;
  Iterator end() const;

  // The value as a JSON library value, for readers that take one (fields,
  // assets, settings): cheap for the small values they read.
  Json toJson() const;

 private:
  char lead() const {
    if (!*this) return '\0';
    const uint32_t at = offset();
    return at < tree_->text().size() ? tree_->text()[at] : '\0';
  }
  const JsonTree* tree_ = nullptr;
  uint32_t node_ = JsonTree::npos;
};

}  // namespace exhibit
