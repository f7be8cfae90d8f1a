#pragma once
#include <string>

#include "engine/core/json.h"

namespace exhibit {

class GameObject;
class Scene;

// What a scenario can read of a scene, as {PATH: value}: for each object
// with an id its active flag and local pose ("#id.active", "#id.position",
// ...) and every field of its components ("#id:Type.field", the first
// component of each type), then every static field ("Type.field"). A
// recording keeps the differences of this from its start so that its
// replay can say which fields went another way.
Json readableState(Scene& scene);

// The entries of `now` whose value is not the one in `before` (or that
// `before` lacks), as {PATH: value}.
Json changedFields(const Json& before, const Json& now);

// An object named so that a recording can find it again in a fresh load of
// the same scene: "#id", or for an object without an id its place below the
// roots ("/2/0/5": the third root's first child's sixth child).
std::string objectReference(const GameObject& object);
GameObject* findObjectReference(Scene& scene, const std::string& reference);

}  // namespace exhibit
