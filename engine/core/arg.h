#pragma once
#include <string>
#include <variant>

#include "engine/core/json.h"

namespace exhibit {

// The one argument a public operation may take: none, bool, int, float or text.
// UI operations that take event data get empty event data (kind EventData).
enum class ArgKind { None, Bool, Int, Float, Text, EventData };

using Arg = std::variant<std::monostate, bool, int, float, std::string>;

const char* argKindName(ArgKind kind);
// Converts an authored JSON value to an argument; null or absent gives none.
Arg argFromJson(const Json& value);
// Coerces an argument to what an operation takes. Numbers convert between int
// and float; none gives the kind's zero. Returns false when it cannot.
bool coerceArg(const Arg& in, ArgKind want, Arg& out);
std::string argToString(const Arg& arg);

}  // namespace exhibit
