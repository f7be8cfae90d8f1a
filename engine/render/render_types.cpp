#include "engine/core/registry.h"
#include "engine/engine_types.h"

namespace exhibit {

void registerRenderTypes(Registry& registry) {
  (void)registry;
}

}  // namespace exhibit
