/*
 * Turns a text path such as "#id:Type.field.x" into a ValuePath, then reads or writes the JSON
 * value it names. parseValuePath checks names against the Registry and needs no scene;
 * readValuePath and writeValuePath take its result and use rootSlot to find the Slot that holds
 * one whole value. The remaining steps are followed inside a JSON copy of that value, crossing
 * into an asset's own fields where the value is an asset reference. A write changes the copy and
 * hands it back to the slot whole. Reasons for failure travel back in why.
 */
#include "player/tools/path_access.h"

#include "engine/core/euler.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/data/json_string.h"
#include "engine/data/scene_load_context.h"

namespace exhibit {

namespace {

// The object properties parseValuePath accepts. objectSlot maps the same names to slot kinds, so
// the two lists must change together.
const std::vector<std::string>& objectProperties() {
  static const std::vector<std::string> names = {"active",   "activeInHierarchy", "name",  "parent",       "layer",
                                                 "position", "rotation",          "scale", "worldPosition"};
  return names;
}

// An empty near means there is no close name, and the message then gets no suggestion at all.
std::string suggest(const std::string& near, const std::string& prefix = "") {
  return near.empty() ? "" : "; did you mean '" + prefix + near + "'?";
}

// Keeps empty pieces: "a..b" gives "a", "" and "b", and an empty text gives one empty part. The
// result therefore has at least one element, which parseValuePath relies on when it computes
// parts.size() - 1.
std::vector<std::string> splitDots(const std::string& s) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t dot = s.find('.', start);
    parts.push_back(s.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return parts;
}

// Joins the half-open range [from, to), so with parts a, b, c the call join(parts, 0, 2) gives
// "a.b".
std::string join(const std::vector<std::string>& parts, size_t from, size_t to) {
  std::string out;
  for (size_t i = from; i < to; ++i) out += (i > from ? "." : "") + parts[i];
  return out;
}

// Steps written in brackets: [3], ["KEY"], and names after dots.
bool parseSteps(const std::string& s, size_t i, std::vector<PathStep>& steps, std::string& why) {
  while (i < s.size()) {
    if (s[i] == '.') {
      size_t end = s.find_first_of(".[", i + 1);
      if (end == std::string::npos) end = s.size();
      if (end == i + 1) {
        why = "expected a name after '.'";
        return false;
      }
      steps.push_back({false, s.substr(i + 1, end - i - 1), 0});
      i = end;
    } else if (s[i] == '[') {
      if (i + 1 < s.size() && s[i + 1] == '"') {
        // Looks for the closing quote, stepping over a backslash together with the character after
        // it so that an escaped quote does not end the key. A ']' inside the quotes is part of the
        // key.
        size_t j = i + 2;
        while (j < s.size() && s[j] != '"') j += s[j] == '\\' ? 2 : 1;
        if (j >= s.size() || j + 1 >= s.size() || s[j + 1] != ']') {
          why = "expected [\"KEY\"] with the key in double quotes";
          return false;
        }
        std::string key;
        // The slice runs from the opening quote through the closing one, since the decoder is
        // given the JSON string with its quotes. For ["KEY"] at i = 0, j is 5 and the slice is the
        // five characters from position 1.
        if (!decodeJsonString(std::string_view(s).substr(i + 1, j - i), key)) {
          why = "expected [\"KEY\"] with the key in double quotes";
          return false;
        }
        steps.push_back({false, std::move(key), 0});
        i = j + 2;
      } else {
        size_t close = s.find(']', i);
        std::string digits = close == std::string::npos ? "" : s.substr(i + 1, close - i - 1);
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) {
          why = "expected [index] with a whole number, or [\"KEY\"]";
          return false;
        }
        // Nine digits reach 999999999 at most, which fits an unsigned long even where that has 32
        // bits, so stoul below cannot throw for range.
        if (digits.size() > 9) {
          why = "the index [" + digits + "] is too large";
          return false;
        }
        steps.push_back({true, "", std::stoul(digits)});
        i = close + 1;
      }
    } else {
      why = std::string("expected '.' or '[' at '") + s.substr(i) + "'";
      return false;
    }
  }
  return true;
}

// "Type.field.more" where the type's name has dots of its own: the longest
// prefix that names a registered type wins.
bool splitTypeAndField(const std::string& head, const TypeInfo*& type, std::vector<std::string>& rest, std::string& why) {
  std::vector<std::string> parts = splitDots(head);
  // Starts with the whole head, so a bare type name matches with rest left empty; the caller reads
  // that as the component itself. With "A.B.speed.x" and a registered "A.B", k stops at 2 and rest
  // is "speed", "x".
  for (size_t k = parts.size(); k > 0; --k) {
    if (const TypeInfo* t = Registry::global().find(join(parts, 0, k))) {
      type = t;
      rest.assign(parts.begin() + k, parts.end());
      return true;
    }
  }
  // The last part is taken to be a field name and left out of the guess, so that the nearest type
  // name is sought for the type part alone.
  std::string guess = parts.size() > 1 ? join(parts, 0, parts.size() - 1) : head;
  std::vector<std::string> names;
  for (auto& t : Registry::global().types()) names.push_back(t->name);
  why = "unknown type '" + guess + "'" + suggest(nearestName(guess, names));
  return false;
}

}  // namespace

bool parseValuePath(const std::string& text, ValuePath& out, std::string& why) {
  // Clears whatever an earlier parse left in out. After a failure out may be partly filled, so
  // callers should use it only when the result is true.
  out = ValuePath{};
  out.text = text;
  if (text.empty()) {
    why = "expected a path such as \"#id.active\" or \"#id:Type.field\"";
    return false;
  }
  size_t bracket = text.find('[');
  if (text[0] == '#') {
    // The id ends at the first '.', ':' or '[', and that character decides the form: a property, a
    // component, or an error. A bare "#id" is a reference to the object itself.
    size_t end = text.find_first_of(".:[", 1);
    out.id = text.substr(1, end == std::string::npos ? std::string::npos : end - 1);
    if (out.id.empty()) {
      why = "expected an object id after '#'";
      return false;
    }
    if (end == std::string::npos) {
      out.root = ValuePath::Root::Object;
      return true;
    }
    if (text[end] == ':') {
      out.root = ValuePath::Root::Component;
      // Only the text before the first bracket is split at dots. A quoted key may hold dots of its
      // own, and parseSteps handles those from the bracket on.
      std::string head = text.substr(end + 1, bracket == std::string::npos ? std::string::npos : bracket - end - 1);
      std::vector<std::string> rest;
      if (!splitTypeAndField(head, out.type, rest, why)) return false;
      // Categories are compared by address, so a component type must point at the one
      // kComponentCategory object.
      if (out.type->category != &kComponentCategory) {
        why = "'" + out.type->name + "' is not a component type";
        return false;
      }
      if (!rest.empty()) {
        out.field = rest[0];
        const FieldInfo* f = out.type->findField(out.field);
        if (!f) {
          why = "'" + out.type->name + "' has no field '" + out.field + "'" + suggest(nearestName(out.field, out.type->fieldNames()));
          return false;
        }
        // Names after the field become key steps ahead of any bracketed ones: "speed.x[2]" gives
        // field speed, then the steps x and [2].
        for (size_t i = 1; i < rest.size(); ++i) out.steps.push_back({false, rest[i], 0});
      } else if (bracket != std::string::npos) {
        why = "expected a field name before '['";
        return false;
      }
      return bracket == std::string::npos || parseSteps(text, bracket, out.steps, why);
    }
    if (text[end] == '[') {
      why = "expected '.property' or ':Type' after the object id";
      return false;
    }
    out.root = ValuePath::Root::Object;
    size_t propEnd = text.find_first_of(".[", end + 1);
    out.property = text.substr(end + 1, propEnd == std::string::npos ? std::string::npos : propEnd - end - 1);
    const auto& props = objectProperties();
    if (std::find(props.begin(), props.end(), out.property) == props.end()) {
      why = "unknown object property '" + out.property + "'" + suggest(nearestName(out.property, props)) +
            " (component fields are written \"#id:Type.field\")";
      return false;
    }
    return propEnd == std::string::npos || parseSteps(text, propEnd, out.steps, why);
  }
  if (text[0] == '@') {
    out.root = ValuePath::Root::Asset;
    size_t end = text.find_first_of(".[", 1);
    out.asset = text.substr(1, end == std::string::npos ? std::string::npos : end - 1);
    if (out.asset.empty() || end == std::string::npos || text[end] != '.') {
      why = "expected \"@Name.field\"";
      return false;
    }
    // The text at end is a '.', so a successful parse has put a named step first. That step is
    // moved into field, and erasing it leaves steps holding only what follows the field. The comma
    // expression ends in true and runs only if parseSteps succeeded.
    return parseSteps(text, end, out.steps, why) && (out.field = out.steps.front().key, out.steps.erase(out.steps.begin()), true);
  }
  out.root = ValuePath::Root::Static;
  std::string head = text.substr(0, bracket);
  std::vector<std::string> parts = splitDots(head);
  // Tries the longest type name first but keeps at least one part for the static field. For
  // "A.B.best.x" with a registered "A.B", k = 3 fails, k = 2 matches, the field is best and x
  // becomes a step.
  for (size_t k = parts.size() - 1; k > 0; --k) {
    const TypeInfo* t = Registry::global().find(join(parts, 0, k));
    if (!t) continue;
    const StaticFieldInfo* s = t->findStatic(parts[k]);
    // Once a type matches, a missing static field ends the search; shorter prefixes are not tried.
    // The names offered as suggestions include those of the base types.
    if (!s) {
      std::vector<std::string> names;
      for (const TypeInfo* b = t; b; b = b->base)
        for (auto& st : b->statics) names.push_back(st.name);
      why = "'" + t->name + "' has no static field '" + parts[k] + "'" + suggest(nearestName(parts[k], names));
      return false;
    }
    out.type = t;
    out.staticField = s;
    out.field = parts[k];
    for (size_t i = k + 1; i < parts.size(); ++i) out.steps.push_back({false, parts[i], 0});
    return bracket == std::string::npos || parseSteps(text, bracket, out.steps, why);
  }
  if (parts.size() < 2) {
    why = "expected \"#id.property\", \"#id:Type.field\", \"Type.staticField\" or \"@Asset.field\"";
    return false;
  }
  const TypeInfo* t = nullptr;
  std::vector<std::string> rest;
  splitTypeAndField(join(parts, 0, parts.size()), t, rest, why);
  return false;
}

namespace {

// A place that holds one whole value: an object property, a component field,
// a static field or an asset field. A tagged record rather than a pair of
// std::function, which made a class, its table and its type's name for every
// kind of place in the web player's wasm.
struct Slot {
  enum class Kind { None, Field, Static, Active, ActiveInHierarchy, Name, Parent, Layer, Position, Rotation, Scale, World };
  Kind kind = Kind::None;
  Scene* scene = nullptr;
  GameObject* object = nullptr;
  void* self = nullptr;
  const FieldInfo* field = nullptr;
  const StaticFieldInfo* staticField = nullptr;
  std::string label;

  bool read(Json& out, std::string& why) const;
  bool write(const Json& v, std::string& why) const;
};

std::string joinMessages(const SceneLoadContext& ctx) {
  std::string out;
  for (const std::string& m : ctx.messages()) out += (out.empty() ? "" : "; ") + m;
  return out;
}

// Leaves the reason in why when the JSON does not convert, taken from the messages the load
// context collected.
bool writeVec3(Scene& scene, const Json& v, glm::vec3& out, std::string& why) {
  SceneLoadContext ctx(scene);
  if (ValueTraits<glm::vec3>::type().write(&out, v, ctx)) return true;
  why = joinMessages(ctx);
  return false;
}

Json vec3Json(const glm::vec3& v) {
  Json j;
  ValueTraits<glm::vec3>::type().read(&v, j);
  return j;
}

bool Slot::read(Json& j, std::string&) const {
  GameObject* o = object;
  switch (kind) {
    case Kind::None: return false;
    // A getter takes precedence over the field's address, so a field that has no address can still
    // be read through get.
    case Kind::Field:
      if (field->get) j = field->get(self);
      else field->type->read(field->address(self), j);
      return true;
    case Kind::Static: staticField->type->read(staticField->address, j); return true;
    case Kind::Active: j = o->activeSelf(); return true;
    case Kind::ActiveInHierarchy: j = o->activeInHierarchy(); return true;
    case Kind::Name: j = o->name; return true;
    // A parent is reported as its reference text, and an object without a parent as null, matching
    // the two forms write accepts.
    case Kind::Parent: j = o->parent() ? Json(o->parent()->refText()) : Json(nullptr); return true;
    case Kind::Layer: j = o->layer; return true;
    case Kind::Position: j = vec3Json(o->transform().localPosition); return true;
    case Kind::Rotation: j = vec3Json(o->transform().localEulerAngles()); return true;
    case Kind::Scale: j = vec3Json(o->transform().localScale); return true;
    case Kind::World: j = vec3Json(o->transform().position()); return true;
  }
  return false;
}

bool Slot::write(const Json& v, std::string& why) const {
  GameObject* o = object;
  switch (kind) {
    case Kind::None: return false;
    case Kind::Field: {
      const FieldInfo* f = field;
      // A field with neither an address nor a setter can only be read. When both exist, the setter
      // below is used rather than writing through the address.
      if (!f->address && !f->set) {
        why = label + " is read-only";
        return false;
      }
      SceneLoadContext ctx(*scene);
      bool ok = f->set ? f->set(self, v, ctx) : f->type->write(f->address(self), v, ctx);
      if (!ok) {
        why = joinMessages(ctx);
        return false;
      }
      // Runs only after the new value has been stored, whichever way it was stored; a rejected
      // value returns before this.
      if (f->afterSet) f->afterSet(self);
      return true;
    }
    case Kind::Static: {
      SceneLoadContext ctx(*scene);
      if (staticField->type->write(staticField->address, v, ctx)) return true;
      why = joinMessages(ctx);
      return false;
    }
    case Kind::Active:
      if (!v.is_boolean()) { why = "expected a bool"; return false; }
      o->setActive(v.get<bool>());
      return true;
    case Kind::ActiveInHierarchy: why = "activeInHierarchy is read-only (set active)"; return false;
    case Kind::Name:
      if (!v.is_string()) { why = "expected a text"; return false; }
      o->name = v.get<std::string>();
      return true;
    case Kind::Parent: {
      GameObject* p = nullptr;
      // null skips the lookup and leaves p null, which detaches the object from its parent. Any
      // other value has to be a text that resolves to an object.
      if (!v.is_null()) {
        SceneLoadContext ctx(*scene);
        if (!v.is_string() || !(p = ctx.resolveObject(v.get<std::string>()))) {
          why = v.is_string() ? joinMessages(ctx) : "expected \"#id\" or null";
          return false;
        }
      }
      // Making an object its own ancestor would close a loop in the hierarchy, so both the object
      // itself and everything below it are refused.
      if (p && (p == o || p->isChildOf(o))) {
        why = "'" + o->name + "' cannot become a child of itself or of its own descendant '" + p->name + "'";
        return false;
      }
      o->setParent(p, true);
      return true;
    }
    case Kind::Layer:
      if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 31) {
        why = "expected a layer number from 0 to 31";
        return false;
      }
      o->layer = v.get<int>();
      return true;
    case Kind::Position:
    case Kind::Rotation:
    case Kind::Scale:
    case Kind::World: {
      glm::vec3 x;
      // The vector is converted into a local first, so a value that fails leaves the transform as
      // it was.
      if (!writeVec3(*scene, v, x, why)) return false;
      Transform& t = o->transform();
      if (kind == Kind::Position) t.localPosition = x;
      else if (kind == Kind::Rotation) t.setLocalEulerAngles(x);
      else if (kind == Kind::Scale) t.localScale = x;
      else t.setPosition(x);
      return true;
    }
  }
  return false;
}

Slot fieldSlot(Scene& scene, Reflected* object, const TypeInfo* type, const FieldInfo* f, const std::string& label) {
  Slot s;
  s.kind = Slot::Kind::Field;
  s.scene = &scene;
  // The type that owns the field supplies the pointer its accessors work on; for an inherited
  // field that type is not the object's own.
  s.self = type->ownerOf(f)->self(object);
  s.field = f;
  s.label = label;
  return s;
}

Asset* findAsset(Scene& scene, const std::string& name) {
  // Asset kinds are tried in registry order, so if two kinds hold an asset of the same name, the
  // first kind wins.
  for (const std::string& kind : Registry::global().assetKinds())
    if (Asset* a = scene.assets().find(kind, name)) return a;
  return nullptr;
}

bool assetFieldSlot(Scene& scene, const std::string& name, const std::string& field, Slot& out, std::string& why) {
  Asset* a = findAsset(scene, name);
  if (!a) {
    why = "no asset '@" + name + "'";
    return false;
  }
  const TypeInfo* type = a->type();
  // An asset may report no type, in which case it has no fields to offer and the message carries
  // no suggestion.
  const FieldInfo* f = type ? type->findField(field) : nullptr;
  if (!f) {
    why = "asset '@" + name + "' has no field '" + field + "'" +
          (type ? suggest(nearestName(field, type->fieldNames())) : std::string());
    return false;
  }
  out = fieldSlot(scene, a, type, f, "@" + name + "." + field);
  return true;
}

bool objectSlot(Scene& scene, GameObject* o, const std::string& property, Slot& out) {
  using K = Slot::Kind;
  out.scene = &scene;
  out.object = o;
  // World is the fallback for whatever is not listed, which is right only because parseValuePath
  // has already limited property to known names. A property added to objectProperties without a
  // case here would act on worldPosition.
  out.kind = property == "active"              ? K::Active
             : property == "activeInHierarchy" ? K::ActiveInHierarchy
             : property == "name"              ? K::Name
             : property == "parent"            ? K::Parent
             : property == "layer"             ? K::Layer
             : property == "position"          ? K::Position
             : property == "rotation"          ? K::Rotation
             : property == "scale"             ? K::Scale
                                               : K::World;
  return true;
}

// The slot a path names before its steps, or a reason it names nothing.
// `whole` is set instead for paths that read a reference (an object or a
// component itself).
bool rootSlot(Scene& scene, const ValuePath& path, Slot& slot, Json* whole, size_t& firstStep, std::string& why) {
  firstStep = 0;
  switch (path.root) {
    case ValuePath::Root::Object:
    case ValuePath::Root::Component: {
      GameObject* o = scene.objectById(path.id);
      // Reading a missing object by itself gives null rather than an error, so a path can test
      // whether the object exists. Any longer path to a missing object fails just below.
      if (path.root == ValuePath::Root::Object && path.property.empty()) {
        if (!whole) { why = "an object itself cannot be written; write one of its properties"; return false; }
        *whole = o ? Json(o->refText()) : Json(nullptr);
        return true;
      }
      if (!o) {
        why = "no object has the id '" + path.id + "'";
        return false;
      }
      if (path.root == ValuePath::Root::Object) return objectSlot(scene, o, path.property, slot);
      Component* c = o->getComponent(*path.type);
      if (path.field.empty()) {
        // A null whole means the caller is writing. For a read, an existing component is shown by
        // the reference text of its object, a missing one by null.
        if (!whole) { why = "a component itself cannot be written; write one of its fields"; return false; }
        *whole = c ? Json(o->refText()) : Json(nullptr);
        return true;
      }
      if (!c) {
        why = "'" + o->name + "' (#" + path.id + ") has no " + path.type->name + " component";
        return false;
      }
      // The field is looked up again on the component's actual type, which may differ from the
      // type named in the path.
      const TypeInfo* type = c->type();
      const FieldInfo* f = type->findField(path.field);
      if (!f) {
        why = "'" + type->name + "' has no field '" + path.field + "'";
        return false;
      }
      slot = fieldSlot(scene, c, type, f, path.type->name + "." + path.field);
      return true;
    }
    case ValuePath::Root::Static: {
      slot.kind = Slot::Kind::Static;
      slot.scene = &scene;
      slot.staticField = path.staticField;
      return true;
    }
    case ValuePath::Root::Asset: {
      // Asset names may hold dots ("@font.sdf.shader"): the longest run of
      // names that names an asset is the asset, the next name its field.
      std::vector<std::string> names = {path.asset, path.field};
      for (const PathStep& st : path.steps) {
        if (st.isIndex) break;
        names.push_back(st.key);
      }
      // Each round treats names[0..k) as the asset and names[k] as its field. For
      // "@font.sdf.shader" k = 2 tries the asset "font.sdf" with the field shader. The loop stops
      // before k = 1, which is the plain split made by the parser and handled after it.
      for (size_t k = names.size() - 1; k > 1; --k) {
        std::string name = join(names, 0, k);
        if (findAsset(scene, name)) {
          // Counts the steps already used up as parts of the name or as the field: with k = 2 the
          // first step is the field, so reading goes on from step 1.
          firstStep = k - 1;
          return assetFieldSlot(scene, name, names[k], slot, why);
        }
      }
      return assetFieldSlot(scene, path.asset, path.field, slot, why);
    }
  }
  return false;
}

std::string stepText(const PathStep& s) { return s.isIndex ? "[" + std::to_string(s.index) + "]" : "." + s.key; }

// The child of `at` that `step` names, or null with a reason.
Json* child(Json& at, const PathStep& step, bool creating, std::string& why) {
  if (step.isIndex) {
    if (!at.is_array()) { why = "'" + stepText(step) + "' needs an array, found " + at.dump(); return nullptr; }
    if (step.index >= at.size()) {
      why = "index " + std::to_string(step.index) + " is past the end (length " + std::to_string(at.size()) + ")";
      return nullptr;
    }
    return &at[step.index];
  }
  if (at.is_object()) {
    // With creating set, a missing key is inserted and the caller fills it; without it, the
    // contains check keeps operator[] from adding a key during a read.
    if (at.contains(step.key) || creating) return &at[step.key];
    std::vector<std::string> keys;
    for (auto it = at.begin(); it != at.end(); ++it) keys.push_back(it.key());
    why = "no key '" + step.key + "'" + suggest(nearestName(step.key, keys));
    return nullptr;
  }
  if (at.is_array()) {
    // Vectors by axis, colours by channel.
    static const std::string axes = "xyzw", channels = "rgba";
    // Only one-letter keys count as axes or channels. ".y" and ".g" both mean element 1, and ".w"
    // on a three-element array is reported as past the end.
    size_t i = step.key.size() == 1 ? axes.find(step.key[0]) : std::string::npos;
    if (i == std::string::npos && step.key.size() == 1) i = channels.find(step.key[0]);
    if (i != std::string::npos) {
      if (i < at.size()) return &at[i];
      why = "'." + step.key + "' is past the end of a " + std::to_string(at.size()) + "-vector";
      return nullptr;
    }
  }
  why = "'" + stepText(step) + "' cannot be taken of " + at.dump();
  return nullptr;
}

// A lone "@" has no name after it and counts as ordinary text.
bool isAssetText(const Json& j) { return j.is_string() && j.get_ref<const std::string&>().size() > 1 && j.get_ref<const std::string&>()[0] == '@'; }

// Takes the value as its own copy and narrows it step by step, so nothing it does alters the
// scene.
bool navigate(Scene& scene, Json value, const std::vector<PathStep>& steps, size_t from, Json& out, std::string& why) {
  for (size_t i = from; i < steps.size(); ++i) {
    const PathStep& step = steps[i];
    if (isAssetText(value) && !step.isIndex) {
      // An asset reference: continue into the asset's own fields.
      Slot slot;
      if (!assetFieldSlot(scene, value.get<std::string>().substr(1), step.key, slot, why)) return false;
      Json next;
      if (!slot.read(next, why)) return false;
      value = std::move(next);
      continue;
    }
    // For an array, length is its element count. An object gives its number of keys only if it has
    // no key named "length" itself.
    if (!step.isIndex && step.key == "length" && (value.is_array() || (value.is_object() && !value.contains("length")))) {
      value = value.size();
      continue;
    }
    Json* c = child(value, step, false, why);
    if (!c) return false;
    // The child lives inside value, so it is moved to a local before the assignment replaces the
    // value that contains it.
    Json next = std::move(*c);
    value = std::move(next);
  }
  out = std::move(value);
  return true;
}

// Setting x to 5 on a position of [1, 2, 3] reads the whole vector, changes the copy to [5, 2, 3]
// and writes all of it. The slot's checks and hooks thus see a complete value even when one
// element changes.
bool writeThrough(Scene& scene, const Slot& slot, const std::vector<PathStep>& steps, size_t from, const Json& value,
                  std::string& why) {
  // With no steps left the slot's value is replaced directly, without reading it. A path that ends
  // at an asset reference therefore changes the reference and not the asset.
  if (from == steps.size()) return slot.write(value, why);
  Json whole;
  if (!slot.read(whole, why)) return false;
  Json* at = &whole;
  for (size_t i = from; i < steps.size(); ++i) {
    const PathStep& step = steps[i];
    if (isAssetText(*at) && !step.isIndex) {
      Slot assetSlot;
      if (!assetFieldSlot(scene, at->get<std::string>().substr(1), step.key, assetSlot, why)) return false;
      // From here on the write belongs to the asset, and the outer copy is dropped because the
      // reference it holds has not changed. The step just used named the asset's field, so the
      // recursion starts at i + 1.
      return writeThrough(scene, assetSlot, steps, i + 1, value, why);
    }
    if (!step.isIndex && step.key == "length" && at->is_array()) {
      why = "'.length' is read-only";
      return false;
    }
    // Only the last step may add a key, and only to an object; a missing key earlier in the path
    // is an error, so a mistyped name does not build new nested values.
    at = child(*at, step, i + 1 == steps.size() && at->is_object(), why);
    if (!at) return false;
  }
  *at = value;
  return slot.write(whole, why);
}

}  // namespace

bool readValuePath(Scene& scene, const ValuePath& path, Json& out, std::string& why) {
  Slot slot;
  Json whole;
  // These two forms name an object or component itself; rootSlot then fills whole directly and
  // leaves the slot empty, so it must not be read.
  bool isRef = (path.root == ValuePath::Root::Object && path.property.empty()) ||
               (path.root == ValuePath::Root::Component && path.field.empty());
  size_t first = 0;
  if (!rootSlot(scene, path, slot, isRef ? &whole : nullptr, first, why)) return false;
  if (!isRef && !slot.read(whole, why)) return false;
  return navigate(scene, std::move(whole), path.steps, first, out, why);
}

bool writeValuePath(Scene& scene, const ValuePath& path, const Json& value, std::string& why) {
  Slot slot;
  size_t first = 0;
  // Passing null for whole makes rootSlot refuse paths that name an object or component itself, so
  // the slot is filled whenever this succeeds.
  if (!rootSlot(scene, path, slot, nullptr, first, why)) return false;
  return writeThrough(scene, slot, path.steps, first, value, why);
}

}  // namespace exhibit
