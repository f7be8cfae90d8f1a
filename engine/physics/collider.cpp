/*
 * Describes the abstract base type that the concrete shapes name as theirs.
 */
#include "engine/physics/collider.h"

namespace exhibit {

void Collider::describe(TypeBuilder<Collider>& t) { t.name("engine.Collider").base<Component>().abstract(); }

}  // namespace exhibit
