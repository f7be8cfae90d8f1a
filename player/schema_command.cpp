/*
 * Builds a JSON Schema for scene, scenario and language files and prints it. schemaText gathers
 * the parts in one table, $defs, where they refer to each other by name. The component parts come
 * from the type registry: typedList picks the types, typeSchema lists a type's fields with their
 * defaults, and valueSchema turns a field's kind into the JSON it takes. Settings, object and
 * scenario keys are written out by hand, so a new one must be added here too or the schema rejects
 * it. Types must be registered before schemaText runs.
 */
#include <iostream>

#include "engine/core/json.h"
#include "engine/core/reflected.h"
#include "engine/core/registry.h"
#include "engine/fsm/fsm_action.h"
#include "engine/timeline/timeline_categories.h"
#include "player/commands.h"
#include "player/scenario.h"

namespace exhibit {

namespace {

// Keys that begin with '_' are comments everywhere.
const Json kComments = {{"^_", true}};

// JSON has no literal for infinity or not-a-number, so these three strings stand in for them.
Json number() { return Json{{"anyOf", Json::array({Json{{"type", "number"}}, Json{{"enum", {"inf", "-inf", "nan"}}}})}}; }
// An array of exactly n: with n = 3, both [1, 2] and [1, 2, 3, 4] fail. Items are plain numbers,
// so the strings number() accepts are refused here.
Json numbers(int n) { return Json{{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", n}, {"maxItems", n}}; }
// The prefix goes into a regular expression unescaped, so it must have no special meaning there,
// as "#" and "@" have none. Only the start of the string is tested, not whether the target exists.
Json reference(const char* prefix, const std::string& what) {
  return Json{{"anyOf", Json::array({Json{{"type", "string"}, {"pattern", std::string("^") + prefix}}, Json{{"type", "null"}}})},
              {"description", what}};
}

Json valueSchema(const ValueType* v);

// Nested records are written out in place, not by $ref, so a record type must never reach itself
// through its fields or the recursion would not end.
Json recordSchema(const TypeInfo& record) {
  Json props = Json::object();
  for (const TypeInfo* t = &record; t; t = t->base)
    for (const FieldInfo& f : t->fields) {
      if (!f.loadable) continue;
      Json s = f.type ? valueSchema(f.type) : Json::object();
      if (!f.about.empty()) s["description"] = f.about;
      props[f.name] = s;
    }
  return Json{{"type", "object"}, {"properties", props}, {"patternProperties", kComments}, {"additionalProperties", false}};
}

// What JSON a field of this kind takes in a scene file (docs/scene-format.md);
// kinds the schema cannot say more about take any value.
Json valueSchema(const ValueType* v) {
  if (!v) return Json::object();
  const std::string& n = v->name;
  // Enums, records and containers are recognised by their pointers before any kind is looked up by
  // name, so an enum or record that happened to be called "text" would not be taken for the
  // built-in kind.
  if (v->enumMembers) {
    Json names = Json::array();
    for (const EnumMember& m : *v->enumMembers) names.push_back(m.name);
    return Json{{"anyOf", Json::array({Json{{"enum", names}}, Json{{"type", "integer"}}})}};
  }
  if (v->record) return recordSchema(*v->record);
  if (v->element) {
    // Maps and lists both have an element type; only the name prefix tells them apart. A map takes
    // any key and checks each value against the element's schema.
    if (n.starts_with("map of ")) return Json{{"type", "object"}, {"additionalProperties", valueSchema(v->element)}};
    return Json{{"type", "array"}, {"items", valueSchema(v->element)}};
  }
  if (n == "bool") return Json{{"type", "boolean"}};
  if (n == "int" || n == "layer mask") return Json{{"type", "integer"}};
  if (n == "float" || n == "double" || n.starts_with("finite")) return number();
  if (n == "text") return Json{{"type", {"string", "null"}}};
  if (n == "2-vector") return numbers(2);
  if (n == "3-vector") return numbers(3);
  if (n == "4-vector" || n == "colour" || n == "quaternion") return numbers(4);
  if (n == "scene object" || n == "transform") return reference("#", "\"#id\" of an object, or null");
  if (n == "component reference") {
    const std::string target = v->refersTo && *v->refersTo ? (*v->refersTo)->name : std::string("component");
    return reference("#", "\"#id\" (its first " + target + ") or \"#id:Type\", or null");
  }
  if (n == "asset reference") return reference("@", std::string("\"@name\" of an asset in ") + (v->assetKind ? v->assetKind : "the module"));
  return Json::object();
}

// Reads the field's value out of a newly made instance, or returns null when there is no instance
// or the field cannot be read. `owner` must be the type in the base chain that declares the field,
// because the address is worked out from what that type's self() returns.
Json defaultOf(const TypeInfo& type, const FieldInfo& f, Reflected* instance, const TypeInfo* owner) {
  if (!instance || !f.address || !f.type || !f.type->read) return nullptr;
  Json value;
  f.type->read(f.address(owner->self(instance)), value);
  return value;
  (void)type;
}

// withType adds a "type" key fixed to this type's name and makes it required. Without that key,
// additionalProperties: false would reject the "type" that every entry of a typed list carries.
Json typeSchema(const TypeInfo& type, bool withType) {
  std::unique_ptr<Reflected> instance = type.create ? type.create() : nullptr;
  Json props = Json::object();
  if (withType) props["type"] = Json{{"const", type.name}};
  for (const TypeInfo* t = &type; t; t = t->base)
    for (const FieldInfo& f : t->fields) {
      // The walk goes from the type to its bases, so the first field found under a name wins and a
      // base's field of the same name is skipped. "type" is already in props when withType is set,
      // so no field can replace it.
      if (!f.loadable || props.contains(f.name)) continue;
      // A property reads its own JSON (a mesh is a primitive name or "@name"): the schema does not say more.
      Json s = f.name == "enabled" && !f.type ? Json{{"type", "boolean"}} : f.type ? valueSchema(f.type) : Json::object();
      if (!f.about.empty()) s["description"] = f.about + (f.unit.empty() ? "" : " (" + f.unit + ")");
      Json d = defaultOf(type, f, instance.get(), t);
      // A null default is left out, since null is also what defaultOf returns when it has nothing
      // to read.
      if (!d.is_null()) s["default"] = d;
      props[f.name] = s;
    }
  Json out{{"type", "object"}, {"properties", props}, {"patternProperties", kComments}, {"additionalProperties", false}};
  if (withType) out["required"] = {"type"};
  return out;
}

// An entry of a list of typed things (components, clip assets, tracks,
// state actions): its "type" names one, and then its fields are that type's.
Json typedList(const TypeCategory& category, Json& defs, const std::string& prefix) {
  Json names = Json::array();
  Json branches = Json::array();
  for (const auto& t : Registry::global().types()) {
    // Types that cannot be created are left out, so naming one in a file fails the enum below.
    if (t->category != &category || !t->create) continue;
    names.push_back(t->name);
    const std::string ref = prefix + t->name;
    defs[ref] = typeSchema(*t, true);
    // The `if` needs its own "required": an entry with no "type" would otherwise satisfy every
    // `if`, and every type's `then` would be applied to it at once.
    branches.push_back(Json{{"if", {{"properties", {{"type", {{"const", t->name}}}}}, {"required", {"type"}}}},
                            {"then", {{"$ref", "#/$defs/" + ref}}}});
  }
  // Unknown fields are refused in the branch for the named type, not here; additionalProperties:
  // false at this level would reject every field but "type".
  return Json{{"type", "object"}, {"required", {"type"}}, {"properties", {{"type", {{"enum", names}}}}}, {"allOf", branches}};
}

}  // namespace

std::string schemaText() {
  Json defs = Json::object();
  defs["component"] = typedList(kComponentCategory, defs, "component.");
  const Json vec3 = numbers(3);
  // "children" refers back to this same entry by name, so objects may nest to any depth while the
  // schema stays finite.
  defs["object"] = Json{
      {"type", "object"},
      {"required", {"name"}},
      {"properties",
       {{"name", {{"type", "string"}, {"description", "the object's name (required); quizzes match parts by name"}}},
        {"id", {{"type", "string"}, {"description", "unique in the scene: what \"#id\" references name"}}},
        {"active", {{"type", "boolean"}, {"default", true}}},
        {"layer", {{"type", "integer"}, {"default", 0}}},
        {"position", vec3},
        {"rotation", vec3},
        {"scale", vec3},
        {"components", {{"type", "array"}, {"items", {{"$ref", "#/$defs/component"}}}}},
        {"children", {{"type", "array"}, {"items", {{"$ref", "#/$defs/object"}}}}}}},
      {"patternProperties", kComments},
      {"additionalProperties", false}};
  Json platforms = {"Android", "IPhonePlayer", "WebGLPlayer", "WindowsPlayer", "WindowsEditor", "OSXEditor", "LinuxPlayer"};
  defs["settings"] = Json{{"type", "object"},
                          {"properties",
                           {{"screen", numbers(2)},
                            {"platform", {{"enum", platforms}}},
                            {"seed", {{"type", "integer"}}},
                            {"fixedTimeStep", {{"type", "number"}}},
                            {"axisSensitivity", {{"type", "number"}}},
                            {"wheelScale", {{"type", "number"}}},
                            {"pointerFromTouch", {{"type", "boolean"}}},
                            {"soundVolume", {{"type", "number"}}},
                            {"playMode", {{"type", "boolean"}}},
                            {"sessionSeed", {{"type", "boolean"}}},
                            {"learning",
                             {{"type", "object"},
                              {"description", "what completes and passes the lesson for a learning platform (docs/lms.md)"},
                              {"properties",
                               {{"quizzes", {{"type", "array"}, {"items", {{"type", "string"}}}}},
                                {"masteryScore", {{"type", "number"}, {"minimum", 0}, {"maximum", 1}}},
                                {"title", {{"type", "string"}}}}},
                              {"patternProperties", kComments},
                              {"additionalProperties", false}}}}},
                          {"patternProperties", kComments},
                          {"additionalProperties", false}};
  Json assetTables = Json::object();
  // Only the outer shape of each asset table is described; the assets inside are not checked.
  // Shaders may also be given as a list.
  for (const std::string& kind : Registry::global().assetKinds())
    assetTables[kind] = kind == "shaders" ? Json{{"type", {"array", "object"}}} : Json{{"type", "object"}};
  defs["scene"] = Json{{"type", "object"},
                       {"properties",
                        {{"$schema", {{"type", "string"}}},
                         {"format", {{"const", "exhibit-scene/1"}}},
                         {"settings", {{"$ref", "#/$defs/settings"}}},
                         {"assets", {{"type", "object"}, {"properties", assetTables}, {"patternProperties", kComments}, {"additionalProperties", false}}},
                         {"objects", {{"type", "array"}, {"items", {{"$ref", "#/$defs/object"}}}}}}},
                       {"patternProperties", kComments},
                       {"additionalProperties", false}};
  Json steps = Json::array();
  // A step passes when it has at least one known kind as a key. The key's value and any other keys
  // are not checked, so {} fails but a known kind beside a misspelt key passes.
  for (const std::string& k : scenarioStepKinds()) steps.push_back(Json{{"properties", {{k, Json::object()}}}, {"required", {k}}});
  defs["step"] = Json{{"type", "object"}, {"anyOf", steps}, {"description", "one step: docs/scenarios.md lists every kind"}};
  defs["scenario"] = Json{{"type", "object"},
                          {"required", {"steps"}},
                          {"properties",
                           {{"$schema", {{"type", "string"}}},
                            {"name", {{"type", "string"}}},
                            {"scene", {{"type", "string"}, {"description", "the scene file or module folder, relative to this file"}}},
                            {"fps", {{"type", "number"}, {"default", 60}}},
                            {"settings", {{"$ref", "#/$defs/settings"}}},
                            {"allowLog", {{"type", "array"}, {"items", {{"enum", {"warning", "error"}}}}}},
                            {"steps", {{"type", "array"}, {"items", {{"$ref", "#/$defs/step"}}}}}}},
                          {"patternProperties", kComments},
                          {"additionalProperties", false}};
  defs["language"] = Json{{"type", "object"}, {"additionalProperties", {{"type", "string"}}},
                          {"description", "a language file: every text of one language by key"}};
  // A file is valid when it matches at least one of the three forms; an empty object, for one,
  // matches both scene and language.
  Json schema{{"$schema", "https://json-schema.org/draft/2020-12/schema"},
              {"$id", "https://exhibit.invalid/exhibit.schema.json"},
              {"title", "Exhibit scene, scenario and language files"},
              {"description", "Made by `exhibit schema` from the registered types. A scene file is $defs/scene, a scenario "
                              "$defs/scenario, a language file $defs/language."},
              {"anyOf", Json::array({Json{{"$ref", "#/$defs/scenario"}}, Json{{"$ref", "#/$defs/scene"}},
                                     Json{{"$ref", "#/$defs/language"}}})},
              {"$defs", defs}};
  return schema.dump(1) + "\n";
}

int schemaCommand() {
  std::cout << schemaText();
  return kExitOk;
}

}  // namespace exhibit
