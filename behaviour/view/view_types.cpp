#include "behaviour/behaviour_types.h"
#include "engine/core/registry.h"

namespace exhibit {

void registerViewTypes(Registry& registry) {
  (void)registry;
}

}  // namespace exhibit
