#include "behaviour/behaviour_types.h"
#include "behaviour/view/object_orbit.h"
#include "behaviour/view/object_orbit_clamped.h"
#include "behaviour/view/restrict_orbit.h"
#include "engine/core/registry.h"

namespace exhibit {

void registerViewTypes(Registry& registry) {
  registry.add<ObjectOrbit>();
  registry.add<ObjectOrbitClamped>();
  registry.add<RestrictOrbit>();
}

}  // namespace exhibit
