#pragma once
#include <functional>
#include <string>
#include <vector>

namespace exhibit {

class Scene;
class Component;
struct SceneSource;
struct LoadError;

// A problem that a check finds in a loaded scene. Its place is `path`, a JSON
// pointer into the scene file ("/objects/2/components/0/states/Idle"), or,
// when `component` is given, a pointer relative to that component's entry
// ("states/Idle/actions/1"; empty for the entry itself).
// A problem in another file of the module (a language file) names it in
// `file`, relative to the scene file's folder as the scene names it, with its
// own `line` and `column`. A warning is reported but is no problem of the
// scene: `exhibit check` still passes.
struct SceneProblem {
  const Component* component = nullptr;
  std::string path;
  std::string message;
  std::string file{};
  int line = 0;
  int column = 0;
  bool warning = false;
};

// Checks that `exhibit check` runs over a loaded scene, such as the state
// machines' action error checks. Subsystems add theirs when they register.
using SceneCheck = std::function<void(Scene&, std::vector<SceneProblem>&)>;
void addSceneCheck(SceneCheck check);
const std::vector<SceneCheck>& sceneChecks();

// Runs every check and places each problem in the scene file.
std::vector<LoadError> runSceneChecks(Scene& scene, const SceneSource& source);

}  // namespace exhibit
