/*
 * Gives each supported C++ type a ValueType: a name plus a function that reads a value out as JSON
 * and one that writes JSON into a value, reached through ValueTraits<T>::type(). Both functions
 * take untyped pointers and cast them back to T, so a caller must pair a table with memory that
 * really holds that T. Arrays and maps call the table of their element type, so nested C++ types
 * are handled by nested calls. A write returns false on failure, and the ValueIo passed down the
 * calls carries the path of the value being written. Enum, reference, array and map writes change
 * their target only on success.
 */
#pragma once
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/object.h"
#include "engine/core/type_info.h"

namespace exhibit {

// Names are enough here, but C must be complete where the Ref<C> kind below is used, because
// is_base_of and the static_cast need to see its bases.
class GameObject;
class Transform;
class Component;

// The registered TypeInfo of a class, filled in when the class registers.
template <class T>
struct TypeOf {
  // The reference kinds below store the address of this pointer, not its value, so their tables
  // can be built before the class registers and still see the info afterwards.
  static inline const TypeInfo* info = nullptr;
};

// Enums describe their members by specialising EnumTraits:
//   template <> struct EnumTraits<WrapMode> {
//     static inline const std::vector<EnumMember> members = {{"Once", 1}, ...};
//   };
template <class E>
struct EnumTraits;

// A bit per layer; -1 is every layer.
struct LayerMask {
  int value = -1;
  // The range test comes first because shifting a 32-bit int by a negative count or by 32 and more
  // is undefined. With value 5 (binary 101), layers 0 and 2 are contained and layer 1 is not.
  bool contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1; }
  bool operator==(const LayerMask&) const = default;
};

// ValueTraits<T>::type() describes how T reads and writes as JSON. Modules add
// their own kinds by specialising it.
template <class T, class Enable = void>
struct ValueTraits;

namespace detail {
const ValueType& boolType();
const ValueType& intType();
const ValueType& floatType();
// The kind that refuses "inf", "-inf" and "nan" for a float, double or vector
// kind (null for any other kind): fields marked `finite()` in their describe.
const ValueType* finiteVariant(const ValueType* type);
const ValueType& doubleType();
const ValueType& textType();
const ValueType& nullableTextType();
const ValueType& vec2Type();
const ValueType& vec3Type();
const ValueType& vec4Type();
const ValueType& layerMaskType();
const ValueType& objectRefType();
const ValueType& transformRefType();

// Shared pieces of the template kinds below.
bool writeEnum(int& dst, const Json& in, ValueIo& io, const std::vector<EnumMember>& members);
void readEnum(int src, Json& out, const std::vector<EnumMember>& members);
// The Ref<C> kind casts the result to C without a check of its own, so what comes back must be
// null or an object of the type `want` describes.
Component* resolveComponent(const Json& in, ValueIo& io, const TypeInfo* want);
void readComponentRef(const Component* c, Json& out);
Asset* resolveAsset(const Json& in, ValueIo& io, const char* kind);
void readAsset(const Asset* asset, Json& out);
bool writeRecord(void* dst, const Json& in, ValueIo& io, const TypeInfo& record);
void readRecord(const void* src, Json& out, const TypeInfo& record);
std::string childPath(const std::string& path, const std::string& key);
std::string childPath(const std::string& path, size_t index);
}  // namespace detail

template <> struct ValueTraits<bool> { static const ValueType& type() { return detail::boolType(); } };
template <> struct ValueTraits<int> { static const ValueType& type() { return detail::intType(); } };
template <> struct ValueTraits<float> { static const ValueType& type() { return detail::floatType(); } };
template <> struct ValueTraits<double> { static const ValueType& type() { return detail::doubleType(); } };
template <> struct ValueTraits<std::string> { static const ValueType& type() { return detail::textType(); } };
template <> struct ValueTraits<std::optional<std::string>> { static const ValueType& type() { return detail::nullableTextType(); } };
template <> struct ValueTraits<glm::vec2> { static const ValueType& type() { return detail::vec2Type(); } };
template <> struct ValueTraits<glm::vec3> { static const ValueType& type() { return detail::vec3Type(); } };
template <> struct ValueTraits<glm::vec4> { static const ValueType& type() { return detail::vec4Type(); } };
template <> struct ValueTraits<LayerMask> { static const ValueType& type() { return detail::layerMaskType(); } };
template <> struct ValueTraits<Ref<GameObject>> { static const ValueType& type() { return detail::objectRefType(); } };
// A full specialisation is chosen before the partial ones are looked at, so the Ref<C> template
// below is not tried for Transform, which is only declared here.
template <> struct ValueTraits<Ref<Transform>> { static const ValueType& type() { return detail::transformRefType(); } };

template <class E>
struct ValueTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static const ValueType& type() {
    // A function-local static is built on the first call and then shared, so there is one table
    // per type and its address stays valid for other tables to keep.
    static const ValueType t{
        "enum",
        [](const void* src, Json& out) {
          detail::readEnum(static_cast<int>(*static_cast<const E*>(src)), out, EnumTraits<E>::members);
        },
        [](void* dst, const Json& in, ValueIo& io) {
          // The helper works on int whatever the enum's underlying type is, so the result goes
          // through a local and is converted only once the write has succeeded.
          int v = 0;
          if (!detail::writeEnum(v, in, io, EnumTraits<E>::members)) return false;
          *static_cast<E*>(dst) = static_cast<E>(v);
          return true;
        },
        &EnumTraits<E>::members};
    return t;
  }
};

// Component references: "#id" (the first C on that object) or "#id:Type".
template <class C>
struct ValueTraits<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static const ValueType& type() {
    static const ValueType t{
        "component reference",
        [](const void* src, Json& out) { detail::readComponentRef(static_cast<const Ref<C>*>(src)->get(), out); },
        [](void* dst, const Json& in, ValueIo& io) {
          auto* ref = static_cast<Ref<C>*>(dst);
          // Null is a valid input that clears the reference, so it is handled before the lookup,
          // where a null result means failure.
          if (in.is_null()) { ref->reset(); return true; }
          Component* c = detail::resolveComponent(in, io, TypeOf<C>::info);
          if (!c) return false;
          *ref = Ref<C>(static_cast<C*>(c));
          return true;
        },
        nullptr, nullptr, &TypeOf<C>::info};
    return t;
  }
};

// Asset references: "@name" among the assets of T::kKind; null for none.
template <class T>
struct ValueTraits<T*, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
  static const ValueType& type() {
    static const ValueType t{
        "asset reference",
        [](const void* src, Json& out) { detail::readAsset(*static_cast<T* const*>(src), out); },
        [](void* dst, const Json& in, ValueIo& io) {
          auto** p = static_cast<T**>(dst);
          if (in.is_null()) { *p = nullptr; return true; }
          Asset* a = detail::resolveAsset(in, io, T::kKind);
          if (!a) return false;
          // The lookup goes by kind and returns a plain Asset, so the cast confirms the class
          // before the pointer is stored; on a mismatch the old pointer stays.
          T* typed = dynamic_cast<T*>(a);
          if (!typed) { io.error("asset '" + a->name + "' is not of the expected kind"); return false; }
          *p = typed;
          return true;
        },
        nullptr, nullptr, &TypeOf<T>::info, T::kKind};
    return t;
  }
};

template <class T>
struct ValueTraits<std::vector<T>> {
  static const ValueType& type() {
    static const ValueType t{
        "array of " + ValueTraits<T>::type().name,
        [](const void* src, Json& out) {
          // Set up front so that an empty vector gives [] rather than null.
          out = Json::array();
          for (const T& e : *static_cast<const std::vector<T>*>(src)) {
            Json j;
            ValueTraits<T>::type().read(&e, j);
            out.push_back(std::move(j));
          }
        },
        [](void* dst, const Json& in, ValueIo& io) {
          if (!in.is_array()) { io.error("expected an array of " + ValueTraits<T>::type().name); return false; }
          std::vector<T> values(in.size());
          std::string base = io.path;
          bool ok = true;
          for (size_t i = 0; i < in.size(); ++i) {
            io.path = detail::childPath(base, i);
            // std::vector<bool> packs its elements into bits, so there is no bool* to hand to the
            // element's write; a local takes the value and is copied in.
            if constexpr (std::is_same_v<T, bool>) {
              bool b = false;
              ok = ValueTraits<bool>::type().write(&b, in[i], io) && ok;
              values[i] = b;
            } else {
              // The write stands left of && so it runs even after an earlier failure. For a
              // vector<int>, [1, "x", 2, "y"] still visits index 3 after index 1 is refused, so
              // one pass can report both.
              ok = ValueTraits<T>::type().write(&values[i], in[i], io) && ok;
            }
          }
          // The path belongs to the caller, which may go on to siblings of this array, so the
          // index is taken off again on success and failure alike.
          io.path = base;
          // All or nothing: one refused element keeps the whole old vector.
          if (ok) *static_cast<std::vector<T>*>(dst) = std::move(values);
          return ok;
        },
        nullptr, nullptr, nullptr, nullptr, &ValueTraits<T>::type()};
    return t;
  }
};

// Maps from text: a JSON object. Keys starting with '_' are comments, as
// everywhere in scene files, so they never name an entry.
template <class T>
struct ValueTraits<std::map<std::string, T>> {
  static const ValueType& type() {
    static const ValueType t{
        "map of " + ValueTraits<T>::type().name,
        [](const void* src, Json& out) {
          out = Json::object();
          for (const auto& [k, v] : *static_cast<const std::map<std::string, T>*>(src)) {
            Json j;
            ValueTraits<T>::type().read(&v, j);
            out[k] = std::move(j);
          }
        },
        [](void* dst, const Json& in, ValueIo& io) {
          if (!in.is_object()) { io.error("expected an object of " + ValueTraits<T>::type().name); return false; }
          std::map<std::string, T> values;
          std::string base = io.path;
          bool ok = true;
          for (auto it = in.begin(); it != in.end(); ++it) {
            if (!it.key().empty() && it.key()[0] == '_') continue;  // a comment
            io.path = detail::childPath(base, it.key());
            // Indexing creates the entry before its value is written. A refused value leaves a
            // default entry behind, but only in the local map, which is then dropped.
            ok = ValueTraits<T>::type().write(&values[it.key()], it.value(), io) && ok;
          }
          io.path = base;
          // The new map replaces the old one instead of merging: writing {"b": 2} over {"a": 1}
          // leaves only "b".
          if (ok) *static_cast<std::map<std::string, T>*>(dst) = std::move(values);
          return ok;
        },
        nullptr, nullptr, nullptr, nullptr, &ValueTraits<T>::type()};
    return t;
  }
};

// Records: plain structs with `static void describe(TypeBuilder<T>&)`, written
// as a JSON object of their fields.
template <class T>
concept DescribedRecord = requires { &T::describe; } && !std::is_base_of_v<Reflected, T>;


template <class T>
struct ValueTraits<T, std::enable_if_t<DescribedRecord<T>>> {
  // The static table below keeps the address of the result, so this must return an object that
  // lives as long as the program uses the table.
  static const TypeInfo& record();
  static const ValueType& type() {
    static const ValueType t{
        "record",
        [](const void* src, Json& out) { detail::readRecord(src, out, record()); },
        [](void* dst, const Json& in, ValueIo& io) { return detail::writeRecord(dst, in, io, record()); },
        nullptr, &record()};
    return t;
  }
};

}  // namespace exhibit
