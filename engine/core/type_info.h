#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/arg.h"
#include "engine/core/json.h"
#include "engine/core/reflected.h"

namespace exhibit {

class Scene;
class GameObject;
class Component;
class AssetStore;
struct TypeInfo;
struct ValueType;

// Context for converting field values to and from JSON: the scene that "#id"
// resolves in, the assets "@name" resolves among, and where errors go. `path`
// is the JSON path of the value being converted (for error messages).
class ValueIo {
 public:
  virtual ~ValueIo() = default;
  virtual Scene* scene() const = 0;
  virtual AssetStore* assets() const = 0;
  // Resolves "#id" (with the leading '#') to an object; reports an error and
  // returns null when the id is unknown.
  virtual GameObject* resolveObject(const std::string& ref) = 0;
  // Reports a problem with the value at the current path.
  virtual void error(const std::string& message) = 0;
  // Reports a problem with the key of the member at the current path (an
  // unknown name), placed at the key where the context knows positions.
  virtual void errorAtKey(const std::string& message) { error(message); }
  // True when the object was given a component that could not be made (an
  // unknown type, already reported): a reference into it or a call of its
  // operations would only repeat that error, so they say nothing more.
  virtual bool lostComponent(const GameObject&) const { return false; }
  // Path of the value being converted, such as "/objects/0/components/1/speed".
  std::string path;
  // The object whose component is being filled, for "owner" in state actions.
  GameObject* owner = nullptr;
  // The component or asset being filled (for values that need their holder).
  Reflected* holder = nullptr;
};

// A member of an enum as authored: its name and number.
struct EnumMember {
  std::string name;
  int value;
};

// How one C++ value type reads from and writes to JSON. Built-in kinds and
// module-defined kinds (exposed references, state-machine variables) all
// describe themselves this way; see value_traits.h.
struct ValueType {
  std::string name;  // shown in errors: "float", "3-vector", "scene object"
  // Reads the value at `src` as JSON (references as "#id", assets as "@Name").
  void (*read)(const void* src, Json& out) = nullptr;
  // Writes JSON into `dst`; on a problem calls io.error and returns false.
  bool (*write)(void* dst, const Json& in, ValueIo& io) = nullptr;
  // For enums: the members, so errors can list them.
  const std::vector<EnumMember>* enumMembers = nullptr;
  // For records: the record's type, whose fields are the JSON object's keys.
  const TypeInfo* record = nullptr;
  // For references: the type a value must be (the registered type of a
  // component reference, an asset's type), read through the pointer since
  // types register after their value types are made; for asset references the
  // asset table ("materials"). For arrays and maps: the element's value type.
  const TypeInfo* const* refersTo = nullptr;
  const char* assetKind = nullptr;
  const ValueType* element = nullptr;
};

// A function of a registered class reached through `void* self`: the function
// as written (a plain function taking the class) and one thunk per class and
// signature that casts `self` back to it. Unlike std::function, it makes no
// class, table and type name per function: a type's registration is a table.
template <class R, class... A>
struct ErasedCall {
  using Raw = void (*)();
  Raw fn = nullptr;
  R (*thunk)(Raw, A...) = nullptr;
  explicit operator bool() const { return fn != nullptr; }
  R operator()(A... a) const { return thunk(fn, static_cast<A>(a)...); }
};

// A field of a registered type. `address` maps a pointer to the exact
// registered class to the field's storage. A property has no storage and is
// reached through get/set instead.
struct FieldInfo {
  std::string name;
  const ValueType* type = nullptr;
  void* (*address)(void* self) = nullptr;
  // Runs after code-like writes (scenario `set`), not after scene loading:
  // a slider raising its event, `enabled` running hooks.
  ErasedCall<void, void*> afterSet;
  // Properties: computed readings and writes (director state, animation states).
  ErasedCall<Json, const void*> get;
  ErasedCall<bool, void*, const Json&, ValueIo&> set;
  bool loadable = true;  // false: readable by paths but not a scene-file key
  // For the catalogue: what the field does in one line, its unit ("seconds",
  // "degrees"), and for a property, the kind of value it reads and takes.
#ifndef __EMSCRIPTEN__  // the web player shows no catalogue
  std::string about;
  std::string unit;
#endif
  const ValueType* shownAs = nullptr;
};

struct StaticFieldInfo {
  std::string name;
  const ValueType* type = nullptr;
  void* address = nullptr;
#ifndef __EMSCRIPTEN__
  std::string about{};
#endif
};

// The type of an operation argument that scene data cannot write, such as
// the UI's pointer event data. The folder that owns the type describes it once
// by specialising OpPayload, so that the type builder accepts operations
// taking `const T&`:
//   template <> struct OpPayload<PointerEventData> {
//     static const OpPayloadType& type();  // one object: compared by address
//   };
// The folder's dispatcher (the UI event system) calls such an operation with a
// value through OpInfo::invokeWith; a call by name passes a default-made one.
struct OpPayloadType {
  const char* name;  // in the type catalogue: "event data"
};
template <class T>
struct OpPayload {};

// A public operation callable by name from scene data, messages and scenarios.
struct OpInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  // Invokes the operation; a routine operation starts as a routine on the
  // component. `self` is a pointer to the exact registered class.
  void (*invoke)(void* self, const Arg& arg) = nullptr;
  // For ArgKind::Payload: the payload's type, and a call with a value of it
  // (`payload` points to one). Null for other kinds.
  const OpPayloadType* payload = nullptr;
  void (*invokeWith)(void* self, const void* payload) = nullptr;
  // Call-only: scene data calls it by name, but the folder's dispatcher does
  // not deliver to it (a UI event handler's name kept for scene data).
  bool callOnly = false;

  // What it takes, as the catalogue shows it: "float", "event data".
  const char* argName() const { return payload ? payload->name : argKindName(arg); }
};

// What a registered type is for, as scene data meets it and as messages and
// the type catalogue name it. The set is open: core has components, records
// and other types; engine/timeline adds clip assets and tracks, engine/fsm
// state actions. Each category is one object, compared by address.
struct TypeCategory {
  const char* name;  // in messages: "component", "clip asset", "state action"
};
inline constexpr TypeCategory kComponentCategory{"component"};
inline constexpr TypeCategory kRecordCategory{"record"};
inline constexpr TypeCategory kOtherCategory{"type"};

struct TypeInfo {
  std::string name;  // "Vendrake.ObjectOrbitClamped", "engine.Camera"
  const TypeCategory* category = &kComponentCategory;
  const TypeInfo* base = nullptr;
  // Creates a default instance (null for abstract types and records).
  std::unique_ptr<Reflected> (*create)() = nullptr;
  // Casts a Reflected of this type to the pointer the accessors expect.
  void* (*self)(Reflected* object) = nullptr;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  std::vector<StaticFieldInfo> statics;
  // Which lifecycle hooks the class overrides, so the frame visits only those.
  bool hasUpdate = false;
  bool hasLateUpdate = false;
  // Position in the registry, for per-type component lists.
  int index = -1;

  bool isA(const TypeInfo* other) const;
  // Searches this type then its bases.
  const FieldInfo* findField(std::string_view name) const;
  const OpInfo* findOp(std::string_view name) const;
  const StaticFieldInfo* findStatic(std::string_view name) const;
  // Every field name of this type and its bases (for "did you mean").
  std::vector<std::string> fieldNames() const;
  // Which type in the chain declares `field` (its `self` cast applies).
  const TypeInfo* ownerOf(const FieldInfo* field) const;
  const TypeInfo* ownerOf(const OpInfo* op) const;
};

}  // namespace exhibit
