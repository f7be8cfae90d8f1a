#pragma once
#include "engine/fsm/fsm_value.h"

namespace exhibit {

// An action's "which object": the machine's own object, a specified one, or
// none (names no object). Scene files write "owner", "#id", {"var": NAME} (a
// sceneObject variable), or null.
class FsmOwnerDefault {
 public:
  enum class Mode : uint8_t { None, Owner, Specified };

  FsmOwnerDefault() = default;
  static FsmOwnerDefault owner() {
    FsmOwnerDefault o;
    o.mode_ = Mode::Owner;
    return o;
  }
  static FsmOwnerDefault specified(FsmGameObject object) {
    FsmOwnerDefault o;
    o.mode_ = Mode::Specified;
    o.object_ = std::move(object);
    return o;
  }

  Mode mode() const { return mode_; }
  bool isNone() const { return mode_ == Mode::None; }
  const FsmGameObject& specifiedObject() const { return object_; }
  // The object this names, given the machine's own object; null for none, for
  // a destroyed object and for a variable that holds none.
  GameObject* resolve(GameObject* owner) const {
    switch (mode_) {
      case Mode::None: return nullptr;
      case Mode::Owner: return owner;
      case Mode::Specified: return object_.object();
    }
    return nullptr;
  }
  void clear() { *this = FsmOwnerDefault(); }

 private:
  friend struct ValueTraits<FsmOwnerDefault>;
  Mode mode_ = Mode::None;
  FsmGameObject object_;
};

template <>
struct ValueTraits<FsmOwnerDefault> {
  static const ValueType& type();
};

}  // namespace exhibit
