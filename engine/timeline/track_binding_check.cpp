/*
 * Goes over the directors of a scene that have a timeline and adds a problem for each
 * trackBindings key that matches no track name, with the nearest name as a hint if there is one.
 */
#include "engine/timeline/track_binding_check.h"

#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/data/json_document.h"
#include "engine/data/scene_checks.h"
#include "engine/timeline/director.h"

namespace exhibit {

void checkTrackBindings(Scene& scene, std::vector<SceneProblem>& problems) {
  if (!TypeOf<Director>::info) return;
  for (Component* c : scene.componentsOf<Director>()) {
    auto* d = static_cast<Director*>(c);
    if (!d->timeline) continue;
    std::vector<std::string> names;
    for (auto& track : d->timeline->tracks) names.push_back(track->name);
    // The check runs one way: a track that no key names is not a problem.
    for (auto& [key, binding] : d->trackBindings) {
      if (std::find(names.begin(), names.end(), key) != names.end()) continue;
      std::string near = nearestName(key, names);
      problems.push_back({c, pointerChild("trackBindings", key),
                          "trackBindings names '" + key + "', which is no track of the timeline '" + d->timeline->name +
                              "'" + (near.empty() ? "" : "; did you mean '" + near + "'?")});
    }
  }
}

}  // namespace exhibit
