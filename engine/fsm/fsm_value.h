#pragma once
#include <cstdint>
#include <optional>
#include <type_traits>

#include "engine/fsm/fsm_variable.h"

namespace exhibit {

// How an action field reaches its value: bound to nothing (none), holding its
// own constant (a literal, "a new variable"), or bound to a variable of the
// action's state machine. Scene files write a literal, {"var": "name"}, or null.
class FsmBinding {
 public:
  enum class Mode : uint8_t { None, Literal, Variable };
  Mode mode() const { return mode_; }
  bool isNone() const { return mode_ == Mode::None; }
  bool usesVariable() const { return mode_ == Mode::Variable; }
  // The bound variable; null unless bound to a variable of a machine that
  // still exists (a binding kept in a static field outlives its scene).
  FsmVariable* variable() const;
  // Binds to variable `index` of the machine with handle `machine` (the loader
  // checks the type first).
  void bindVariable(Handle machine, int index) {
    mode_ = Mode::Variable;
    machine_ = machine;
    index_ = index;
  }

 protected:
  Mode mode_ = Mode::None;
  int index_ = -1;
  Handle machine_;
};

// A bound value of kind T. Reading gives the literal, the variable's value, or
// T's zero for none (and for a variable that holds none). Writing with set()
// changes the literal, or the machine's variable (so other actions see it), and
// does nothing for none. Assigning a new FsmValue re-binds the field:
//   everyFrame = FsmBool(false);   // "a new false variable"
//   storeResult.clear();           // none
//   storeResult.set(hit);          // write through the binding
template <class T>
class FsmValue : public FsmBinding {
 public:
  using Value = T;
  FsmValue() = default;
  explicit FsmValue(T literal) : literal_(std::move(literal)) { mode_ = Mode::Literal; }

  const T& value() const {
    if (mode_ == Mode::Literal) return literal_;
    if (mode_ == Mode::Variable)
      if (FsmVariable* v = variable())
        if (const T* p = std::get_if<T>(&v->value)) return *p;
    static const T zero{};
    return zero;
  }
  // Bound to something that holds a value (not none, and not a variable that is none).
  bool hasValue() const {
    if (mode_ == Mode::Literal) return true;
    FsmVariable* v = mode_ == Mode::Variable ? variable() : nullptr;
    return v && !v->isNone();
  }
  void set(const T& v) {
    if (mode_ == Mode::Literal) {
      literal_ = v;
    } else if (mode_ == Mode::Variable) {
      if (FsmVariable* var = variable()) {
        if (T* p = std::get_if<T>(&var->value)) *p = v;  // reuses a text's storage
        else var->value = v;
      }
    }
  }
  // Makes the value none (through a variable binding, the variable's value).
  void setNone() {
    if (mode_ == Mode::Variable) {
      if (FsmVariable* var = variable()) var->value = std::monostate{};
    }
  }
  // Unbinds: the field becomes none. An enum field keeps its enumeration.
  void clear() {
    mode_ = Mode::None;
    index_ = -1;
    machine_ = {};
  }
  void setLiteral(T v) {
    clear();
    mode_ = Mode::Literal;
    literal_ = std::move(v);
  }
  const T& literal() const { return literal_; }

  // Scene objects.
  GameObject* object() const requires std::is_same_v<T, Ref<GameObject>> { return value().get(); }
  // Object variables: the held asset as A, or the scene object.
  template <class A>
  A* as() const requires std::is_same_v<T, FsmObjectValue> { return value().template as<A>(); }
  // Enums: the value as E, or nothing when it is none or of another enumeration.
  template <class E>
  std::optional<E> as() const requires std::is_same_v<T, FsmEnumValue> { return value().template as<E>(); }
  // An enum field that is none but knows which enumeration its literals name.
  template <class E>
  static FsmValue noneOf() requires std::is_same_v<T, FsmEnumValue> {
    FsmValue v;
    v.literal_ = FsmEnumValue{&fsmEnumType<E>(), 0};
    return v;
  }
  const FsmEnumType* enumType() const requires std::is_same_v<T, FsmEnumValue> { return literal_.type; }

 private:
  T literal_{};
};

using FsmFloat = FsmValue<float>;
using FsmInt = FsmValue<int>;
using FsmBool = FsmValue<bool>;
using FsmString = FsmValue<std::string>;
using FsmVector3 = FsmValue<glm::vec3>;
using FsmObject = FsmValue<FsmObjectValue>;
using FsmGameObject = FsmValue<Ref<GameObject>>;
using FsmEnum = FsmValue<FsmEnumValue>;

namespace detail {
enum class FsmBindingRead { Failed, None, Literal, Variable };
// Reads the scene-file form of a binding of `type`: null, {"var": NAME} (bound
// here, to the machine of the action being filled), or a literal (left in
// `literal`).
FsmBindingRead writeFsmBinding(FsmBinding& binding, FsmVarType type, const FsmEnumType* enumType, const Json& in,
                               ValueIo& io, FsmVarValue& literal);
void readFsmBinding(const FsmBinding& binding, const FsmVarValue& literal, Json& out);
std::string fsmBindingKindName(FsmVarType type);
}  // namespace detail

template <class T>
struct ValueTraits<FsmValue<T>> {
  static const ValueType& type() {
    static const ValueType t{
        detail::fsmBindingKindName(FsmTypeOf<T>::value),
        [](const void* src, Json& out) {
          auto* v = static_cast<const FsmValue<T>*>(src);
          detail::readFsmBinding(*v, v->isNone() ? FsmVarValue{} : FsmVarValue(v->literal()), out);
        },
        [](void* dst, const Json& in, ValueIo& io) {
          auto* v = static_cast<FsmValue<T>*>(dst);
          const FsmEnumType* enumType = nullptr;
          if constexpr (std::is_same_v<T, FsmEnumValue>) enumType = v->enumType();
          FsmVarValue literal;
          switch (detail::writeFsmBinding(*v, FsmTypeOf<T>::value, enumType, in, io, literal)) {
            case detail::FsmBindingRead::Failed: return false;
            case detail::FsmBindingRead::None: v->clear(); return true;
            case detail::FsmBindingRead::Variable: return true;
            case detail::FsmBindingRead::Literal: v->setLiteral(std::get<T>(std::move(literal))); return true;
          }
          return false;
        }};
    return t;
  }
};

}  // namespace exhibit
