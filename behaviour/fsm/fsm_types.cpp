/*
 * Defines registerBehaviourFsmTypes with a body that adds nothing to the registry.
 */
#include "behaviour/behaviour_types.h"
#include "engine/core/registry.h"

namespace exhibit {

void registerBehaviourFsmTypes(Registry& registry) {
  (void)registry;
}

}  // namespace exhibit
