#include "engine/data/json_document.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/data/json_syntax_hint.h"

namespace exhibit {

std::string pointerChild(std::string_view pointer, std::string_view key) {
  std::string out(pointer);
  out += '/';
  for (char c : key) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}

std::string pointerChild(std::string_view pointer, size_t index) {
  return std::string(pointer) + "/" + std::to_string(index);
}

void PositionMap::setText(std::string text) {
  text_ = std::move(text);
  lineStarts_.assign(1, 0);
  blockColumns_.clear();
  blockColumns_.reserve(text_.size() / kColumnBlock + 1);
  // Columns count characters, not bytes (UTF-8 continuation bytes are not
  // counted), and a byte-order mark is not a column of the first line.
  const size_t bom = text_.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  int column = 1;
  for (size_t i = 0; i < text_.size(); ++i) {
    if (i % kColumnBlock == 0) blockColumns_.push_back(column);
    const char c = text_[i];
    if (c == '\n') {
      lineStarts_.push_back(i + 1);
      column = 1;
    } else if (i >= bom && (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++column;
    }
  }
  nodes_.assign(1, Node{});
  children_.clear();
}

namespace {
// The tokens of a JSON pointer, unescaped ("~1" is '/', "~0" is '~').
std::vector<std::string> pointerTokens(std::string_view pointer) {
  std::vector<std::string> tokens;
  size_t i = 0;
  while (i < pointer.size()) {
    if (pointer[i] != '/') break;  // not a pointer: its nearest ancestor is the root
    ++i;
    std::string token;
    while (i < pointer.size() && pointer[i] != '/') {
      if (pointer[i] == '~' && i + 1 < pointer.size() && (pointer[i + 1] == '0' || pointer[i + 1] == '1')) {
        token += pointer[i + 1] == '1' ? '/' : '~';
        i += 2;
      } else {
        token += pointer[i++];
      }
    }
    tokens.push_back(std::move(token));
  }
  return tokens;
}
}  // namespace

int PositionMap::child(int parent, std::string key) {
  if (nodes_.empty()) nodes_.assign(1, Node{});
  auto [it, added] = children_.try_emplace({parent, std::move(key)}, static_cast<int>(nodes_.size()));
  if (added) nodes_.push_back(Node{});
  return it->second;
}

int PositionMap::member(int parent, std::string_view key) { return child(parent, std::string(key)); }

int PositionMap::element(int parent, size_t index) { return child(parent, std::to_string(index)); }

int PositionMap::nodeFor(std::string_view pointer) {
  if (nodes_.empty()) nodes_.assign(1, Node{});
  int node = 0;
  for (std::string& token : pointerTokens(pointer)) node = child(node, std::move(token));
  return node;
}

int PositionMap::find(std::string_view pointer, bool& exact) const {
  exact = false;
  if (nodes_.empty()) return -1;
  int node = 0;
  int recorded = nodes_[0].value != npos ? 0 : -1;
  std::vector<std::string> tokens = pointerTokens(pointer);
  size_t matched = 0;
  for (std::string& token : tokens) {
    auto it = children_.find({node, std::move(token)});
    if (it == children_.end()) break;
    node = it->second;
    ++matched;
    if (nodes_[node].value != npos) recorded = node;
  }
  exact = matched == tokens.size();
  return exact ? node : recorded;
}

bool PositionMap::has(std::string_view pointer) const {
  bool exact = false;
  int node = find(pointer, exact);
  return exact && node >= 0 && nodes_[node].value != npos;
}

size_t PositionMap::offsetOf(std::string_view pointer, bool key) const {
  bool exact = false;
  int node = find(pointer, exact);
  if (node < 0) return 0;
  if (exact && key && nodes_[node].key != npos) return nodes_[node].key;
  if (nodes_[node].value != npos) return nodes_[node].value;
  // A node made by a key only (its value was never reached): the key's place,
  // else the nearest recorded ancestor.
  if (exact && nodes_[node].key != npos) return nodes_[node].key;
  std::string_view p = pointer;
  while (!p.empty()) {
    size_t slash = p.rfind('/');
    p = p.substr(0, slash == std::string_view::npos ? 0 : slash);
    bool e = false;
    int n = find(p, e);
    if (e && n >= 0 && nodes_[n].value != npos) return nodes_[n].value;
  }
  return nodes_.empty() || nodes_[0].value == npos ? 0 : nodes_[0].value;
}

LineColumn PositionMap::lineColumn(size_t offset) const {
  if (offset > text_.size()) offset = text_.size();
  size_t line = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset) - lineStarts_.begin();
  size_t start = lineStarts_.empty() ? 0 : lineStarts_[line - 1];
  // A byte-order mark is not a column of the first line.
  if (start == 0 && offset >= 3 && text_.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
  // Columns count characters, not bytes: skip UTF-8 continuation bytes.
  // Counting starts at the line's start or the last block start within it.
  int column = 1;
  const size_t block = offset / kColumnBlock;
  if (block < blockColumns_.size() && block * kColumnBlock > start) {
    start = block * kColumnBlock;
    column = blockColumns_[block];
  }
  for (size_t i = start; i < offset; ++i)
    if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) ++column;
  return {static_cast<int>(line), column};
}

LoadError JsonDocument::errorAt(std::string_view pointer, std::string message, bool key) const {
  LineColumn lc = positions.at(pointer, key);
  return {file, lc.line, lc.column, std::string(pointer), std::move(message)};
}

namespace {

// Walks the text alongside the parser's events. The parser has already
// checked the syntax up to each event, so finding a token's extent needs only
// a light scan: skip blanks and separators, then the token itself.
class PositionRecorder : public nlohmann::json_sax<Json> {
 public:
  PositionRecorder(const std::string& text, PositionMap& map, JsonDocument& doc, std::vector<LoadError>& errors)
      : text_(text), map_(map), doc_(doc), errors_(errors), dom_(doc.json, false) {
    if (text_.compare(0, 3, "\xEF\xBB\xBF") == 0) cursor_ = 3;
  }

  // Each event records its position and then builds the document, so the
  // text is parsed once.
  bool null() override { return scalar(4) && dom_.null(); }
  bool boolean(bool v) override { return scalar(v ? 4 : 5) && dom_.boolean(v); }
  bool number_integer(number_integer_t v) override { return number() && dom_.number_integer(v); }
  bool number_unsigned(number_unsigned_t v) override { return number() && dom_.number_unsigned(v); }
  bool number_float(number_float_t v, const string_t& s) override { return number() && dom_.number_float(v, s); }
  bool string(string_t& v) override {
    size_t start = valueStart();
    cursor_ = stringEnd(start);
    return dom_.string(v);
  }
  bool binary(binary_t& v) override { return dom_.binary(v); }
  bool start_object(std::size_t n) override { return open(true) && dom_.start_object(n); }
  bool key(string_t& k) override {
    Frame& f = stack_.back();
    size_t start = skip(cursor_);
    cursor_ = stringEnd(start);
    f.keyNode = map_.member(f.node, k);
    map_.setKey(f.keyNode, start);
    f.key = k;
    if (!f.keys.insert(k).second) {
      LineColumn lc = map_.lineColumn(start);
      errors_.push_back({doc_.file, lc.line, lc.column, pointerOfStack(),
                         "the key \"" + k + "\" is written twice in this object"});
    }
    return dom_.key(k);
  }
  bool end_object() override { return close() && dom_.end_object(); }
  bool start_array(std::size_t n) override { return open(false) && dom_.start_array(n); }
  bool end_array() override { return close() && dom_.end_array(); }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
    // The parser counts characters read, the offending one included; the
    // place to show is where the offending token starts.
    size_t offset = position > 0 ? position - 1 : 0;
    offset = std::min(offset, skip(cursor_));
    std::string what = ex.what();
    // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..."
    if (auto colon = what.find(": ", what.find("parse error")); what.find("parse error") != std::string::npos &&
                                                               colon != std::string::npos)
      what = what.substr(colon + 2);
    // "[json.exception.out_of_range.406] number overflow parsing '1e999'"
    if (what.rfind("[json.exception.", 0) == 0)
      if (auto close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
    what = explainJsonSyntaxError(text_, offset, what);
    LineColumn lc = map_.lineColumn(offset);
    errors_.push_back({doc_.file, lc.line, lc.column, stack_.empty() ? std::string() : pointerOfStack(), what});
    return false;
  }

 private:
  struct Frame {
    bool object;
    int node;
    size_t index = 0;     // arrays: elements seen so far
    std::string key;      // objects: the current member's key
    int keyNode = -1;     // objects: the current member's node
    std::set<std::string> keys;
  };

  size_t skip(size_t i) const {
    while (i < text_.size() && (text_[i] == ' ' || text_[i] == '\t' || text_[i] == '\n' || text_[i] == '\r' ||
                                text_[i] == ',' || text_[i] == ':'))
      ++i;
    return i;
  }
  size_t stringEnd(size_t start) const {
    size_t i = start + 1;
    while (i < text_.size() && text_[i] != '"') i += text_[i] == '\\' ? 2 : 1;
    return i + 1;
  }
  // The pointer of the value the parser reads next (or of the member whose
  // key was just read), built from the open containers only when an error
  // needs it.
  std::string pointerOfStack() const {
    std::string out;
    for (size_t i = 0; i < stack_.size(); ++i) {
      const Frame& f = stack_[i];
      const bool last = i + 1 == stack_.size();
      if (f.object) {
        if (!last || f.keyNode >= 0) out = pointerChild(out, f.key);
      } else {
        // An open child of an array was counted when it started.
        out = pointerChild(out, last ? f.index : f.index - 1);
      }
    }
    return out;
  }
  // Records the start of the value the parser just reported; returns its
  // offset and leaves its node in `current_`.
  size_t valueStart() {
    size_t start = skip(cursor_);
    if (stack_.empty()) {
      current_ = 0;
    } else {
      Frame& f = stack_.back();
      current_ = f.object ? (f.keyNode >= 0 ? f.keyNode : map_.member(f.node, f.key)) : map_.element(f.node, f.index++);
    }
    map_.setValue(current_, start);
    cursor_ = start;
    return start;
  }
  bool open(bool object) {
    if (stack_.size() >= kMaxJsonDepth) {
      size_t start = skip(cursor_);
      LineColumn lc = map_.lineColumn(start);
      errors_.push_back({doc_.file, lc.line, lc.column, pointerOfStack(),
                         "arrays and objects nest more than " + std::to_string(kMaxJsonDepth) + " levels deep"});
      return false;
    }
    valueStart();
    cursor_ = skip(cursor_) + 1;
    stack_.push_back({object, current_, 0, {}, -1, {}});
    return true;
  }
  bool scalar(size_t length) {
    cursor_ = valueStart() + length;
    return true;
  }
  bool number() {
    size_t i = valueStart();
    while (i < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[i])) || text_[i] == '-' ||
                                text_[i] == '+' || text_[i] == '.' || text_[i] == 'e' || text_[i] == 'E'))
      ++i;
    cursor_ = i;
    return true;
  }
  bool close() {
    cursor_ = skip(cursor_) + 1;
    stack_.pop_back();
    return true;
  }

  const std::string& text_;
  PositionMap& map_;
  JsonDocument& doc_;
  std::vector<LoadError>& errors_;
  size_t cursor_ = 0;
  int current_ = 0;
  std::vector<Frame> stack_;
  nlohmann::detail::json_sax_dom_parser<Json> dom_;
};

}  // namespace

bool parseJsonDocument(const std::string& file, std::string text, JsonDocument& doc, std::vector<LoadError>& errors) {
  doc.file = file;
  doc.positions.setText(std::move(text));
  const std::string& t = doc.positions.text();
  PositionRecorder recorder(t, doc.positions, doc, errors);
  bool ok = false;
  try {
    ok = Json::sax_parse(t, &recorder);
    if (!ok) doc.json = Json();
  } catch (const std::exception& e) {
    // The recorder reports every syntax error itself; this is a safety net.
    if (ok) errors.push_back({file, 1, 1, "", std::string("cannot parse the file: ") + e.what()});
    ok = false;
  }
  return ok;
}

bool loadJsonDocument(const std::string& file, JsonDocument& doc, std::vector<LoadError>& errors) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    errors.push_back({file, 0, 0, "", "cannot read the file (it is a folder)"});
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    errors.push_back({file, 0, 0, "", "cannot read the file (it does not exist or is not readable)"});
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parseJsonDocument(file, text.str(), doc, errors);
}

}  // namespace exhibit
