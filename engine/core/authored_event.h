#pragma once
#include <string>
#include <vector>

#include "engine/core/arg.h"
#include "engine/core/object.h"
#include "engine/core/value_traits.h"

namespace exhibit {

class GameObject;

// An event authored in scene data (a button's click, a slider's change):
// a list of calls `[{"target": "#id", "call": "Op" or "Type.Op", "arg": V}]`.
// Invoking it makes each call in order, as a scene-data call. A call without
// "arg" passes the invoker's argument (a slider passes its value).
//
// Names are resolved once, at load: the type, and for each component type on
// the target its operation with the authored argument already converted.
// Only a component added to the target after loading is looked up by name.
struct AuthoredOp {
  const TypeInfo* type = nullptr;   // a component type found on the target
  const OpInfo* op = nullptr;       // null: that type has no such operation
  const TypeInfo* owner = nullptr;  // the type in its chain declaring `op`
  Arg arg;                          // the authored argument, converted
};

struct AuthoredCall {
  Ref<GameObject> target;
  std::string typeName;  // "" : every component of the target that has the op
  std::string op;
  Arg arg;
  bool hasArg = false;
  const TypeInfo* type = nullptr;  // typeName resolved
  std::vector<AuthoredOp> resolved;
  const AuthoredOp* find(const TypeInfo* t) const {
    for (const AuthoredOp& r : resolved)
      if (r.type == t) return &r;
    return nullptr;
  }
};

struct AuthoredEvent {
  std::vector<AuthoredCall> calls;
  void invoke(const Arg& dynamicArg = {}) const;
  bool empty() const { return calls.empty(); }
};

template <>
struct ValueTraits<AuthoredEvent> {
  static const ValueType& type();
};

}  // namespace exhibit
