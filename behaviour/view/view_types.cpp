/*
 * Adds the view component types to the registry the caller passes in, with one call for each type.
 */
#include "behaviour/behaviour_types.h"
#include "behaviour/view/look_at.h"
#include "behaviour/view/object_orbit.h"
#include "behaviour/view/object_orbit_clamped.h"
#include "behaviour/view/object_orbit_mono.h"
#include "behaviour/view/particle_manage_all.h"
#include "behaviour/view/radial_menu.h"
#include "behaviour/view/restrict_orbit.h"
#include "behaviour/view/smooth_rotation.h"
#include "behaviour/view/zoom_script.h"
#include "engine/core/registry.h"

namespace exhibit {

void registerViewTypes(Registry& registry) {
  registry.add<ObjectOrbit>();
  registry.add<ObjectOrbitClamped>();
  registry.add<RestrictOrbit>();
  registry.add<ObjectOrbitMono>();
  registry.add<ZoomScript>();
  registry.add<RadialMenu>();
  // Shares radial_menu.h with RadialMenu but is a separate component, not a subclass, so it needs
  // its own call.
  registry.add<RadialSecond>();
  registry.add<SmoothRotation>();
  registry.add<LookAt>();
  // Has no include named after it; its declaration arrives through one of the headers above.
  registry.add<RiseUp>();
  registry.add<ParticleManageAll>();
}

}  // namespace exhibit
