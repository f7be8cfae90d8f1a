#pragma once
#include <string>

#include "engine/core/json.h"

namespace exhibit {
class Scene;
}

namespace exhibit::web {

// Every clamped orbit back to its start angles and every zoom to its start
// scale (the player's "reset view"; the bridge puts the camera back itself).
void resetViewControllers(Scene& scene);

// What the page keeps across a reload: {"language": "CURRENT?SECONDARY" or
// null, "view": the id of the view button clicked last or null,
// "answered": {"locate": N, "assembly": N}}.
Json progressOf(Scene& scene);

// Applies what progressOf gave: the language, then the view (its button is
// clicked). Answered counts are read, not written: a quiz starts again at its
// first question, as its view button makes it. Unknown fields are ignored.
// False, with nothing changed, when the text is not such an object, the
// language is not two codes joined by '?', or the view names no view button
// that is active in the scene.
bool restoreProgress(Scene& scene, const std::string& text);

}  // namespace exhibit::web
