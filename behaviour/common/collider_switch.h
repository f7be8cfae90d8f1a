#pragma once
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace exhibit {

// Enables or disables the object's collider; an object without one is left
// as it is (it is still moved, shown or carried by the caller).
inline void setColliderEnabled(GameObject& object, bool enabled) {
  if (Collider* collider = object.getComponent<Collider>()) collider->setEnabled(enabled);
}

}  // namespace exhibit
