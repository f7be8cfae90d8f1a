#pragma once
#include <glm/glm.hpp>

#include "behaviour/common/object_group.h"
#include "engine/core/component.h"
#include "engine/core/type_builder.h"

namespace exhibit {

// Colliderenables: a collider switch tied to its own enabled state. Enabled,
// it enables the colliders of `colenble` and then disables those of
// `coldisable`; disabled, it enables every collider of both lists again.
// The collider of an object is its first collider component.
class Colliderenables : public Component {
 public:
  ObjectGroup colenble;
  ObjectGroup coldisable;

  void onEnable() override;
  void onDisable() override;
  void ColliderEnable();
  void ColliderDisables();

  static void describe(TypeBuilder<Colliderenables>& t);
};

// KV_Colliderenables: the same switch, acting only when called, which also
// moves `objpos` to the local position `pos` after enabling.
class KvColliderenables : public Component {
 public:
  ObjectGroup colenble;
  ObjectGroup coldisable;
  glm::vec3 pos{0.0f};
  Ref<GameObject> objpos;

  void ColliderEnable();
  void ColliderDisables();

  static void describe(TypeBuilder<KvColliderenables>& t);
};

}  // namespace exhibit
