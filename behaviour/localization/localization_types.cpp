#include "behaviour/behaviour_types.h"
#include "engine/core/registry.h"

namespace exhibit {

void registerLocalizationTypes(Registry& registry) {
  (void)registry;
}

}  // namespace exhibit
