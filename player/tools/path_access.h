#pragma once
#include <string>
#include <vector>

#include "engine/core/json.h"

namespace exhibit {

class Scene;
struct TypeInfo;
struct StaticFieldInfo;

// One step after the first name of a path: ".name" or "[\"KEY\"]" (a key),
// "[i]" (an index).
struct PathStep {
  bool isIndex = false;
  std::string key;
  size_t index = 0;
};

// Where a value lives in a scene, as scenarios write it:
//   #id                 the object itself ("#id", or null once it is gone)
//   #id.active          object properties: active, activeInHierarchy, name,
//                       parent, layer, position, rotation, scale, worldPosition
//   #id:Type            the object's first component of Type ("#id" or null)
//   #id:Type.field      a component field or property
//   Type.field          a static field
//   @Name.field         a field of an asset
// each followed by any number of steps: .field, [i], ["KEY"], .x .y .z .w,
// .length. Type names are resolved when the path is parsed.
struct ValuePath {
  enum class Root { Object, Component, Static, Asset };
  Root root = Root::Object;
  std::string text;
  std::string id;          // Object, Component
  std::string property;    // Object: "" for the object itself
  const TypeInfo* type = nullptr;  // Component, Static
  std::string field;       // Component ("" for the component itself), Static, Asset
  const StaticFieldInfo* staticField = nullptr;
  std::string asset;       // Asset: its name, without '@'
  std::vector<PathStep> steps;
};

// Parses PATH; on a problem returns false and says what was expected.
bool parseValuePath(const std::string& text, ValuePath& out, std::string& why);

// Reads the value at `path` as JSON: enums as member names, references as
// "#id" (or the object's name when it has no id), assets as "@Name", none as
// null. Returns false with a reason when the path names nothing.
bool readValuePath(Scene& scene, const ValuePath& path, Json& out, std::string& why);

// Writes `value` at `path` as code would: object properties go through
// setActive / setParent (keeping the world pose), component properties
// through their setters (`enabled` runs its hooks), and a field's after-write
// action runs (a slider raising its event). A path into part of a field reads
// the whole field, changes the part and writes the whole back.
bool writeValuePath(Scene& scene, const ValuePath& path, const Json& value, std::string& why);

}  // namespace exhibit
