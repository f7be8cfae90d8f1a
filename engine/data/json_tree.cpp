#include "engine/data/json_tree.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "engine/data/json_string.h"

namespace exhibit {

void JsonTree::setText(std::string text) {
  text_ = std::move(text);
  lineStarts_.assign(1, 0);
  blockColumns_.clear();
  blockColumns_.reserve(text_.size() / kColumnBlock + 1);
  // Columns count characters, not bytes (UTF-8 continuation bytes are not
  // counted), and a byte-order mark is not a column of the first line.
  const size_t bom = text_.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  int column = 1;
  // Every value is the document, the first in its container or after a
  // comma, so these bound the number of nodes (commas inside strings only
  // make the bound loose).
  size_t values = 1;
  for (size_t i = 0; i < text_.size(); ++i) {
    if (i % kColumnBlock == 0) blockColumns_.push_back(column);
    const char c = text_[i];
    values += c == ',' || c == '[' || c == '{';
    if (c == '\n') {
      lineStarts_.push_back(static_cast<uint32_t>(i + 1));
      column = 1;
    } else if (i >= bom && (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++column;
    }
  }
  nodes_.clear();
  // Reserved once rather than grown by doubling (which holds the old and
  // the new array at once); a value takes at least two bytes of text.
  nodes_.reserve(std::min(values, text_.size() / 3 + 1));
  replaced_.clear();
  shadows_.clear();
  steps_.clear();
}

JsonView JsonTree::root() const { return nodes_.empty() ? JsonView() : JsonView(this, 0); }

uint32_t JsonTree::add(uint32_t value, uint32_t key) {
  const uint32_t index = static_cast<uint32_t>(nodes_.size());
  nodes_.push_back({value, key, index + 1});
  return index;
}

void JsonTree::shrink() {
  if (nodes_.capacity() - nodes_.size() > nodes_.size() / 8) nodes_.shrink_to_fit();
}

void JsonTree::replaceMember(uint32_t first, uint32_t later) {
  replaced_[first] = later;
  shadows_.insert(later);
}

size_t JsonTree::stringEnd(size_t quote) const {
  size_t i = quote + 1;
  while (i < text_.size() && text_[i] != '"') i += text_[i] == '\\' ? 2 : 1;
  return std::min(i + 1, text_.size());
}

namespace {
// The text of a string token with its escapes resolved (the parser has
// checked them already).
std::string unescape(std::string_view token) {
  std::string out;
  if (!decodeJsonString(token, out)) out.assign(token.substr(1, token.size() >= 2 ? token.size() - 2 : 0));
  return out;
}
}  // namespace

std::string JsonTree::keyOf(uint32_t member) const {
  const uint32_t at = nodes_[member].key;
  if (at == npos) return std::string();
  const size_t end = stringEnd(at);
  std::string_view token(text_.data() + at, end - at);
  if (token.find('\\') == std::string_view::npos) return std::string(token.substr(1, token.size() - 2));
  return unescape(token);
}

bool JsonTree::keyIs(uint32_t member, std::string_view key) const {
  const uint32_t at = nodes_[member].key;
  if (at == npos) return false;
  const size_t end = stringEnd(at);
  std::string_view token(text_.data() + at, end - at);
  if (token.find('\\') == std::string_view::npos) return token.substr(1, token.size() - 2) == key;
  return unescape(token) == key;
}

uint32_t JsonTree::member(uint32_t object, std::string_view key) const {
  for (uint32_t c = object + 1; c < nodes_[object].end; c = nodes_[c].end)
    if (!shadowed(c) && keyIs(c, key)) return valueOf(c);
  return npos;
}

uint32_t JsonTree::element(uint32_t array, size_t index, size_t depth) const {
  if (steps_.size() <= depth) steps_.resize(depth + 1);
  Step& s = steps_[depth];
  size_t i = 0;
  uint32_t c = array + 1;
  if (s.array == array && s.index <= index) {
    i = s.index;
    c = s.node;
  }
  for (; c < nodes_[array].end; c = nodes_[c].end, ++i) {
    if (i == index) {
      s = {array, i, c};
      return c;
    }
  }
  return npos;
}

JsonTree::Found JsonTree::walk(std::string_view pointer) const {
  Found f;
  if (nodes_.empty()) return f;
  uint32_t node = 0;
  if (nodes_[0].value != npos) f.recorded = 0;
  size_t i = 0, depth = 0;
  std::string token;
  while (i < pointer.size()) {
    if (pointer[i] != '/') return f;  // not a pointer: its nearest ancestor is the root
    ++i;
    token.clear();
    while (i < pointer.size() && pointer[i] != '/') {
      if (pointer[i] == '~' && i + 1 < pointer.size() && (pointer[i + 1] == '0' || pointer[i + 1] == '1')) {
        token += pointer[i + 1] == '1' ? '/' : '~';
        i += 2;
      } else {
        token += pointer[i++];
      }
    }
    const uint32_t at = nodes_[node].value;
    const char lead = at == npos || at >= text_.size() ? '\0' : text_[at];
    uint32_t next = npos;
    if (lead == '{') {
      next = member(node, token);
    } else if (lead == '[') {
      // Indices are written as the decimal number alone ("0", "12", not "012").
      size_t index = 0;
      auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), index);
      if (ec == std::errc() && end == token.data() + token.size() && !token.empty() &&
          (token.size() == 1 || token[0] != '0'))
        next = element(node, index, depth);
    }
    if (next == npos) return f;
    node = next;
    ++depth;
    if (nodes_[node].value != npos) f.recorded = node;
  }
  f.node = node;
  return f;
}

bool JsonTree::has(std::string_view pointer) const {
  Found f = walk(pointer);
  return f.node != npos && nodes_[f.node].value != npos;
}

JsonView JsonTree::find(std::string_view pointer) const {
  Found f = walk(pointer);
  return f.node != npos && nodes_[f.node].value != npos ? JsonView(this, f.node) : JsonView();
}

size_t JsonTree::offsetOf(std::string_view pointer, bool key) const {
  Found f = walk(pointer);
  if (f.node != npos) {
    const Node& n = nodes_[f.node];
    if (key && n.key != npos) return n.key;
    if (n.value != npos) return n.value;
    // A member whose value was never reached: its key's place.
    if (n.key != npos) return n.key;
  }
  return f.recorded == npos ? 0 : nodes_[f.recorded].value;
}

LineColumn JsonTree::lineColumn(size_t offset) const {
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

// --- JsonView ---

bool JsonView::rawString(std::string_view& out) const {
  if (!isString()) return false;
  const std::string& text = tree_->text();
  const size_t at = offset(), end = tree_->stringEnd(at);
  std::string_view token(text.data() + at, end - at);
  if (token.size() < 2 || token.find('\\') != std::string_view::npos) return false;
  out = token.substr(1, token.size() - 2);
  return true;
}

std::string JsonView::string() const {
  if (!isString()) return std::string();
  std::string_view raw;
  if (rawString(raw)) return std::string(raw);
  const size_t at = offset();
  return unescape(std::string_view(tree_->text()).substr(at, tree_->stringEnd(at) - at));
}

namespace {
enum class NumberKind { Unsigned, Integer, Float };
// The extent and kind of the number token at `at`, as the JSON library's
// reader classifies it.
NumberKind numberToken(const std::string& text, size_t at, size_t& end) {
  NumberKind kind = text[at] == '-' ? NumberKind::Integer : NumberKind::Unsigned;
  end = at;
  while (end < text.size()) {
    const char c = text[end];
    if (c == '.' || c == 'e' || c == 'E') kind = NumberKind::Float;
    else if (!(c == '-' || c == '+' || (c >= '0' && c <= '9'))) break;
    ++end;
  }
  return kind;
}
}  // namespace

bool JsonView::integer(long long& out) const {
  if (!isNumber()) return false;
  const std::string& text = tree_->text();
  size_t end = 0;
  const NumberKind kind = numberToken(text, offset(), end);
  const char* first = text.data() + offset();
  if (kind == NumberKind::Integer) {
    auto [p, ec] = std::from_chars(first, text.data() + end, out);
    return ec == std::errc() && p == text.data() + end;
  }
  if (kind == NumberKind::Unsigned) {
    unsigned long long u = 0;
    auto [p, ec] = std::from_chars(first, text.data() + end, u);
    if (ec != std::errc() || p != text.data() + end) return false;
    out = static_cast<long long>(u);  // as the library converts an unsigned value
    return true;
  }
  return false;
}

bool JsonView::number(double& out) const {
  if (!isNumber()) return false;
  const std::string& text = tree_->text();
  size_t end = 0;
  const NumberKind kind = numberToken(text, offset(), end);
  const char* first = text.data() + offset();
  if (kind == NumberKind::Integer) {
    long long v = 0;
    auto [p, ec] = std::from_chars(first, text.data() + end, v);
    if (ec == std::errc() && p == text.data() + end) {
      out = static_cast<double>(v);
      return true;
    }
  } else if (kind == NumberKind::Unsigned) {
    unsigned long long v = 0;
    auto [p, ec] = std::from_chars(first, text.data() + end, v);
    if (ec == std::errc() && p == text.data() + end) {
      out = static_cast<double>(v);
      return true;
    }
  }
  // The token ends at a delimiter the parser has checked, so strtod reads
  // exactly the token.
  out = std::strtod(first, nullptr);
  return true;
}

size_t JsonView::size() const {
  if (!isArray() && !isObject()) return 0;
  size_t n = 0;
  for (auto it = begin(); it != end(); ++it) ++n;
  return n;
}

JsonView JsonView::find(std::string_view key) const {
  if (!isObject()) return {};
  for (auto it = begin(); it != end(); ++it)
    if (it.keyIs(key)) return it.value();
  return {};
}

JsonView::Iterator JsonView::begin() const {
  if (!isArray() && !isObject()) return end();
  return Iterator(tree_, node_ + 1, tree_->nodes()[node_].end);
}

JsonView::Iterator JsonView::end() const {
  const uint32_t e = node_ == JsonTree::npos ? 0 : tree_->nodes()[node_].end;
  return Iterator(tree_, e, e);
}

Json JsonView::toJson() const {
  if (!*this) return Json();
  switch (lead()) {
    case 'n': return Json();
    case 't': return Json(true);
    case 'f': return Json(false);
    case '"': return Json(string());
    case '[': {
      Json out = Json::array();
      for (JsonView v : *this) out.push_back(v.toJson());
      return out;
    }
    case '{': {
      // Members are already unique (a repeated key is read once), so they go
      // straight to the end of the object's list instead of being searched.
      Json out = Json::object();
      auto& members = static_cast<Json::object_t::Container&>(*out.get_ptr<Json::object_t*>());
      for (auto it = begin(); it != end(); ++it) members.emplace_back(it.key(), it.value().toJson());
      return out;
    }
    default: break;
  }
  const std::string& text = tree_->text();
  size_t end = 0;
  const NumberKind kind = numberToken(text, offset(), end);
  const char* first = text.data() + offset();
  if (kind == NumberKind::Unsigned) {
    Json::number_unsigned_t u = 0;
    auto [p, ec] = std::from_chars(first, text.data() + end, u);
    if (ec == std::errc() && p == text.data() + end) return Json(u);
  } else if (kind == NumberKind::Integer) {
    Json::number_integer_t v = 0;
    auto [p, ec] = std::from_chars(first, text.data() + end, v);
    if (ec == std::errc() && p == text.data() + end) return Json(v);
  }
  return Json(std::strtod(first, nullptr));
}

}  // namespace exhibit
