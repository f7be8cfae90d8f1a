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
struct AuthoredCall {
  Ref<GameObject> target;
  std::string typeName;  // "" : every component of the target that has the op
  std::string op;
  Arg arg;
  bool hasArg = false;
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
