#pragma once
#include <vector>

namespace exhibit {

class Scene;
struct SceneProblem;

// The scene check behind `exhibit check`: every state action's errorCheck(),
// placed at the action's entry in the scene file.
void checkStateActions(Scene& scene, std::vector<SceneProblem>& problems);

}  // namespace exhibit
