/*
 * Describes the ray's two fields by member pointer, setting no type name or base.
 */
#include "engine/physics/ray.h"

namespace exhibit {

void Ray::describe(TypeBuilder<Ray>& t) {
  t.field<&Ray::origin>("origin")
      .about("where the ray starts, world space").field<&Ray::direction>("direction")
      .about("the direction it points, world space");
}

}  // namespace exhibit
