/*
 * Registers a component without fields of its own under the type name engine.Rigidbody.
 */
#include "engine/physics/rigidbody.h"

namespace exhibit {

void Rigidbody::describe(TypeBuilder<Rigidbody>& t) { t.name("engine.Rigidbody").base<Component>(); }

}  // namespace exhibit
