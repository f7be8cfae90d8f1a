#pragma once
#include <memory>
#include <string>

#include "engine/core/json.h"

namespace exhibit {

class Asset;
class SceneLoadContext;

// Reads one entry of the scene's "timelines" table:
//   {"duration": 8, "tracks": [{"type": T, "name": N, FIELD: V,
//      "clips": [{"start": S, "duration": D, "easeIn": I, "easeOut": O,
//                 "asset": {"type": A, FIELD: V}}]}]}
// Every problem is reported through `ctx` with its place; the timeline loads
// only when there is none.
std::unique_ptr<Asset> loadTimelineAsset(const std::string& name, const Json& value, SceneLoadContext& ctx);

}  // namespace exhibit
