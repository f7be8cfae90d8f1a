/*
 * Converts an operation's argument between JSON, the Arg variant and text. argFromJson picks the
 * alternative from the JSON value's own type, and coerceArg then fits it to the kind an operation
 * wants or refuses it. Only int and float convert into each other: text is not parsed as a number,
 * and a bool does not count as one.
 */
#include "engine/core/arg.h"

#include <cmath>

namespace exhibit {

const char* argKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "no argument";
    case ArgKind::Bool: return "bool";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::Text: return "text";
    case ArgKind::Payload: return "payload";
  }
  return "?";
}

Arg argFromJson(const Json& value) {
  if (value.is_boolean()) return value.get<bool>();
  // A whole number beyond an int stays a number (a float), which an int
  // operation then refuses, rather than wrapping round to another int.
  if (value.is_number_integer() && value.get<double>() >= -2147483648.0 && value.get<double>() <= 2147483647.0)
    return static_cast<int>(value.get<long long>());
  if (value.is_number()) return value.get<float>();
  if (value.is_string()) return value.get<std::string>();
  return std::monostate{};
}

// Writes out only on success, so a refused argument leaves the caller's value as it was.
bool coerceArg(const Arg& in, ArgKind want, Arg& out) {
  switch (want) {
    case ArgKind::None:
    case ArgKind::Payload:
      // Whatever was passed is accepted and dropped here.
      out = std::monostate{};
      return true;
    case ArgKind::Bool:
      if (std::holds_alternative<std::monostate>(in)) { out = false; return true; }
      if (auto* b = std::get_if<bool>(&in)) { out = *b; return true; }
      return false;
    case ArgKind::Int:
      if (std::holds_alternative<std::monostate>(in)) { out = 0; return true; }
      if (auto* i = std::get_if<int>(&in)) { out = *i; return true; }
      // 3.0 becomes 3 and 3.5 is refused. The range is tested before the cast, because casting a
      // float outside int is undefined.
      if (auto* f = std::get_if<float>(&in)) {
        // Whole and within an int (2^31 is the first float above INT_MAX);
        // not a number and the infinities fail the range test.
        if (!(*f >= -2147483648.0f && *f < 2147483648.0f) || std::floor(*f) != *f) return false;
        out = static_cast<int>(*f);
        return true;
      }
      return false;
    case ArgKind::Float:
      if (std::holds_alternative<std::monostate>(in)) { out = 0.0f; return true; }
      if (auto* f = std::get_if<float>(&in)) { out = *f; return true; }
      // Large ints can be rounded: 16777217 becomes 16777216.
      if (auto* i = std::get_if<int>(&in)) { out = static_cast<float>(*i); return true; }
      return false;
    case ArgKind::Text:
      if (std::holds_alternative<std::monostate>(in)) { out = std::string(); return true; }
      if (auto* s = std::get_if<std::string>(&in)) { out = *s; return true; }
      return false;
  }
  return false;
}

std::string argToString(const Arg& arg) {
  if (auto* b = std::get_if<bool>(&arg)) return *b ? "true" : "false";
  if (auto* i = std::get_if<int>(&arg)) return std::to_string(*i);
  if (auto* f = std::get_if<float>(&arg)) return Json(*f).dump();
  // Dumped as JSON so that text shows in quotes, which tells "1" from 1 in messages.
  if (auto* s = std::get_if<std::string>(&arg)) return Json(*s).dump();
  return "none";
}

}  // namespace exhibit
