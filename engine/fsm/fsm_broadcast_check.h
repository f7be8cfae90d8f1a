#pragma once
#include <vector>

namespace exhibit {

class Scene;
struct SceneProblem;

// The scene check for state machines that keep each other busy: a warning
// where entering a state sends an event (broadcast, to a named machine or to
// itself) that takes some machine into a state that sends again, round to the
// first (the frame's budget of machine work stops such a chain at run time),
// and where the broadcasts of the start states alone reach more machines
// than that budget allows. Which state each machine is in when an event comes
// is not known before running, so any state with a transition on the event
// counts: the warning says the machines can form such a chain.
void checkBroadcastChains(Scene& scene, std::vector<SceneProblem>& problems);

// Adds that check to the scene checks (once). The `exhibit check` command
// adds it; the engine does not, so that a player that never checks (the web
// player) does not carry it.
void addBroadcastChainCheck();

}  // namespace exhibit
