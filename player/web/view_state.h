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

// What the page keeps across a reload: {"format": "exhibit-progress/2",
// "language": "CURRENT?SECONDARY" or null, "view": the id of the view button
// clicked last or null, "answered": {"locate": N, "assembly": N} (read
// only), "quiz": the place in the quiz shown (quiz_resume.h)}. It holds no
// clock: the text changes only when the learner does something.
Json progressOf(Scene& scene);

// Applies what progressOf gave: the language, then the view (its button is
// clicked) and the place in its quiz. Unknown fields are ignored.
// Everything is checked before anything is applied: false, with nothing
// changed and one warning in the scene's log saying why, when the text is
// not such an object (another format, an older version), the language is not
// two codes joined by '?', the view names no view button that is active in
// the scene, or the quiz place was saved for another module or does not fit
// the scene's quizzes.
bool restoreProgress(Scene& scene, const std::string& text);

}  // namespace exhibit::web
