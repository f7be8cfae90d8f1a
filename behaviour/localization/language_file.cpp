#include "behaviour/localization/language_file.h"

#include <algorithm>

#include "engine/core/json.h"

namespace exhibit {

namespace {

// The engine's JSON type and the same kind of input as the document reader,
// so that the web player carries one copy of the library's reader.
using Sax = Json;

// Receives the reader's events and keeps the top object's string members.
// Anything else (another kind at the top, a member that is not a string)
// stops the reading with an error naming the member.
class TextsReader {
 public:
  using string_t = Sax::string_t;
  using binary_t = Sax::binary_t;
  using number_integer_t = Sax::number_integer_t;
  using number_unsigned_t = Sax::number_unsigned_t;
  using number_float_t = Sax::number_float_t;

  TextsReader(std::string_view json, LanguageTexts& out, std::string& error, LanguageFilePlace& where)
      : json_(json), out_(out), error_(error), where_(where) {}

  bool null() { return scalar("null"); }
  bool boolean(bool) { return scalar("a bool"); }
  bool number_integer(number_integer_t) { return scalar("a number"); }
  bool number_unsigned(number_unsigned_t) { return scalar("a number"); }
  bool number_float(number_float_t, const string_t&) { return scalar("a number"); }
  bool binary(binary_t&) { return scalar("binary data"); }
  bool string(string_t& value) {
    if (depth_ != 1) return scalar("a text");
    out_.insert_or_assign(std::move(key_), std::move(value));
    return true;
  }
  bool start_object(std::size_t) {
    if (depth_ == 0) {
      depth_ = 1;
      return true;
    }
    return nested("an object");
  }
  bool end_object() {
    depth_ = 0;
    return true;
  }
  bool start_array(std::size_t) { return depth_ == 0 ? top("an array") : nested("an array"); }
  bool end_array() { return true; }
  bool key(string_t& k) {
    key_ = std::move(k);
    return true;
  }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
    // The reader's own message, placed at the last character it read (the
    // end of the token it could not use), counted in characters from 1.
    std::string_view what = e.what();
    const size_t colon = what.find(": ");
    if (what.starts_with("[json.exception.parse_error") && colon != std::string_view::npos) what.remove_prefix(colon + 2);
    const size_t at = std::min(position > 0 ? position - 1 : 0, json_.size());
    int line = 1, column = 1;
    for (size_t i = 0; i < at; ++i) {
      const unsigned char ch = static_cast<unsigned char>(json_[i]);
      if (ch == '\n') {
        ++line;
        column = 1;
      } else if ((ch & 0xC0) != 0x80) {
        ++column;  // not a UTF-8 continuation byte
      }
    }
    if (json_.starts_with("\xEF\xBB\xBF") && line == 1) column = std::max(1, column - 1);
    where_.line = line;
    where_.column = column;
    error_ = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": ";
    error_.append(what);
    return false;
  }

 private:
  bool scalar(const char* kind) { return depth_ == 0 ? top(kind) : nested(kind); }
  bool top(const char* kind) {
    error_ = std::string("expected one JSON object of key-to-text members, found ") + kind;
    return false;
  }
  bool nested(const char* kind) {
    where_.member = key_;
    error_ = "the member \"" + key_ + "\" (at " + pointer(key_) + ") is " + kind + ", not a text";
    return false;
  }
  // A JSON pointer to a member of the top object.
  static std::string pointer(const std::string& key) {
    std::string out = "/";
    for (char ch : key) {
      if (ch == '~') out += "~0";
      else if (ch == '/') out += "~1";
      else out += ch;
    }
    return out;
  }
  std::string_view json_;
  LanguageTexts& out_;
  std::string& error_;
  LanguageFilePlace& where_;
  std::string key_;
  int depth_ = 0;
};

bool blank(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

bool readLanguageTexts(std::string_view json, LanguageTexts& out, std::string& error, LanguageFilePlace* where) {
  out.clear();
  error.clear();
  LanguageFilePlace place;
  LanguageFilePlace& at = where ? *where : place;
  at = LanguageFilePlace();
  if (blank(json)) return true;
  TextsReader reader(json, out, error, at);
  const bool ok = Sax::sax_parse(json.begin(), json.end(), &reader);
  if (!ok) {
    out.clear();
    if (error.empty()) error = "the language file could not be read";
    return false;
  }
  return true;
}

}  // namespace exhibit
