#pragma once
#include <nlohmann/json.hpp>

namespace exhibit {
// Keys keep their authored order so that maps read back as written.
using Json = nlohmann::ordered_json;
}  // namespace exhibit
