#include "engine/data/json_document.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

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
  for (size_t i = 0; i < text_.size(); ++i)
    if (text_[i] == '\n') lineStarts_.push_back(i + 1);
  values_.clear();
  keys_.clear();
}

size_t PositionMap::offsetOf(std::string_view pointer, bool key) const {
  std::string p(pointer);
  if (key)
    if (auto it = keys_.find(p); it != keys_.end()) return it->second;
  while (true) {
    if (auto it = values_.find(p); it != values_.end()) return it->second;
    if (p.empty()) return 0;
    size_t slash = p.rfind('/');
    p.erase(slash == std::string::npos ? 0 : slash);
  }
}

LineColumn PositionMap::lineColumn(size_t offset) const {
  if (offset > text_.size()) offset = text_.size();
  size_t line = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset) - lineStarts_.begin();
  size_t start = lineStarts_.empty() ? 0 : lineStarts_[line - 1];
  // Columns count characters, not bytes: skip UTF-8 continuation bytes.
  int column = 1;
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
      : text_(text), map_(map), doc_(doc), errors_(errors) {
    if (text_.compare(0, 3, "\xEF\xBB\xBF") == 0) cursor_ = 3;
  }

  bool null() override { return scalar(4); }
  bool boolean(bool v) override { return scalar(v ? 4 : 5); }
  bool number_integer(number_integer_t) override { return number(); }
  bool number_unsigned(number_unsigned_t) override { return number(); }
  bool number_float(number_float_t, const string_t&) override { return number(); }
  bool string(string_t&) override {
    size_t start = valueStart();
    cursor_ = stringEnd(start);
    (void)start;
    return true;
  }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override {
    size_t start = valueStart();
    (void)start;
    cursor_ = skip(cursor_) + 1;
    stack_.push_back({true, currentPointer_, 0, {}, {}});
    return true;
  }
  bool key(string_t& k) override {
    Frame& f = stack_.back();
    size_t start = skip(cursor_);
    cursor_ = stringEnd(start);
    std::string pointer = pointerChild(f.pointer, k);
    map_.addKey(pointer, start);
    if (!f.keys.insert(k).second) {
      LineColumn lc = map_.lineColumn(start);
      errors_.push_back({doc_.file, lc.line, lc.column, pointer, "the key \"" + k + "\" is written twice in this object"});
    }
    f.key = k;
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override {
    size_t start = valueStart();
    (void)start;
    cursor_ = skip(cursor_) + 1;
    stack_.push_back({false, currentPointer_, 0, {}, {}});
    return true;
  }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
    // The parser counts characters read, the offending one included; the
    // place to show is where the offending token starts.
    size_t offset = position > 0 ? position - 1 : 0;
    offset = std::min(offset, skip(cursor_));
    LineColumn lc = map_.lineColumn(offset);
    std::string what = ex.what();
    // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..."
    if (auto colon = what.find(": ", what.find("parse error")); colon != std::string::npos) what = what.substr(colon + 2);
    std::string where = stack_.empty() ? std::string() : pointerForNext();
    errors_.push_back({doc_.file, lc.line, lc.column, where, what});
    return false;
  }

 private:
  struct Frame {
    bool object;
    std::string pointer;
    size_t index;
    std::string key;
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
  std::string pointerForNext() const {
    if (stack_.empty()) return "";
    const Frame& f = stack_.back();
    return f.object ? (f.key.empty() ? f.pointer : pointerChild(f.pointer, f.key)) : pointerChild(f.pointer, f.index);
  }
  // Records the start of the value the parser just reported and makes its
  // pointer current (for a container, the pointer its members extend).
  size_t valueStart() {
    size_t start = skip(cursor_);
    currentPointer_ = pointerForNext();
    map_.addValue(currentPointer_, start);
    if (!stack_.empty() && !stack_.back().object) ++stack_.back().index;
    cursor_ = start;
    return start;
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
  std::string currentPointer_;
  std::vector<Frame> stack_;
};

}  // namespace

bool parseJsonDocument(const std::string& file, std::string text, JsonDocument& doc, std::vector<LoadError>& errors) {
  doc.file = file;
  doc.positions.setText(std::move(text));
  const std::string& t = doc.positions.text();
  size_t before = errors.size();
  PositionRecorder recorder(t, doc.positions, doc, errors);
  bool ok = Json::sax_parse(t, &recorder);
  if (!ok) return false;
  doc.json = Json::parse(t);
  (void)before;
  return true;
}

bool loadJsonDocument(const std::string& file, JsonDocument& doc, std::vector<LoadError>& errors) {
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
