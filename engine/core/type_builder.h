#pragma once
#include <concepts>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/core/routine.h"
#include "engine/core/value_traits.h"

namespace exhibit {

class Component;

namespace detail {
void startRoutineOn(void* component, Routine routine);

// A type some folder describes as an operation payload (see OpPayload).
template <class D>
concept PayloadArg = requires {
  { OpPayload<D>::type() } -> std::same_as<const OpPayloadType&>;
};

template <class A>
constexpr ArgKind argKindOf() {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
  else if constexpr (std::is_same_v<D, int>) return ArgKind::Int;
  else if constexpr (std::is_same_v<D, float>) return ArgKind::Float;
  else if constexpr (std::is_same_v<D, std::string>) return ArgKind::Text;
  else if constexpr (PayloadArg<D>) return ArgKind::Payload;
  else static_assert(sizeof(A) == 0, "operations take no argument or one bool, int, float, text or payload "
                                     "(a type with an OpPayload, such as engine/ui's PointerEventData)");
}

template <class A>
decltype(auto) argValue(const Arg& arg) {
  using D = std::remove_cvref_t<A>;
  if constexpr (PayloadArg<D>) {
    // A call by name: a default-made payload (empty event data).
    static D empty;
    empty = D{};
    return static_cast<const D&>(empty);
  } else {
    return std::get<D>(arg);
  }
}

template <class C, class R>
void finish(C* self, R&& result) {
  if constexpr (std::is_same_v<std::remove_cvref_t<R>, Routine>) startRoutineOn(self, std::forward<R>(result));
}

template <auto Method>
struct OpThunk;

template <class C, class R, R (C::*Method)()>
struct OpThunk<Method> {
  using Class = C;
  static constexpr ArgKind kind = ArgKind::None;
  static void invoke(void* self, const Arg&) {
    C* c = static_cast<C*>(self);
    if constexpr (std::is_void_v<R>) (c->*Method)();
    else finish(c, (c->*Method)());
  }
};

template <class C, class R, class A, R (C::*Method)(A)>
struct OpThunk<Method> {
  using Class = C;
  using Argument = std::remove_cvref_t<A>;
  static constexpr ArgKind kind = argKindOf<A>();
  static void invoke(void* self, const Arg& arg) {
    C* c = static_cast<C*>(self);
    if constexpr (std::is_void_v<R>) (c->*Method)(argValue<A>(arg));
    else finish(c, (c->*Method)(argValue<A>(arg)));
  }
  // Payload operations only: `payload` points to an Argument.
  static void invokeWith(void* self, const void* payload) {
    C* c = static_cast<C*>(self);
    const Argument& value = *static_cast<const Argument*>(payload);
    if constexpr (std::is_void_v<R>) (c->*Method)(value);
    else finish(c, (c->*Method)(value));
  }
};

template <class C>
std::unique_ptr<Reflected> createDefault() {
  return std::make_unique<C>();
}

// The shared, out-of-line part of describing a field or an operation: every
// field<&C::x> is its own instantiation, called once, so whatever it does
// inline is repeated for each of the hundreds of fields registered.
void addField(TypeInfo& info, std::string&& name, const ValueType* type, void* (*address)(void*),
              ErasedCall<void, void*> afterSet);
void addProperty(TypeInfo& info, std::string&& name, ErasedCall<Json, const void*> get,
                 ErasedCall<bool, void*, const Json&, ValueIo&> set, bool loadable);

// The thunks of ErasedCall for a class C: `raw` is the function as C's
// registration wrote it.
template <class C>
struct Thunks {
  using Raw = void (*)();
  static void afterSet(Raw raw, void* self) { reinterpret_cast<void (*)(C*)>(raw)(static_cast<C*>(self)); }
  static Json get(Raw raw, const void* self) {
    return reinterpret_cast<Json (*)(const C&)>(raw)(*static_cast<const C*>(self));
  }
  static bool set(Raw raw, void* self, const Json& v, ValueIo& io) {
    return reinterpret_cast<bool (*)(C&, const Json&, ValueIo&)>(raw)(*static_cast<C*>(self), v, io);
  }
};
void addOp(TypeInfo& info, std::string&& name, ArgKind arg, void (*invoke)(void*, const Arg&),
           const OpPayloadType* payload, void (*invokeWith)(void*, const void*));
}  // namespace detail

// Declarative description of a registered type. Each class declares
// `static void describe(TypeBuilder<C>& t);` and defines it in its .cpp:
//   void ObjectOrbitClamped::describe(TypeBuilder<ObjectOrbitClamped>& t) {
//     t.name("Vendrake.ObjectOrbitClamped").base<Component>()
//      .field<&ObjectOrbitClamped::target>("target")
//      .op<&ObjectOrbitClamped::Locatelable>("Locatelable")
//      .staticField("stoporbit", &ObjectOrbitClamped::stoporbit);
//   }
template <class C>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {
    if constexpr (std::is_base_of_v<Reflected, C>) {
      info_.self = [](Reflected* r) -> void* { return static_cast<C*>(r); };
      if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>) info_.create = &detail::createDefault<C>;
    }
    // Components by default, anything else (assets, records) is no component;
    // a base named later hands down its own category.
    info_.category = std::is_base_of_v<Component, C> ? &kComponentCategory : &kOtherCategory;
    if constexpr (std::is_base_of_v<Component, C>) {
      info_.hasUpdate = !std::is_same_v<decltype(&C::update), void (Component::*)()>;
      info_.hasLateUpdate = !std::is_same_v<decltype(&C::lateUpdate), void (Component::*)()>;
    }
  }

  TypeBuilder& name(std::string n) { info_.name = std::move(n); return *this; }
  // Needed only where a type's category differs from its base's.
  TypeBuilder& category(const TypeCategory& c) {
    info_.category = &c;
    categorySet_ = true;
    return *this;
  }
  // B must be registered first (the registry refuses the type otherwise).
  template <class B>
  TypeBuilder& base() {
    static_assert(std::is_base_of_v<B, C>);
    info_.base = TypeOf<B>::info;
    if (!info_.base) missingBase_ = true;
    else if (!categorySet_) info_.category = info_.base->category;
    return *this;
  }
  bool missingBase() const { return missingBase_; }
  // No default instance: abstract bases and types created only by code.
  TypeBuilder& abstract() { info_.create = nullptr; return *this; }

  // A stored field, filled by scene data and read and written by paths.
  template <auto Member>
  TypeBuilder& field(std::string n, void (*afterSet)(C*) = nullptr) {
    using T = std::remove_cvref_t<decltype(std::declval<C&>().*Member)>;
    detail::addField(info_, std::move(n), &ValueTraits<T>::type(),
                     [](void* self) -> void* { return &(static_cast<C*>(self)->*Member); },
                     {reinterpret_cast<void (*)()>(afterSet), &detail::Thunks<C>::afterSet});
#ifndef __EMSCRIPTEN__
    lastStatic_ = false;
#endif
    return *this;
  }

  // A computed reading (and optionally a write) that paths reach by name.
  // Plain functions (lambdas without captures), so that registering one
  // makes no code of its own.
  TypeBuilder& property(std::string n, Json (*get)(const C&), bool (*set)(C&, const Json&, ValueIo&) = nullptr,
                        bool loadable = false) {
    detail::addProperty(info_, std::move(n), {reinterpret_cast<void (*)()>(get), &detail::Thunks<C>::get},
                        {reinterpret_cast<void (*)()>(set), &detail::Thunks<C>::set}, loadable);
#ifndef __EMSCRIPTEN__
    lastStatic_ = false;
#endif
    return *this;
  }

  template <auto Method>
  TypeBuilder& op(std::string n) {
    using Thunk = detail::OpThunk<Method>;
    static_assert(std::is_base_of_v<typename Thunk::Class, C> || std::is_same_v<typename Thunk::Class, C>);
    void (*invoke)(void*, const Arg&) = [](void* self, const Arg& arg) {
      Thunk::invoke(static_cast<typename Thunk::Class*>(static_cast<C*>(self)), arg);
    };
    if constexpr (Thunk::kind == ArgKind::Payload) {
      detail::addOp(info_, std::move(n), Thunk::kind, invoke, &OpPayload<typename Thunk::Argument>::type(),
                    [](void* self, const void* payload) {
                      Thunk::invokeWith(static_cast<typename Thunk::Class*>(static_cast<C*>(self)), payload);
                    });
    } else {
      detail::addOp(info_, std::move(n), Thunk::kind, invoke, nullptr, nullptr);
    }
    return *this;
  }

  // Marks the field added last as finite: writes of "inf", "-inf" or "nan"
  // are refused with an error (an angle or a speed that would turn a pose
  // into NaN). For float, double and vector fields.
  TypeBuilder& finite() {
    const ValueType* v = info_.fields.empty() ? nullptr : detail::finiteVariant(info_.fields.back().type);
    if (!v) throw std::logic_error("finite() follows a float, double or vector field in the describe of '" + info_.name + "'");
    info_.fields.back().type = v;
    return *this;
  }

  // For the catalogue, of the field or static field added last: what it does
  // in one line, and its unit. Every registered field has a description (a
  // test fails otherwise).
#ifdef __EMSCRIPTEN__
  // The web player shows no catalogue: its download carries none of the texts.
  TypeBuilder& about(const char*) { return *this; }
  TypeBuilder& unit(const char*) { return *this; }
#else
  TypeBuilder& about(std::string text) {
    if (lastStatic_) info_.statics.back().about = std::move(text);
    else if (!info_.fields.empty()) info_.fields.back().about = std::move(text);
    return *this;
  }
  TypeBuilder& unit(std::string text) {
    if (!info_.fields.empty()) info_.fields.back().unit = std::move(text);
    return *this;
  }
#endif
  // The kind of value the property added last reads and takes, for the catalogue.
  template <class T>
  TypeBuilder& shows() {
#ifndef __EMSCRIPTEN__
    if (!info_.fields.empty()) info_.fields.back().shownAs = &ValueTraits<T>::type();
#endif
    return *this;
  }

  // Marks the operation added last as call-only: it keeps its UI event name
  // for scene data, but the UI event system does not deliver that event to it.
  TypeBuilder& callOnly() {
    if (!info_.ops.empty()) info_.ops.back().callOnly = true;
    return *this;
  }

  template <class T>
  TypeBuilder& staticField(std::string n, T* address) {
    info_.statics.push_back({std::move(n), &ValueTraits<T>::type(), address});
#ifndef __EMSCRIPTEN__
    lastStatic_ = true;
#endif
    return *this;
  }

 private:
  TypeInfo& info_;
  bool categorySet_ = false;
  bool missingBase_ = false;
  bool lastStatic_ = false;
};

template <class T>
const TypeInfo& ValueTraits<T, std::enable_if_t<DescribedRecord<T>>>::record() {
  static const TypeInfo info = [] {
    TypeInfo i;
    TypeBuilder<T> b(i);
    i.category = &kRecordCategory;  // the builder starts every non-component as "other"
    T::describe(b);
    return i;
  }();
  return info;
}

}  // namespace exhibit
