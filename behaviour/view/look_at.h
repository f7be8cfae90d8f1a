#pragma once
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"

namespace exhibit {

// LookAt: keeps its object facing the way `target` faces (by default the
// main camera), upright: the forward axis follows the target's, the world up
// stays up, and the target's roll is not copied. Runs after every update.
class LookAt : public Component {
 public:
  Ref<Transform> target;

  void lateUpdate() override;

  static void describe(TypeBuilder<LookAt>& t);
};

// RiseUp (authored as upup): lets its object rise along the world up direction at `speed` units
// per second.
class RiseUp : public Component {
 public:
  float speed = 0.0f;

  void update() override;

  static void describe(TypeBuilder<RiseUp>& t);
};

}  // namespace exhibit
