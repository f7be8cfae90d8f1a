#pragma once
#include <string>
#include <type_traits>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/value_traits.h"
#include "engine/timeline/exposed_resolver.h"

namespace exhibit {

// A reference from a timeline asset to something in the scene. Assets are
// shared by every director that plays them, so they cannot name objects
// directly; they name a key ({"binding": "voice"}) that each director maps to
// an object or component in its `bindings`. Resolve it while the graph is
// built (createPlayable, or onGraphStart) and keep the result.
template <class T>
struct ExposedRef {
  static_assert(std::is_same_v<T, GameObject> || std::is_base_of_v<Component, T>,
                "exposed references name a scene object or a component");
  std::string exposedName;  // "" : no reference

  // The bound target, or null when the key is empty, not bound, bound to
  // something destroyed, or bound to an object without a T. A "#id" binding
  // gives that object (or its first T); "#id:Type" gives that component when
  // it is a T (or its object, for a scene-object reference).
  T* resolve(const ExposedResolver& resolver) const {
    if (exposedName.empty()) return nullptr;
    const SceneBinding* b = resolver.exposedBinding(exposedName);
    if (!b) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
      return b->gameObject();
    } else if constexpr (std::is_same_v<T, Transform>) {
      GameObject* o = b->gameObject();
      return o ? &o->transform() : nullptr;
    } else {
      if (b->component) return dynamic_cast<T*>(b->component.get());
      GameObject* o = b->object.get();
      if (!o || !TypeOf<T>::info) return nullptr;
      return static_cast<T*>(o->getComponent(*TypeOf<T>::info));
    }
  }
  bool operator==(const ExposedRef&) const = default;
};

namespace detail {
void readExposedName(const std::string& name, Json& out);
bool writeExposedName(std::string& name, const Json& in, ValueIo& io);
}  // namespace detail

// {"binding": "key"}, or null for none.
template <class T>
struct ValueTraits<ExposedRef<T>> {
  static const ValueType& type() {
    static const ValueType t{
        "exposed reference",
        [](const void* src, Json& out) { detail::readExposedName(static_cast<const ExposedRef<T>*>(src)->exposedName, out); },
        [](void* dst, const Json& in, ValueIo& io) {
          return detail::writeExposedName(static_cast<ExposedRef<T>*>(dst)->exposedName, in, io);
        }};
    return t;
  }
};

}  // namespace exhibit
