#include "engine/core/registry.h"
#include "engine/core/transform.h"
#include "engine/engine_types.h"

namespace exhibit {

void registerCoreTypes(Registry& registry) {
  registry.add<Component>();
  registry.add<Transform>();
}

}  // namespace exhibit
