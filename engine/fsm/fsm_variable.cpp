/*
 * Converts state-machine variable values between their scene-file JSON and the FsmVarValue
 * variant, and variable kinds to and from their names. fsmValueFromJson picks a parser by kind,
 * handing enums to enumFromJson and "@" references to findAnyAsset; fsmValueToJson goes the other
 * way by the alternative held, so it needs no kind. A failed read returns false and leaves the
 * caller's value as it was, with messages going through ValueIo.
 */
#include "engine/fsm/fsm_variable.h"

#include "engine/core/registry.h"

namespace exhibit {

namespace {

struct TypeName {
  FsmVarType type;
  const char* name;
};
// Lookups in both directions scan this table, so a kind added to FsmVarType needs a row here;
// without one its name comes out as "?" and no text reads as it.
constexpr TypeName kTypeNames[] = {
    {FsmVarType::Float, "float"},   {FsmVarType::Int, "int"},         {FsmVarType::Bool, "bool"},
    {FsmVarType::String, "string"}, {FsmVarType::Vector3, "vector3"}, {FsmVarType::Object, "object"},
    {FsmVarType::GameObject, "sceneObject"}, {FsmVarType::Enum, "enum"},
};

// Joins the member names for messages, such as "Stopped, Playing"; an enumeration without a member
// list gives an empty text.
std::string memberList(const FsmEnumType& type) {
  std::string list;
  if (type.members)
    for (const EnumMember& m : *type.members) list += (list.empty() ? "" : ", ") + m.name;
  return list;
}

// Accepts a member name, an integer or the object form. The object form replaces the enumeration
// passed in, so it also works when enumType is null. A name and a number both end up stored as the
// member's number beside its enumeration.
bool enumFromJson(const FsmEnumType* enumType, const Json& in, ValueIo& io, FsmVarValue& out) {
  const Json* member = &in;
  if (in.is_object()) {
    // {"enumType": T, "value": M}: for fields that do not know their enumeration.
    bool ok = true;
    // Goes through all keys before giving up, so one read reports each unknown key. Keys starting
    // with '_' pass without a message; the empty() test keeps key()[0] off an empty key, which
    // counts as unknown.
    for (auto it = in.begin(); it != in.end(); ++it)
      if (it.key() != "enumType" && it.key() != "value" && (it.key().empty() || it.key()[0] != '_')) {
        io.error("unknown key '" + it.key() + "' of an enum value; expected \"enumType\" and \"value\"");
        ok = false;
      }
    if (!ok) return false;
    if (!in.contains("enumType") || !in["enumType"].is_string() || !in.contains("value")) {
      io.error("expected an enum value {\"enumType\": \"PlayState\", \"value\": \"Playing\"}");
      return false;
    }
    const std::string& name = in["enumType"].get_ref<const std::string&>();
    enumType = findFsmEnum(name);
    if (!enumType) {
      std::string near = nearestName(name, fsmEnumNames());
      io.error("unknown enumType '" + name + "'" + (near.empty() ? "" : "; did you mean '" + near + "'?"));
      return false;
    }
    // From here the inner value is treated like a bare one, so a second object nested in it ends
    // in the last error below.
    member = &in["value"];
  }
  if (!enumType) {
    io.error("this enum field names no enumeration: write {\"enumType\": T, \"value\": MEMBER}");
    return false;
  }
  const EnumMember* m = nullptr;
  if (member->is_string()) {
    m = enumType->member(member->get_ref<const std::string&>());
    if (!m) {
      std::vector<std::string> names;
      for (const EnumMember& e : *enumType->members) names.push_back(e.name);
      std::string near = nearestName(member->get<std::string>(), names);
      io.error("'" + member->get<std::string>() + "' is not a member of " + enumType->name + " (" + memberList(*enumType) +
               ")" + (near.empty() ? "" : "; did you mean '" + near + "'?"));
      return false;
    }
  } else if (member->is_number_integer()) {
    // JSON integers alone come here: 2 is looked up as a number, while 2.0 and true fall through
    // to the error below.
    m = enumType->member(static_cast<int>(member->get<long long>()));
    if (!m) {
      io.error("no member of " + enumType->name + " has the number " + member->dump());
      return false;
    }
  } else {
    io.error("expected a member of " + enumType->name + " (" + memberList(*enumType) + ")");
    return false;
  }
  out = FsmEnumValue{enumType, m->value};
  return true;
}

// Searches every asset table, because "@Name" does not say which kind it means. Several matches
// are reported as ambiguous; with none, the text is tried as table and name. The caller must pass
// more than the leading '@', which is cut off here.
Asset* findAnyAsset(const std::string& ref, ValueIo& io) {
  AssetStore* store = io.assets();
  std::string name = ref.substr(1);
  std::vector<std::string> kinds;
  Asset* found = nullptr;
  const auto& allKinds = Registry::global().assetKinds();
  for (const std::string& kind : allKinds)
    if (Asset* a = store ? store->find(kind, name) : nullptr) {
      found = a;
      kinds.push_back(kind);
    }
  // The whole text is tried as a name first, so an asset whose own name contains '/' is found
  // before the text is split.
  if (kinds.size() == 1) return found;
  if (kinds.size() > 1) {
    std::string list;
    for (auto& k : kinds) list += (list.empty() ? "" : ", ") + k;
    io.error("'" + ref + "' names assets in several tables (" + list + "); write \"@" + kinds[0] + "/" + name +
             "\" to pick one");
    return nullptr;
  }
  // "@table/name" picks a table when a name is ambiguous.
  if (auto slash = name.find('/'); slash != std::string::npos && store) {
    // For "@clips/Intro", name is "clips/Intro" and slash is 5, so the table is "clips" and the
    // asset "Intro".
    if (Asset* a = store->find(name.substr(0, slash), name.substr(slash + 1))) return a;
  }
  // Names from all tables are gathered for the suggestion; a null store leaves the list empty, and
  // the error is still reported.
  std::vector<std::string> names;
  if (store)
    for (const std::string& kind : allKinds)
      if (auto* table = store->table(kind))
        for (auto& [n, _] : *table) names.push_back(n);
  std::string near = nearestName(name, names);
  io.error("no asset '" + name + "'" + (near.empty() ? "" : "; did you mean '@" + near + "'?"));
  return nullptr;
}

}  // namespace

const char* fsmVarTypeName(FsmVarType type) {
  for (const TypeName& t : kTypeNames)
    if (t.type == type) return t.name;
  return "?";
}

// Matches the exact spelling, case included; out is untouched when no row fits.
bool fsmVarTypeFromName(std::string_view name, FsmVarType& out) {
  for (const TypeName& t : kTypeNames)
    if (name == t.name) {
      out = t.type;
      return true;
    }
  return false;
}

const std::vector<std::string>& fsmVarTypeNames() {
  // Built on the first call and kept from then on, so callers may hold the reference; the order is
  // that of the table.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const TypeName& t : kTypeNames) n.push_back(t.name);
    return n;
  }();
  return names;
}

// The type of each case's local decides which alternative the assignment selects, so it has to
// match the kind exactly: a bool read into an int would be stored as an int.
bool fsmValueFromJson(FsmVarType type, const FsmEnumType* enumType, const Json& in, ValueIo& io, FsmVarValue& out) {
  switch (type) {
    case FsmVarType::Float: {
      float v = 0;
      if (!ValueTraits<float>::type().write(&v, in, io)) return false;
      out = v;
      return true;
    }
    case FsmVarType::Int: {
      int v = 0;
      if (!ValueTraits<int>::type().write(&v, in, io)) return false;
      out = v;
      return true;
    }
    case FsmVarType::Bool: {
      bool v = false;
      if (!ValueTraits<bool>::type().write(&v, in, io)) return false;
      out = v;
      return true;
    }
    case FsmVarType::String: {
      std::string v;
      if (!ValueTraits<std::string>::type().write(&v, in, io)) return false;
      out = std::move(v);
      return true;
    }
    case FsmVarType::Vector3: {
      glm::vec3 v{0.0f};
      if (!ValueTraits<glm::vec3>::type().write(&v, in, io)) return false;
      out = v;
      return true;
    }
    case FsmVarType::Object: {
      const std::string* text = in.is_string() ? &in.get_ref<const std::string&>() : nullptr;
      // The size test sends a lone "@" or "#" to the error below, so the lookups get at least one
      // character after the sign.
      if (text && text->size() > 1 && (*text)[0] == '@') {
        Asset* a = findAnyAsset(*text, io);
        if (!a) return false;
        out = FsmObjectValue::of(a);
        return true;
      }
      if (text && text->size() > 1 && (*text)[0] == '#') {
        GameObject* o = io.resolveObject(*text);
        if (!o) return false;
        out = FsmObjectValue::of(o);
        return true;
      }
      io.error("expected an asset \"@Name\" or an object \"#id\"");
      return false;
    }
    case FsmVarType::GameObject: {
      if (!in.is_string()) {
        io.error("expected a scene object \"#id\"");
        return false;
      }
      GameObject* o = io.resolveObject(in.get<std::string>());
      if (!o) return false;
      out = Ref<GameObject>(o);
      return true;
    }
    case FsmVarType::Enum:
      return enumFromJson(enumType, in, io, out);
  }
  return false;
}

Json fsmValueToJson(const FsmVarValue& value) {
  Json out;
  std::visit(
      [&out](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>) {
          out = nullptr;
        } else if constexpr (std::is_same_v<V, FsmObjectValue>) {
          // of() fills just one of the two members, so the order of the tests does not matter for
          // its values; with neither set the result is null.
          if (v.asset) out = "@" + v.asset->name;
          else if (GameObject* o = v.object.get()) out = o->refText();
          else out = nullptr;
        } else if constexpr (std::is_same_v<V, Ref<GameObject>>) {
          if (GameObject* o = v.get()) out = o->refText();
          else out = nullptr;
        } else if constexpr (std::is_same_v<V, FsmEnumValue>) {
          // A number without a member is written as itself: 7 in an enumeration that has no 7
          // gives 7. Null is left for a value without an enumeration.
          const EnumMember* m = v.type ? v.type->member(v.value) : nullptr;
          if (!v.type) out = nullptr;
          else if (m) out = m->name;
          else out = v.value;
        } else {
          ValueTraits<V>::type().read(&v, out);
        }
      },
      value);
  return out;
}

Json FsmVariable::toJson() const { return fsmValueToJson(value); }

}  // namespace exhibit
