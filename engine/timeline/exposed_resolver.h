#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace exhibit {

// What a director binding names: an object ("#id"), or one component of it
// ("#id:Type"). Both are weak; a destroyed target reads as none.
struct SceneBinding {
  Ref<GameObject> object;
  Ref<Component> component;  // set for "#id:Type"

  // The bound component if one was named, else the object.
  Object* get() const {
    if (component) return component.get();
    return object.get();
  }
  GameObject* gameObject() const {
    if (Component* c = component.get()) return &c->gameObject();
    return object.get();
  }
  static SceneBinding of(GameObject* o) { return {Ref<GameObject>(o), {}}; }
  static SceneBinding of(Component* c) {
    return {Ref<GameObject>(c ? &c->gameObject() : nullptr), Ref<Component>(c)};
  }
};

template <>
struct ValueTraits<SceneBinding> {
  static const ValueType& type();
};

// The table exposed references resolve through: a director's bindings.
class ExposedResolver {
 public:
  virtual ~ExposedResolver() = default;
  // The binding of `key`, or null when the key is not bound.
  virtual const SceneBinding* exposedBinding(const std::string& key) const = 0;
};

}  // namespace exhibit
