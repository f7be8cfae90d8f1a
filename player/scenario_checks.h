#pragma once
#include <string>
#include <vector>

#include "engine/core/registry.h"
#include "engine/data/load_error.h"
#include "player/scenario.h"

namespace exhibit {

class Scene;

// The problems of a scenario's steps that its loaded scene shows before any
// step runs, reported like load errors (the step's line and column, its JSON
// pointer, the nearest name): an "#id" that names no object of the scene, a
// call of an operation no component there has or on a component the object
// lacks, a path into such a component, a screen point off the screen, a
// language step in a scene without the component that keeps the language. What can change
// while the scenario runs (objects destroyed, moved off screen) is checked
// when the step runs instead.
// A screen point off the screen is no error (a touch may land anywhere, and
// the engine gets the point as written) but likely a slip: it is added to
// `notes`, when given, for the author to see.
std::vector<LoadError> checkScenarioSteps(const Scenario& scenario, Scene& scene, std::vector<LoadError>* notes = nullptr);

}  // namespace exhibit

namespace exhibit {

// The component type that a scenario's language step drives: the one that
// plays the registry's role "language" (the behaviour layer's localization
// manager registers for it), or null. Its name, for messages.
const Registry::Role* languageRole();
std::string languageKeeperName();

}  // namespace exhibit
