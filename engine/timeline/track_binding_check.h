#pragma once
#include <vector>

namespace exhibit {

class Scene;
struct SceneProblem;

// `exhibit check`: every trackBindings key of a director names a track of
// its timeline.
void checkTrackBindings(Scene& scene, std::vector<SceneProblem>& problems);

}  // namespace exhibit
