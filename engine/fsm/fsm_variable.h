#pragma once
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/asset.h"
#include "engine/core/game_object.h"
#include "engine/fsm/fsm_enum_type.h"

namespace exhibit {

// The kinds of state-machine variables, by their scene-file names.
enum class FsmVarType { Float, Int, Bool, String, Vector3, Object, GameObject, Enum };

const char* fsmVarTypeName(FsmVarType type);  // "float", ..., "sceneObject", "enum"
bool fsmVarTypeFromName(std::string_view name, FsmVarType& out);
const std::vector<std::string>& fsmVarTypeNames();

// What an object variable holds: an asset (a clip, a timeline, ...) or a scene
// object, or nothing. Assets belong to the scene they were loaded with.
struct FsmObjectValue {
  Asset* asset = nullptr;
  Ref<GameObject> object;

  static FsmObjectValue of(Asset* a) { return {a, {}}; }
  static FsmObjectValue of(GameObject* o) { return {nullptr, Ref<GameObject>(o)}; }
  bool empty() const { return !asset && !object; }
  // The held asset as T (null when it is something else), or the scene object.
  template <class T>
  T* as() const {
    if constexpr (std::is_same_v<T, GameObject>) return object.get();
    else return dynamic_cast<T*>(asset);
  }
  bool operator==(const FsmObjectValue& other) const { return asset == other.asset && object == other.object; }
};

// A variable's value: monostate is none (a variable without a value, or one
// cleared by an action); otherwise the alternative of its FsmVarType.
using FsmVarValue = std::variant<std::monostate, float, int, bool, std::string, glm::vec3, FsmObjectValue,
                                 Ref<GameObject>, FsmEnumValue>;

// Which FsmVarType a C++ value type is.
template <class T>
struct FsmTypeOf;
template <> struct FsmTypeOf<float> { static constexpr FsmVarType value = FsmVarType::Float; };
template <> struct FsmTypeOf<int> { static constexpr FsmVarType value = FsmVarType::Int; };
template <> struct FsmTypeOf<bool> { static constexpr FsmVarType value = FsmVarType::Bool; };
template <> struct FsmTypeOf<std::string> { static constexpr FsmVarType value = FsmVarType::String; };
template <> struct FsmTypeOf<glm::vec3> { static constexpr FsmVarType value = FsmVarType::Vector3; };
template <> struct FsmTypeOf<FsmObjectValue> { static constexpr FsmVarType value = FsmVarType::Object; };
template <> struct FsmTypeOf<Ref<GameObject>> { static constexpr FsmVarType value = FsmVarType::GameObject; };
template <> struct FsmTypeOf<FsmEnumValue> { static constexpr FsmVarType value = FsmVarType::Enum; };

// A named, typed variable of one state machine. Actions reach it through the
// bindings of their fields (fsm_value.h).
struct FsmVariable {
  std::string name;
  FsmVarType type = FsmVarType::Float;
  // For enum variables: the enumeration a member name is read in. A write of
  // another enumeration's value changes it (the value carries its type).
  const FsmEnumType* enumType = nullptr;
  FsmVarValue value;

  bool isNone() const { return std::holds_alternative<std::monostate>(value); }
  // Scene-file form: numbers, bools, texts, [x, y, z], "#id" / "@Name", the
  // member name of an enum; null for none.
  Json toJson() const;
};

// Reads `in` (the scene-file form, never null) as a value of `type`; enum
// member names are read in `enumType`, or given as {"enumType": T, "value": M}.
// Reports problems through `io` and returns false.
bool fsmValueFromJson(FsmVarType type, const FsmEnumType* enumType, const Json& in, ValueIo& io, FsmVarValue& out);
Json fsmValueToJson(const FsmVarValue& value);

}  // namespace exhibit
