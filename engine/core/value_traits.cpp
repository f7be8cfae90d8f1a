/*
 * Converts C++ values to and from JSON through ValueType objects, pairs of read and write
 * functions working on untyped storage. A write checks the JSON first, reports a problem through
 * ValueIo and returns false with its target unchanged; records are the exception, as their fields
 * are written one after another. The types are function-local statics, so they can be compared by
 * address, which finiteVariant relies on. Code that descends into an array or record extends
 * io.path for the element and puts it back before returning.
 */
#include "engine/core/value_traits.h"

#include <cfloat>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"

namespace exhibit::detail {

namespace {

std::string describeJson(const Json& in) {
  switch (in.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a bool";
    case Json::value_t::string: return "a text";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    default: return "a number";
  }
}

// Returns `ok` unchanged so that a write can check and report in one `if`. The condition is
// evaluated before the call, so a readFloat passed here has already filled its output.
bool expect(bool ok, ValueIo& io, const char* what, const Json& in) {
  if (!ok) io.error(std::string("expected ") + what + ", found " + describeJson(in));
  return ok;
}

// Accepts "inf", "-inf" and "nan" where a float is wanted: scene files and
// scenarios cannot write those as JSON numbers.
bool readFloat(const Json& in, double& out) {
  if (in.is_number()) { out = in.get<double>(); return true; }
  if (in.is_string()) {
    const auto& s = in.get_ref<const std::string&>();
    if (s == "inf") { out = INFINITY; return true; }
    if (s == "-inf") { out = -INFINITY; return true; }
    if (s == "nan") { out = NAN; return true; }
  }
  return false;
}

// A JSON number too large for a 32-bit float would silently become infinite.
bool fitsFloat(const Json& in, double d) { return !in.is_number() || std::fabs(d) <= FLT_MAX; }

const char* const kFloatRange = "number out of the range of a float (about 3.4e38); write \"inf\" or \"-inf\" for an infinity";

// The inverse of readFloat: non-finite values go out as the same three texts, so what is read here
// can be written back.
Json floatJson(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  return v;
}

const char* const kNotFinite = "expected a finite number (this field refuses \"inf\", \"-inf\" and \"nan\"), found ";

// Builds the ValueType of a float vector, an array of exactly N numbers in JSON. `finite` picks
// one of two write functions once, at construction; they capture nothing and know N and V from the
// template.
template <int N>
ValueType makeVecType(const char* name, const char* expected, bool finite = false) {
  using V = glm::vec<N, float, glm::defaultp>;
  ValueType t;
  t.name = name;
  t.read = [](const void* src, Json& out) {
    const V& v = *static_cast<const V*>(src);
    out = Json::array();
    for (int i = 0; i < N; ++i) out.push_back(floatJson(v[i]));
  };
  // The unary plus turns each lambda into a plain function pointer. Without it the two branches of
  // ?: would be unrelated closure types with no common type.
  t.write = finite ? +[](void* dst, const Json& in, ValueIo& io) {
    // Looks only for elements that parse but are not finite. A wrong shape, a non-number or a
    // number too large for a float is left to the write of ValueTraits<V> called below.
    if (in.is_array() && in.size() == N)
      for (int i = 0; i < N; ++i) {
        double d = 0.0;
        if (readFloat(in[i], d) && !std::isfinite(d)) {
          // The error has to point at the element: "/pos" becomes "/pos/1" for the second one. The
          // caller goes on using io.path, so it is restored before returning.
          const std::string base = io.path;
          io.path = childPath(base, static_cast<size_t>(i));
          io.error(kNotFinite + in[i].dump());
          io.path = base;
          return false;
        }
      }
    return ValueTraits<V>::type().write(dst, in, io);
  } : +[](void* dst, const Json& in, ValueIo& io) {
    if (!in.is_array() || in.size() != N) {
      io.error(std::string("expected an array of ") + std::to_string(N) + " numbers, found " +
               (in.is_array() ? "an array of " + std::to_string(in.size()) : describeJson(in)));
      return false;
    }
    // Elements are gathered in a local, so a bad third element does not leave the first two
    // changed in `dst`.
    V v;
    for (int i = 0; i < N; ++i) {
      double d = 0.0;
      if (!readFloat(in[i], d) || !fitsFloat(in[i], d)) {
        const std::string base = io.path;
        io.path = childPath(base, static_cast<size_t>(i));
        // The test above joins two failures, and reading again tells them apart: "abc" is no
        // number at all, while 1e39 is one that a float cannot hold.
        if (!readFloat(in[i], d))
          io.error(std::string("expected a number (in an array of ") + std::to_string(N) + "), found " + describeJson(in[i]));
        else
          io.error(kFloatRange);
        io.path = base;
        return false;
      }
      v[i] = static_cast<float>(d);
    }
    *static_cast<V*>(dst) = v;
    return true;
  };
  (void)expected;
  return t;
}

}  // namespace

// Appends a key in JSON Pointer form, where '~' and '/' inside the key are escaped: "/a" with key
// "x/y" gives "/a/x~1y". Going character by character keeps the '~' added for a slash from being
// escaped again.
std::string childPath(const std::string& path, const std::string& key) {
  std::string escaped;
  for (char c : key) {
    if (c == '~') escaped += "~0";
    else if (c == '/') escaped += "~1";
    else escaped += c;
  }
  return path + "/" + escaped;
}

std::string childPath(const std::string& path, size_t index) { return path + "/" + std::to_string(index); }

const ValueType& boolType() {
  static const ValueType t{"bool", [](const void* src, Json& out) { out = *static_cast<const bool*>(src); },
                           [](void* dst, const Json& in, ValueIo& io) {
                             if (!expect(in.is_boolean(), io, "a bool", in)) return false;
                             *static_cast<bool*>(dst) = in.get<bool>();
                             return true;
                           }};
  return t;
}

const ValueType& intType() {
  static const ValueType t{"int", [](const void* src, Json& out) { out = *static_cast<const int*>(src); },
                           [](void* dst, const Json& in, ValueIo& io) {
                             // A float without a fraction counts as whole, so 3.0 is taken as 3
                             // and 3.5 is refused.
                             bool whole = in.is_number_integer() ||
                                          (in.is_number_float() && std::floor(in.get<double>()) == in.get<double>());
                             if (!expect(whole, io, "a whole number", in)) return false;
                             double d = in.get<double>();
                             // The range is checked as a double before narrowing. Both 32-bit
                             // limits are exact in a double, so 2147483647 passes and 2147483648
                             // does not.
                             if (d < -2147483648.0 || d > 2147483647.0) {
                               io.error("number out of the range of a 32-bit int");
                               return false;
                             }
                             *static_cast<int*>(dst) = static_cast<int>(in.get<long long>());
                             return true;
                           }};
  return t;
}

const ValueType& floatType() {
  static const ValueType t{"float", [](const void* src, Json& out) { out = floatJson(*static_cast<const float*>(src)); },
                           [](void* dst, const Json& in, ValueIo& io) {
                             double d = 0.0;
                             if (!expect(readFloat(in, d), io, "a number", in)) return false;
                             // 1e39 is a valid double but above FLT_MAX, so it is refused here;
                             // the text "inf" passes, because fitsFloat limits only JSON numbers.
                             if (!fitsFloat(in, d)) {
                               io.error(kFloatRange);
                               return false;
                             }
                             *static_cast<float*>(dst) = static_cast<float>(d);
                             return true;
                           }};
  return t;
}

const ValueType& doubleType() {
  static const ValueType t{"double", [](const void* src, Json& out) { out = floatJson(*static_cast<const double*>(src)); },
                           [](void* dst, const Json& in, ValueIo& io) {
                             double d = 0.0;
                             if (!expect(readFloat(in, d), io, "a number", in)) return false;
                             *static_cast<double*>(dst) = d;
                             return true;
                           }};
  return t;
}

const ValueType& textType() {
  static const ValueType t{"text", [](const void* src, Json& out) { out = *static_cast<const std::string*>(src); },
                           [](void* dst, const Json& in, ValueIo& io) {
                             if (in.is_null()) {
                               io.error("expected a text, found null: this text cannot be none (\"\" is the empty text)");
                               return false;
                             }
                             if (!expect(in.is_string(), io, "a text", in)) return false;
                             *static_cast<std::string*>(dst) = in.get<std::string>();
                             return true;
                           }};
  return t;
}

const ValueType& nullableTextType() {
  static const ValueType t{"text or null",
                           [](const void* src, Json& out) {
                             auto& s = *static_cast<const std::optional<std::string>*>(src);
                             out = s ? Json(*s) : Json(nullptr);
                           },
                           [](void* dst, const Json& in, ValueIo& io) {
                             auto& s = *static_cast<std::optional<std::string>*>(dst);
                             if (in.is_null()) { s.reset(); return true; }
                             if (!expect(in.is_string(), io, "a text or null", in)) return false;
                             s = in.get<std::string>();
                             return true;
                           }};
  return t;
}

const ValueType& vec2Type() { static const ValueType t = makeVecType<2>("2-vector", ""); return t; }
const ValueType& vec3Type() { static const ValueType t = makeVecType<3>("3-vector", ""); return t; }
const ValueType& vec4Type() { static const ValueType t = makeVecType<4>("4-vector", ""); return t; }

// The write of a scalar that must be finite: "inf" and "nan" are refused
// with a placed error before the plain type's write takes the value.
template <const ValueType& (*plain)()>
bool writeFinite(void* dst, const Json& in, ValueIo& io) {
  // A value that does not read as a number goes on to the plain write, which reports it. The plain
  // range check still applies too: for a float, 1e39 is finite here and refused there.
  double d = 0.0;
  if (readFloat(in, d) && !std::isfinite(d)) {
    io.error(kNotFinite + in.dump());
    return false;
  }
  return plain().write(dst, in, io);
}

// Maps a plain type to its twin that refuses non-finite values. Matching is by address, since both
// carry the same name. A twin maps to itself, so asking twice gives the same result; any other
// type gives null, on which TypeBuilder::finite throws.
const ValueType* finiteVariant(const ValueType* type) {
  static const ValueType finiteFloat{"float", floatType().read, &writeFinite<&floatType>};
  static const ValueType finiteDouble{"double", doubleType().read, &writeFinite<&doubleType>};
  static const ValueType finite2 = makeVecType<2>("2-vector", "", true);
  static const ValueType finite3 = makeVecType<3>("3-vector", "", true);
  static const ValueType finite4 = makeVecType<4>("4-vector", "", true);
  if (type == &floatType() || type == &finiteFloat) return &finiteFloat;
  if (type == &doubleType() || type == &finiteDouble) return &finiteDouble;
  if (type == &vec2Type() || type == &finite2) return &finite2;
  if (type == &vec3Type() || type == &finite3) return &finite3;
  if (type == &vec4Type() || type == &finite4) return &finite4;
  return nullptr;
}

const ValueType& layerMaskType() {
  static const ValueType t{"layer mask", [](const void* src, Json& out) { out = static_cast<const LayerMask*>(src)->value; },
                           [](void* dst, const Json& in, ValueIo& io) {
                             // A bit per layer: -1 (or 4294967295, all 32 bits) is every layer.
                             bool whole = in.is_number_integer() ||
                                          (in.is_number_float() && std::floor(in.get<double>()) == in.get<double>());
                             double d = whole ? in.get<double>() : 0.0;
                             // The range joins signed and unsigned 32-bit numbers, so a mask with
                             // the top bit set may be written in either form.
                             if (!whole || d < -2147483648.0 || d > 4294967295.0) {
                               io.error("expected a layer mask: a whole number with one bit per layer (-1 for every "
                                        "layer), found " +
                                        (whole ? in.dump() : describeJson(in)));
                               return false;
                             }
                             // Keeps the low 32 bits: 4294967295 and -1 both become 0xFFFFFFFF,
                             // then -1 as an int, so the two spellings store the same mask.
                             long long bits = static_cast<long long>(d);
                             static_cast<LayerMask*>(dst)->value = static_cast<int>(static_cast<uint32_t>(bits & 0xFFFFFFFFLL));
                             return true;
                           }};
  return t;
}

// Shared by object, transform and component references: all three are read as the game object's
// reference text, so a component's type is not part of the result.
static void readObject(const GameObject* o, Json& out) {
  if (!o) out = nullptr;
  else out = o->refText();
}

const ValueType& objectRefType() {
  static const ValueType t{"scene object",
                           [](const void* src, Json& out) { readObject(static_cast<const Ref<GameObject>*>(src)->get(), out); },
                           [](void* dst, const Json& in, ValueIo& io) {
                             auto& ref = *static_cast<Ref<GameObject>*>(dst);
                             if (in.is_null()) { ref.reset(); return true; }
                             if (!expect(in.is_string(), io, "\"#id\" or null", in)) return false;
                             GameObject* o = io.resolveObject(in.get<std::string>());
                             if (!o) return false;
                             ref = Ref<GameObject>(o);
                             return true;
                           }};
  return t;
}

const ValueType& transformRefType() {
  static const ValueType t{"transform",
                           [](const void* src, Json& out) {
                             const Transform* tr = static_cast<const Ref<Transform>*>(src)->get();
                             readObject(tr ? &tr->gameObject() : nullptr, out);
                           },
                           [](void* dst, const Json& in, ValueIo& io) {
                             auto& ref = *static_cast<Ref<Transform>*>(dst);
                             if (in.is_null()) { ref.reset(); return true; }
                             if (!expect(in.is_string(), io, "\"#id\" or null", in)) return false;
                             // A transform is named by its object, so the id resolves to a game
                             // object first. An unknown id is reported by resolveObject itself,
                             // and the old reference is kept.
                             GameObject* o = io.resolveObject(in.get<std::string>());
                             if (!o) return false;
                             ref = Ref<Transform>(&o->transform());
                             return true;
                           }};
  return t;
}

// Takes a member by exact name or by number. `dst` is set only on a match, and members are tried
// in order, so the first of any duplicates wins.
bool writeEnum(int& dst, const Json& in, ValueIo& io, const std::vector<EnumMember>& members) {
  std::vector<std::string> names;
  std::string list;
  for (auto& m : members) {
    names.push_back(m.name);
    list += (list.empty() ? "" : ", ") + m.name + " (" + std::to_string(m.value) + ")";
  }
  if (in.is_string()) {
    for (auto& m : members)
      if (m.name == in.get_ref<const std::string&>()) {
        dst = m.value;
        return true;
      }
    std::string near = nearestName(in.get<std::string>(), names);
    io.error("unknown member '" + in.get<std::string>() + "'" +
             (near.empty() ? "; expected one of " + list : "; did you mean '" + near + "'?"));
    return false;
  }
  const bool whole = in.is_number_integer() ||
                     (in.is_number_float() && std::floor(in.get<double>()) == in.get<double>());
  if (whole) {
    // Comparing as doubles avoids narrowing: an int converts exactly, so 2.0 matches 2 and 1e20
    // simply matches nothing.
    const double d = in.get<double>();
    for (auto& m : members)
      if (static_cast<double>(m.value) == d) {
        dst = m.value;
        return true;
      }
    io.error("no member has the number " + in.dump() + "; expected one of " + list);
    return false;
  }
  io.error("expected a member name or its number, found " + describeJson(in) + "; members: " + list);
  return false;
}

// With several names for one number the first is given. A number without a member goes out as a
// bare number, which writeEnum would refuse to take back.
void readEnum(int src, Json& out, const std::vector<EnumMember>& members) {
  for (auto& m : members)
    if (m.value == src) {
      out = m.name;
      return;
    }
  out = src;
}

// Finds the component that "#id" or "#id:Type" names, or returns null on failure. `want` is the
// type the reference must have; if it is null, "#id" alone cannot succeed, as there is no type to
// search for. JSON null is an error here, so a caller that allows it has to test for it first.
Component* resolveComponent(const Json& in, ValueIo& io, const TypeInfo* want) {
  if (!in.is_string()) {
    io.error("expected \"#id\" or \"#id:Type\", found " + describeJson(in));
    return nullptr;
  }
  std::string text = in.get<std::string>();
  std::string typeName;
  // Splits at the first colon: "#door:engine.Camera" gives the id "#door", still with its '#', and
  // the type "engine.Camera".
  const auto colon = text.find(':');
  if (colon != std::string::npos) {
    typeName = text.substr(colon + 1);
    text = text.substr(0, colon);
    if (typeName.empty()) {
      io.error("expected a component type after ':' in \"" + in.get<std::string>() + "\" (\"#id:Type\"), or \"#id\" alone");
      return nullptr;
    }
  }
  GameObject* o = io.resolveObject(text);
  if (!o) return nullptr;
  const TypeInfo* type = want;
  if (!typeName.empty()) {
    const TypeInfo* named = Registry::global().find(typeName);
    if (!named || named->category != &kComponentCategory) {
      std::string near = named ? std::string() : Registry::global().nearest(typeName, kComponentCategory);
      io.error((named ? "'" + typeName + "' is not a component type" : "unknown component type '" + typeName + "'") +
               (near.empty() ? std::string() : "; did you mean '" + near + "'?"));
      return nullptr;
    }
    // A named type may narrow `want` but not leave it: it has to be `want` or derive from it. The
    // search below then uses the narrower type.
    if (want && !named->isA(want)) {
      io.error("'" + typeName + "' is not a " + want->name);
      return nullptr;
    }
    type = named;
  }
  Component* c = type ? o->getComponent(*type) : nullptr;
  if (!c) {
    if (io.lostComponent(*o)) return nullptr;
    io.error("object '" + text + "' has no " + (type ? type->name : std::string("such")) + " component");
    return nullptr;
  }
  return c;
}

void readComponentRef(const Component* c, Json& out) { readObject(c ? &c->gameObject() : nullptr, out); }

// Looks up "@name" in the asset table `kind`. JSON null ends in the first error too, so a caller
// that allows null has to handle it before calling.
Asset* resolveAsset(const Json& in, ValueIo& io, const char* kind) {
  if (!in.is_string() || in.get_ref<const std::string&>().empty() || in.get_ref<const std::string&>()[0] != '@') {
    io.error(std::string("expected \"@name\" of an asset in '") + kind + "' or null");
    return nullptr;
  }
  std::string name = in.get<std::string>().substr(1);
  // A context without assets counts as a failed lookup, with no names to suggest.
  Asset* a = io.assets() ? io.assets()->find(kind, name) : nullptr;
  if (!a) {
    std::vector<std::string> names;
    if (io.assets())
      if (auto* table = io.assets()->table(kind))
        for (auto& [n, _] : *table) names.push_back(n);
    std::string near = nearestName(name, names);
    io.error(std::string("no asset '") + name + "' in '" + kind + "'" + (near.empty() ? "" : "; did you mean '@" + near + "'?"));
  }
  return a;
}

void readAsset(const Asset* asset, Json& out) {
  if (!asset) out = nullptr;
  else out = "@" + asset->name;
}

// Writes the members of a JSON object into the record at `dst`. It goes on after a bad member, so
// one pass can report several problems, and good members stay written even when the result is
// false. Fields whose key is absent keep their value.
bool writeRecord(void* dst, const Json& in, ValueIo& io, const TypeInfo& record) {
  if (!in.is_object()) {
    io.error("expected an object of fields");
    return false;
  }
  std::string base = io.path;
  bool ok = true;
  for (auto it = in.begin(); it != in.end(); ++it) {
    const std::string& key = it.key();
    // Keys starting with '_' are skipped without an error, so "_note" may hold any value.
    if (!key.empty() && key[0] == '_') continue;
    io.path = childPath(base, key);
    const FieldInfo* f = record.findField(key);
    // A property has no address to store into, so its key is treated as unknown.
    if (!f || !f->address) {
      std::string near = nearestName(key, record.fieldNames());
      io.errorAtKey("unknown field '" + key + "'" + (near.empty() ? "" : "; did you mean '" + near + "'?"));
      ok = false;
      continue;
    }
    // The write is the left operand so that it still runs once `ok` is false; swapped, && would
    // skip the remaining fields.
    ok = f->type->write(f->address(dst), it.value(), io) && ok;
  }
  io.path = base;
  return ok;
}

void readRecord(const void* src, Json& out, const TypeInfo& record) {
  out = Json::object();
  for (const FieldInfo& f : record.fields) {
    if (!f.address) continue;
    Json j;
    // `address` takes a mutable pointer because writes use it too, hence the cast; `read` receives
    // the result as const.
    f.type->read(f.address(const_cast<void*>(src)), j);
    out[f.name] = std::move(j);
  }
}

}  // namespace exhibit::detail
