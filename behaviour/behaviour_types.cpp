/*
 * Fills a type registry by calling the registration functions of the behaviour layer in a fixed
 * order; the one-time entry point puts the engine's types into the global registry first.
 */
#include "behaviour/behaviour_types.h"

#include "engine/core/registry.h"
#include "engine/engine_types.h"

namespace exhibit {

void registerBehaviourTypes(Registry& registry) {
  registerCommonTypes(registry);
  registerViewTypes(registry);
  registerLearningTypes(registry);
  registerLocalizationTypes(registry);
  registerSceneTypes(registry);
  registerBehaviourTimelineTypes(registry);
  registerBehaviourFsmTypes(registry);
}

void registerAllTypes() {
  static bool done = false;
  if (done) return;
  // Set before the work, so a nested call returns at once.
  done = true;
  registerEngineTypes(Registry::global());
  registerBehaviourTypes(Registry::global());
}

}  // namespace exhibit
