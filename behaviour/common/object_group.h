#pragma once
#include <vector>

#include "engine/core/game_object.h"

namespace exhibit {

// An ordered array of scene-object references, filled by scene data as a
// JSON array of "#id" (null entries allowed).
using ObjectGroup = std::vector<Ref<GameObject>>;

// Sets each element's active flag, in array order; entries that read as none
// (never set, or destroyed) are skipped.
void showGroup(const ObjectGroup& group);
void hideGroup(const ObjectGroup& group);
void setGroupActive(const ObjectGroup& group, bool active);

}  // namespace exhibit
