#pragma once
#include <string>

#include "engine/core/json.h"

namespace exhibit {

// Whether a value read from a scene matches what a scenario expects.
// Numbers, and each number of an array, match within 1e-4, or within T for
// {"approx": V, "tol": T}; "inf", "-inf" and "nan" stand for those floats.
// Texts, bools and null match exactly; arrays and objects element by element.
bool valueMatches(const Json& expected, const Json& actual);

// JSON text for messages, with floats shown to 7 significant digits (a float
// field's 0.32 reads back as 0.3199999928 in double precision).
std::string displayJson(const Json& value);

}  // namespace exhibit
