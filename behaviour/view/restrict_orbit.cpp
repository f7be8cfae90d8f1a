/*
 * Pauses and resumes the scene's clamped orbit from pointer events, looking the controller up on
 * each event and doing nothing when none is found.
 */
#include "behaviour/view/restrict_orbit.h"

#include "behaviour/view/object_orbit_clamped.h"

namespace exhibit {

void RestrictOrbit::OnPointerDown(const PointerEventData&) {
  if (ObjectOrbitClamped* orbit = ObjectOrbitClamped::Instance(scene())) orbit->orbitPaused = true;
}

// Clears the flag outright, whatever set it.
void RestrictOrbit::OnPointerUp(const PointerEventData&) {
  if (ObjectOrbitClamped* orbit = ObjectOrbitClamped::Instance(scene())) orbit->orbitPaused = false;
}

void RestrictOrbit::describe(TypeBuilder<RestrictOrbit>& t) {
  t.name("RestrictOrbit").base<Component>()
      .op<&RestrictOrbit::OnPointerDown>("OnPointerDown")
      .op<&RestrictOrbit::OnPointerUp>("OnPointerUp");
}

}  // namespace exhibit
