/*
 * Registers Component before Transform, since a base type must be registered before its subtypes.
 */
#include "engine/core/core_types.h"

#include "engine/core/registry.h"
#include "engine/core/transform.h"

namespace exhibit {

void registerCoreTypes(Registry& registry) {
  registry.add<Component>();
  registry.add<Transform>();
}

}  // namespace exhibit
