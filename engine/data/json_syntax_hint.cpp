/*
 * Turns a JSON parser message into advice by looking for known phrases in it and at the characters
 * around the error offset. The checks run in order and the first match returns, so specific cases
 * must stay ahead of broader ones that would also match. The phrases follow the parser library's
 * wording; a message that matches none comes back unchanged. The offset moves only for a trailing
 * or a missing comma, where the place to fix lies before the stop.
 */
#include "engine/data/json_syntax_hint.h"

#include <cctype>

namespace exhibit {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The offset of the last character before `offset` that is not blank, or npos.
size_t previousToken(const std::string& text, size_t offset) {
  size_t i = std::min(offset, text.size());
  while (i > 0 && blank(text[i - 1])) --i;
  return i == 0 ? std::string::npos : i - 1;
}

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// The word the parser could not read, for "unknown word 'tru'".
std::string wordAt(const std::string& text, size_t offset) {
  // The offset may fall inside a word, so this backs up to its first letter.
  size_t start = std::min(offset, text.size());
  while (start > 0 && std::isalpha(static_cast<unsigned char>(text[start - 1]))) --start;
  size_t end = start;
  while (end < text.size() && end - start < 40 && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) ++end;
  return text.substr(start, end - start);
}

}  // namespace

std::string explainJsonSyntaxError(const std::string& text, size_t& offset, const std::string& what) {
  const char at = offset < text.size() ? text[offset] : '\0';
  const size_t before = previousToken(text, offset);
  const char prev = before == std::string::npos ? '\0' : text[before];

  // For "[1,]" the parser stops at ']' (offset 3), and the offset moves back to the comma at 2.
  if ((at == '}' || at == ']') && prev == ',') {
    offset = before;
    return std::string("a trailing comma: remove this ','; nothing may follow the last ") +
           (at == '}' ? "member of an object" : "element of an array");
  }
  // The parser wanted a separator or the closing bracket and found a value: a comma belongs after the value before it.
  const bool inObject = contains(what, "while parsing object -") && contains(what, "expected '}'");
  // The dash in the object test keeps out "object key" and "object separator" messages, which have
  // their own checks below.
  const bool inArray = contains(what, "while parsing array -") && contains(what, "expected ']'");
  // Must precede the missing-comma case, which would otherwise claim "[1}".
  if ((inObject || inArray) && (at == '}' || at == ']'))
    return std::string("'") + at + "' where the " + (inObject ? "object" : "array") + " needs its closing '" + (inObject ? "}" : "]") +
           "' (brackets that do not match)";
  if ((inObject || inArray) && !contains(what, "end of input") && before != std::string::npos) {
    // In "[1 2]" the parser stops at 3; the offset becomes 2, just after the 1.
    offset = before + 1;
    return std::string("a ',' is missing here, between two ") + (inObject ? "members of the object" : "elements of the array") +
           " (or the " + (inObject ? "object" : "array") + " lacks its closing '" + (inObject ? "}" : "]") + "')";
  }
  if (contains(what, "unexpected end of input") && before == std::string::npos) return "the file is empty: expected a JSON value";
  if (contains(what, "unexpected end of input")) {
    if (contains(what, "while parsing object") || contains(what, "while parsing array"))
      return "the file ends before every object and array is closed: a '}' or ']' is missing";
    // Reached for text such as "[1,", where the parser was reading a value, not the array.
    return "the file ends where a value should be";
  }
  if (contains(what, "missing closing quote")) return "a text is missing its closing '\"'";
  if (contains(what, "; expected end of input"))
    return std::string("text after the end of the document") + (at == '}' || at == ']' ? ": one '" + std::string(1, at) + "' too many?" : "");
  if (at == '\'' || (contains(what, "invalid literal") && contains(what, "last read: '") && text.find('\'', offset) == offset))
    return "texts and keys are written in double quotes (\"), not single quotes";
  // Tested before the invalid-literal case, which would call an unquoted key a bad value.
  if (contains(what, "while parsing object key") && std::isalpha(static_cast<unsigned char>(at)))
    return "a key is a text in double quotes: write \"" + wordAt(text, offset) + "\"";
  if (contains(what, "while parsing object separator"))
    return "a ':' is missing here, between the key and its value";
  if (contains(what, "invalid literal") && std::isalpha(static_cast<unsigned char>(at))) {
    const std::string word = wordAt(text, offset);
    return "'" + word + "' is no JSON value: values are numbers, texts in double quotes, true, false, null, arrays and objects";
  }
  return what;
}

}  // namespace exhibit
