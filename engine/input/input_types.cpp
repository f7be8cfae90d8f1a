#include "engine/input/input_types.h"

#include "engine/core/registry.h"
#include "engine/input/input.h"

namespace exhibit {

void registerInputTypes(Registry& registry) {
  // First among the services, so that every later phase sees this frame's input.
  registry.addService<Input>();
}

}  // namespace exhibit
