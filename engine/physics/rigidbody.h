#pragma once
#include "engine/core/component.h"
#include "engine/core/type_builder.h"

namespace exhibit {

// Marks the object that owns the colliders on it and below it: a raycast hit
// on any of them names this object as its owner. There is no simulation.
class Rigidbody : public Component {
 public:
  static void describe(TypeBuilder<Rigidbody>& t);
};

}  // namespace exhibit
