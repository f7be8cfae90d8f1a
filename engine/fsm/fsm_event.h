#pragma once
#include <optional>
#include <string>

#include "engine/core/value_traits.h"

namespace exhibit {

// An event an action sends, by name. None (null in scene files) is not the
// same as the empty name (""): none is never sent, the empty name is sent as
// it is and the machine looks up a transition for "".
class FsmEvent {
 public:
  FsmEvent() = default;
  explicit FsmEvent(std::string name) : name_(std::move(name)) {}

  bool isNone() const { return !name_.has_value(); }
  // None or the empty name: what "requires an event" checks reject.
  bool isNoneOrEmpty() const { return !name_ || name_->empty(); }
  const std::string& name() const {
    static const std::string empty;
    return name_ ? *name_ : empty;
  }
  void clear() { name_.reset(); }

 private:
  friend struct ValueTraits<FsmEvent>;
  std::optional<std::string> name_;
};

template <>
struct ValueTraits<FsmEvent> {
  static const ValueType& type();
};

}  // namespace exhibit
