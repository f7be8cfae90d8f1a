#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/core/json.h"

namespace exhibit {
class GameObject;
class Scene;
}

namespace exhibit::web {

// What a keyboard or a screen reader learner is offered in place of a drag
// or a tap on the model, and the name each is given.

// The name a learner hears for an object: its engine.AccessibleName (the
// current language's text of its key, else its text), else its widget
// label's text (which a localization label keeps in the current language),
// else its object name.
std::string accessibleName(Scene& scene, GameObject& object);

// A piece that a press would pick up now: an active object with an enabled
// collider and an enabled KV_Data.DragAndAssemble, or a KVFsmEventForwarder
// whose pointer-down event leads its state machine, from the state it is in
// now, into a state that carries the object (KV_DragAndDrop).
bool isDragPiece(GameObject& object);

// {"pieces": [...], "places": [...]}, each entry {"id", "gen", "name"}: the
// pieces a press picks up now, and the places a piece could be dropped on
// (every other active object with an enabled collider that is no button),
// in scene order, the first of each object name (those that share a name
// answer alike). Both are empty while there is no piece.
Json dragTargets(Scene& scene);

// The screen points (pixels, origin bottom-left) of a drag of `piece` onto
// `place`: where a tool presses on the piece (player/tools screenPointOf),
// and a point of the place that a drop ray meets first once the piece is
// lifted (its own point when that one does, else the first of a grid over
// its collider's bounds that does, else its own point all the same).
bool dragPath(Scene& scene, GameObject& piece, GameObject& place, glm::vec2& from, glm::vec2& to);

}  // namespace exhibit::web
