/*
 * Keeps one list of checks for the whole program and runs them over a loaded scene in the order
 * they were added, turning what they find into errors placed in the scene's document.
 */
#include "engine/data/scene_checks.h"

#include "engine/data/scene_loader.h"

namespace exhibit {

namespace {
std::vector<SceneCheck>& checks() {
  // Built at first use, so a check can be added while static objects are still being set up.
  static std::vector<SceneCheck> list;
  return list;
}
}  // namespace

void addSceneCheck(SceneCheck check) { checks().push_back(std::move(check)); }
const std::vector<SceneCheck>& sceneChecks() { return checks(); }

std::vector<LoadError> runSceneChecks(Scene& scene, const SceneSource& source) {
  std::vector<SceneProblem> problems;
  for (const SceneCheck& check : checks()) check(scene, problems);
  std::vector<LoadError> out;
  for (const SceneProblem& p : problems) {
    std::string pointer = p.path;
    if (p.component) {
      auto it = source.componentPaths.find(p.component);
      std::string base = it == source.componentPaths.end() ? std::string() : it->second;
      // With the base "/objects/2/components/0", the path "states/Idle" becomes
      // "/objects/2/components/0/states/Idle".
      pointer = p.path.empty() ? base : base + "/" + p.path;
    }
    out.push_back(source.document.errorAt(pointer, p.message));
    out.back().showPath = false;
  }
  return out;
}

}  // namespace exhibit
