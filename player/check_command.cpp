#include <iostream>

#include "engine/core/scene.h"
#include "engine/data/scene_checks.h"
#include "engine/data/scene_loader.h"
#include "player/commands.h"

namespace exhibit {

int checkCommand(const std::string& scenePath) {
  LoadResult loaded = loadScene(scenePath);
  std::vector<LoadError> problems = loaded.errors;
  if (loaded.ok()) {
    std::vector<LoadError> found = runSceneChecks(*loaded.scene, *loaded.source);
    problems.insert(problems.end(), found.begin(), found.end());
  }
  sortByPlace(problems);
  for (const LoadError& e : problems) std::cout << e.text() << "\n";
  return problems.empty() ? kExitOk : kExitUnusable;
}

}  // namespace exhibit
