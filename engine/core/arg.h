#pragma once
#include <string>
#include <variant>

#include "engine/core/json.h"

namespace exhibit {

// The one argument a public operation may take: none, bool, int, float or text,
// or a payload: a value of a type that scene data cannot write, described by
// the folder that owns it (the UI's pointer event data; see OpPayload in
// type_info.h). A call by name passes a payload operation a default-made value.
enum class ArgKind { None, Bool, Int, Float, Text, Payload };

using Arg = std::variant<std::monostate, bool, int, float, std::string>;

const char* argKindName(ArgKind kind);
// Converts an authored JSON value to an argument; null or absent gives none.
Arg argFromJson(const Json& value);
// Coerces an argument to what an operation takes. Numbers convert between int
// and float; none gives the kind's zero. Returns false when it cannot.
bool coerceArg(const Arg& in, ArgKind want, Arg& out);
std::string argToString(const Arg& arg);

}  // namespace exhibit
