#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value_traits.h"

namespace exhibit {

// An enumeration that state-machine enum variables can hold, known by the
// name scene files give as "enumType" ("DirectorWrapMode", "PlayState").
// One descriptor exists per C++ enum; an enum value carries its descriptor,
// so an action can tell a wrap mode from a play state.
struct FsmEnumType {
  std::string name;  // "" until registered
  const std::vector<EnumMember>* members = nullptr;

  const EnumMember* member(int value) const;
  const EnumMember* member(std::string_view name) const;
};

template <class E>
FsmEnumType& fsmEnumType() {
  static FsmEnumType type{"", &EnumTraits<E>::members};
  return type;
}

namespace detail {
void addFsmEnum(FsmEnumType& type, std::string name);
}

// Makes E usable as "enumType": NAME. Folders register the enums their actions
// read and write from their register function.
template <class E>
void registerFsmEnum(std::string name) {
  detail::addFsmEnum(fsmEnumType<E>(), std::move(name));
}

const FsmEnumType* findFsmEnum(std::string_view name);
std::vector<std::string> fsmEnumNames();

// A value of some registered enumeration; `type` null is no value.
struct FsmEnumValue {
  const FsmEnumType* type = nullptr;
  int value = 0;

  template <class E>
  static FsmEnumValue of(E e) {
    return {&fsmEnumType<E>(), static_cast<int>(e)};
  }
  // The value as E, or nothing when it holds another enumeration (or none).
  template <class E>
  std::optional<E> as() const {
    if (type != &fsmEnumType<E>()) return std::nullopt;
    return static_cast<E>(value);
  }
  bool operator==(const FsmEnumValue&) const = default;
};

}  // namespace exhibit
