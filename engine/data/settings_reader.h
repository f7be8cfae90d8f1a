#pragma once
#include "engine/core/json.h"
#include "engine/core/settings.h"

namespace exhibit {

class SceneLoadContext;

// Reads a "settings" object over `out`, key by key: keys it does not name
// keep their value, so a scenario's overrides can be read over a scene's
// settings. Errors go to `ctx` at `pointer` (the object's JSON pointer).
void readSettings(const Json& settings, SceneSettings& out, SceneLoadContext& ctx, const std::string& pointer);

}  // namespace exhibit
