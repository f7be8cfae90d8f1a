/*
 * Keeps one shared list of scene checks, runs them in the order they were added, and turns each
 * problem into a load error that names a place in a file.
 */
#include "engine/data/scene_checks.h"

#include "engine/data/scene_loader.h"

namespace exhibit {

namespace {
// Built on the first call, so a check added during another file's static initialisation still
// finds a list.
std::vector<SceneCheck>& checks() {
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
  const size_t slash = source.document.file.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : source.document.file.substr(0, slash + 1);
  for (const SceneProblem& p : problems) {
    if (!p.file.empty()) {
      out.push_back({folder + p.file, p.line, p.column, "", p.message});
      out.back().warning = p.warning;
      continue;
    }
    std::string pointer = p.path;
    // A component at "/objects/2/components/0" with the path "states/Idle" gives
    // "/objects/2/components/0/states/Idle".
    if (p.component) {
      auto it = source.componentPaths.find(p.component);
      std::string base = it == source.componentPaths.end() ? std::string() : it->second;
      pointer = p.path.empty() ? base : base + "/" + p.path;
    }
    out.push_back(source.document.errorAt(pointer, p.message));
    out.back().showPath = false;
    out.back().warning = p.warning;
  }
  return out;
}

}  // namespace exhibit
