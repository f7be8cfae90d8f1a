#include "engine/data/json_document.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <unordered_map>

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

LoadError JsonDocument::errorAt(std::string_view pointer, std::string message, bool key) const {
  LineColumn lc = tree.at(pointer, key);
  return {file, lc.line, lc.column, std::string(pointer), std::move(message)};
}

namespace {

// Walks the text alongside the parser's events, adding a node per value to
// the tree (and, when asked, building the library's value too). The parser
// has already checked the syntax up to each event, so finding a token's
// extent needs only a light scan: skip blanks and separators, then the token.
class TreeBuilder : public nlohmann::json_sax<Json> {
 public:
  TreeBuilder(JsonTree& tree, JsonDocument& doc, std::vector<LoadError>& errors, Json* json)
      : text_(tree.text()), tree_(tree), doc_(doc), errors_(errors) {
    if (json) dom_.emplace(*json, false);
    if (text_.compare(0, 3, "\xEF\xBB\xBF") == 0) cursor_ = 3;
  }

  bool null() override { return scalar(4) && (!dom_ || dom_->null()); }
  bool boolean(bool v) override { return scalar(v ? 4 : 5) && (!dom_ || dom_->boolean(v)); }
  bool number_integer(number_integer_t v) override { return number() && (!dom_ || dom_->number_integer(v)); }
  bool number_unsigned(number_unsigned_t v) override { return number() && (!dom_ || dom_->number_unsigned(v)); }
  bool number_float(number_float_t v, const string_t& s) override {
    return number() && (!dom_ || dom_->number_float(v, s));
  }
  bool string(string_t& v) override {
    cursor_ = tree_.stringEnd(valueStart());
    return !dom_ || dom_->string(v);
  }
  bool binary(binary_t& v) override { return !dom_ || dom_->binary(v); }
  bool start_object(std::size_t n) override { return open(true) && (!dom_ || dom_->start_object(n)); }
  bool key(string_t& k) override {
    Frame& f = stack_.back();
    const size_t start = skip(cursor_);
    cursor_ = tree_.stringEnd(start);
    f.keyNode = tree_.add(JsonTree::npos, static_cast<uint32_t>(start));
    f.key = k;
    if (uint32_t first = firstWith(f, k); first != JsonTree::npos) {
      tree_.replaceMember(first, f.keyNode);
      LineColumn lc = tree_.lineColumn(start);
      errors_.push_back({doc_.file, lc.line, lc.column, pointerOfStack(),
                         "the key \"" + k + "\" is written twice in this object"});
    } else {
      remember(f, k, f.keyNode);
    }
    return !dom_ || dom_->key(k);
  }
  bool end_object() override { return close() && (!dom_ || dom_->end_object()); }
  bool start_array(std::size_t n) override { return open(false) && (!dom_ || dom_->start_array(n)); }
  bool end_array() override { return close() && (!dom_ || dom_->end_array()); }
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
    LineColumn lc = tree_.lineColumn(offset);
    errors_.push_back({doc_.file, lc.line, lc.column, stack_.empty() ? std::string() : pointerOfStack(), what});
    return false;
  }

  // After a failed parse: the containers still open end where the text
  // stopped being read, so the partial tree can still be searched.
  void closeOpen() {
    while (!stack_.empty()) {
      tree_.close(stack_.back().node);
      stack_.pop_back();
    }
  }

 private:
  struct Frame {
    bool object = false;
    uint32_t node = 0;
    size_t index = 0;                   // arrays: elements seen so far
    uint32_t keyNode = JsonTree::npos;  // objects: the current member's node
    std::string key;                    // objects: the current member's key
    size_t firstKey = 0;                // objects: where this object's keys start in keys_
    // Objects with many members find repeated keys by hash instead of a scan.
    std::unique_ptr<std::unordered_map<std::string, uint32_t>> many;
  };
  static constexpr size_t kScanKeys = 16;

  // The first member of the innermost object `f` with key `k`, if any.
  uint32_t firstWith(const Frame& f, const std::string& k) const {
    if (f.many) {
      auto it = f.many->find(k);
      return it == f.many->end() ? JsonTree::npos : it->second;
    }
    for (size_t i = f.firstKey; i < keys_.size(); ++i)
      if (keys_[i].first == k) return keys_[i].second;
    return JsonTree::npos;
  }
  void remember(Frame& f, const std::string& k, uint32_t node) {
    if (!f.many && keys_.size() - f.firstKey >= kScanKeys) {
      f.many = std::make_unique<std::unordered_map<std::string, uint32_t>>();
      for (size_t i = f.firstKey; i < keys_.size(); ++i) f.many->emplace(std::move(keys_[i].first), keys_[i].second);
      keys_.resize(f.firstKey);
    }
    if (f.many) f.many->emplace(k, node);
    else keys_.emplace_back(k, node);
  }

  size_t skip(size_t i) const {
    while (i < text_.size() && (text_[i] == ' ' || text_[i] == '\t' || text_[i] == '\n' || text_[i] == '\r' ||
                                text_[i] == ',' || text_[i] == ':'))
      ++i;
    return i;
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
        if (!last || f.keyNode != JsonTree::npos) out = pointerChild(out, f.key);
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
    const size_t start = skip(cursor_);
    const uint32_t at = static_cast<uint32_t>(start);
    if (stack_.empty()) {
      current_ = tree_.add(at, JsonTree::npos);
    } else {
      Frame& f = stack_.back();
      if (f.object) {
        current_ = f.keyNode;
        tree_.setValue(current_, at);
      } else {
        current_ = tree_.add(at, JsonTree::npos);
        ++f.index;
      }
    }
    cursor_ = start;
    return start;
  }
  bool open(bool object) {
    if (stack_.size() >= kMaxJsonDepth) {
      size_t start = skip(cursor_);
      LineColumn lc = tree_.lineColumn(start);
      errors_.push_back({doc_.file, lc.line, lc.column, pointerOfStack(),
                         "arrays and objects nest more than " + std::to_string(kMaxJsonDepth) + " levels deep"});
      return false;
    }
    valueStart();
    cursor_ = skip(cursor_) + 1;
    Frame f;
    f.object = object;
    f.node = current_;
    f.firstKey = keys_.size();
    stack_.push_back(std::move(f));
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
    tree_.close(stack_.back().node);
    keys_.resize(stack_.back().firstKey);
    stack_.pop_back();
    return true;
  }

  const std::string& text_;
  JsonTree& tree_;
  JsonDocument& doc_;
  std::vector<LoadError>& errors_;
  size_t cursor_ = 0;
  uint32_t current_ = 0;
  std::vector<Frame> stack_;
  // The keys of the open objects, innermost last (duplicates are found among
  // their own object's keys).
  std::vector<std::pair<std::string, uint32_t>> keys_;
  std::optional<nlohmann::detail::json_sax_dom_parser<Json>> dom_;
};

}  // namespace

bool parseJsonDocument(const std::string& file, std::string text, JsonDocument& doc, std::vector<LoadError>& errors,
                       bool withJson) {
  doc.file = file;
  doc.json = Json();
  if (text.size() >= JsonTree::npos) {
    doc.tree.setText(std::string());
    errors.push_back({file, 0, 0, "", "the file is too large to read (4 GB or more)"});
    return false;
  }
  doc.tree.setText(std::move(text));
  TreeBuilder builder(doc.tree, doc, errors, withJson ? &doc.json : nullptr);
  const size_t before = errors.size();
  bool ok = false;
  try {
    ok = Json::sax_parse(doc.tree.text(), &builder);
  } catch (const std::exception& e) {
    // The builder reports every syntax error itself; this is a safety net.
    if (errors.size() == before) errors.push_back({file, 1, 1, "", std::string("cannot parse the file: ") + e.what()});
    ok = false;
  }
  if (!ok) {
    builder.closeOpen();
    doc.json = Json();
  }
  doc.tree.shrink();
  return ok;
}

bool loadJsonDocument(const std::string& file, JsonDocument& doc, std::vector<LoadError>& errors, bool withJson) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    errors.push_back({file, 0, 0, "", "cannot read the file (it is a folder)"});
    return false;
  }
  std::string text, why;
  if (!readFileText(file, text, &why)) {
    errors.push_back({file, 0, 0, "", "cannot read the file (" + why + ")"});
    return false;
  }
  return parseJsonDocument(file, std::move(text), doc, errors, withJson);
}

bool readFileText(const std::string& file, std::string& text, std::string* why) {
  text.clear();
  auto fail = [&](std::string reason) {
    if (why) *why = std::move(reason);
    text.clear();
    return false;
  };
  // The kind and size are checked before opening: opening a pipe waits for a
  // writer, and a device never ends.
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (ec || !std::filesystem::exists(status)) return fail("it does not exist or is not readable");
  if (std::filesystem::is_directory(status)) return fail("it is a folder");
  if (!std::filesystem::is_regular_file(status)) return fail("it is not a regular file");
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) return fail("it does not exist or is not readable");
  const std::string limit = std::to_string(kMaxFileBytes >> 20) + " MB";
  if (size > kMaxFileBytes)
    return fail("it is " + std::to_string(size) + " bytes, more than the limit of " + limit);
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) return fail("it does not exist or is not readable");
  // Straight into the string, with no growing copies; a file that grew since
  // is read on up to the limit.
  text.resize(static_cast<size_t>(size));
  text.resize(std::fread(text.data(), 1, text.size(), in));
  char buffer[16384];
  size_t got = 0;
  while (text.size() <= kMaxFileBytes && (got = std::fread(buffer, 1, sizeof buffer, in)) > 0) text.append(buffer, got);
  const bool ok = !std::ferror(in);
  std::fclose(in);
  if (!ok) return fail("it could not be read");
  if (text.size() > kMaxFileBytes) return fail("it grew to more than the limit of " + limit + " while being read");
  return true;
}

}  // namespace exhibit
