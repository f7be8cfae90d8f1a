#include "behaviour/behaviour_types.h"
#include "engine/core/registry.h"

namespace exhibit {

void registerLearningTypes(Registry& registry) {
  (void)registry;
}

}  // namespace exhibit
