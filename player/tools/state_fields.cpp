#include "player/tools/state_fields.h"

#include <charconv>

#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/core/type_info.h"
#include "engine/core/transform.h"
#include "engine/core/value_traits.h"
#include "player/tools/scene_state.h"

namespace exhibit {

namespace {

// As a path reads a vector (see path_access.cpp).
Json vec3(const glm::vec3& v) {
  Json j;
  ValueTraits<glm::vec3>::type().read(&v, j);
  return j;
}

// The entries in the order first written. While every path is new they are
// appended, without Json's search of every key so far (the lesson has
// thousands); otherwise a later write of a path replaces the value in place,
// as Json's operator[] does.
class Entries {
 public:
  explicit Entries(bool unique) : unique_(unique), object_(out_.get_ref<Json::object_t&>()) {}
  void set(std::string key, Json value) {
    if (unique_) object_.emplace_back(std::move(key), std::move(value));
    else out_[key] = std::move(value);
  }
  Json take() { return std::move(out_); }

 private:
  bool unique_;
  Json out_ = Json::object();
  Json::object_t& object_;
};

// Whether every path an object gives is new: its id is its alone (the
// scene's lookup finds it), and no field name comes twice down a type's
// chain (asked once per type).
bool namesUnique(const TypeInfo* top, std::vector<const TypeInfo*>& checked) {
  for (const TypeInfo* t : checked)
    if (t == top) return true;
  checked.push_back(top);
  std::vector<const std::string*> names;
  for (const TypeInfo* type = top; type; type = type->base)
    for (const FieldInfo& f : type->fields) {
      for (const std::string* n : names)
        if (*n == f.name) return false;
      names.push_back(&f.name);
    }
  return true;
}

bool pathsUnique(Scene& scene, GameObject& o, std::vector<const TypeInfo*>& checked) {
  if (!o.id.empty()) {
    if (scene.objectById(o.id) != &o) return false;
    for (const auto& c : o.components())
      if (!namesUnique(c->type(), checked)) return false;
  }
  for (GameObject* child : o.children())
    if (!pathsUnique(scene, *child, checked)) return false;
  return true;
}

void addObject(GameObject& o, Entries& out) {
  if (!o.id.empty()) {
    // Read directly: parsing a path per object costs a recording's check dearly.
    const std::string head = "#" + o.id + ".";
    const Transform& t = o.transform();
    out.set(head + "active", o.activeSelf());
    out.set(head + "position", vec3(t.localPosition));
    out.set(head + "rotation", vec3(t.localEulerAngles()));
    out.set(head + "scale", vec3(t.localScale));
    std::vector<const TypeInfo*> seen;
    for (const auto& c : o.components()) {
      const TypeInfo* top = c->type();
      bool again = false;
      for (const TypeInfo* t : seen) again = again || t == top;
      if (again) continue;  // a path reaches only the first component of a type
      seen.push_back(top);
      for (const TypeInfo* type = top; type; type = type->base) {
        void* self = type->self(c.get());
        for (const FieldInfo& f : type->fields) {
          Json value;
          if (!readFieldValue(f, self, value)) continue;
          out.set("#" + o.id + ":" + top->name + "." + f.name, std::move(value));
        }
      }
    }
  }
  for (GameObject* child : o.children()) addObject(*child, out);
}

}  // namespace

Json readableState(Scene& scene) {
  bool unique = true;
  std::vector<const TypeInfo*> checked;
  for (GameObject* root : scene.roots()) unique = unique && pathsUnique(scene, *root, checked);
  Entries objects(unique);
  for (GameObject* root : scene.roots()) addObject(*root, objects);
  Json out = objects.take();
  // The static fields, few, as Json places them.
  for (const auto& type : Registry::global().types())
    for (const StaticFieldInfo& s : type->statics) {
      Json value;
      s.type->read(s.address, value);
      out[type->name + "." + s.name] = std::move(value);
    }
  return out;
}

Json changedFields(const Json& before, const Json& now) {
  // Two readings of one scene list their paths in the same order, so the
  // entry after the one last found is looked at first; a search only when
  // it is another path (an object made or gone in between).
  Json out = Json::object();
  auto& object = out.get_ref<Json::object_t&>();
  auto next = before.begin();
  for (auto it = now.begin(); it != now.end(); ++it) {
    auto was = next != before.end() && next.key() == it.key() ? next : before.find(it.key());
    if (was == before.end() || *was != it.value()) object.emplace_back(it.key(), it.value());
    next = was == before.end() ? before.begin() : std::next(was);
  }
  return out;
}

std::string objectReference(const GameObject& object) {
  if (!object.id.empty()) return "#" + object.id;
  std::string out;
  const GameObject* o = &object;
  while (o) {
    const GameObject* parent = o->parent();
    const std::vector<GameObject*>& siblings = parent ? parent->children() : o->scene().roots();
    size_t index = 0;
    while (index < siblings.size() && siblings[index] != o) ++index;
    out = "/" + std::to_string(index) + out;
    o = parent;
  }
  return out;
}

GameObject* findObjectReference(Scene& scene, const std::string& reference) {
  if (reference.size() > 1 && reference[0] == '#') return scene.objectById(reference.substr(1));
  if (reference.empty() || reference[0] != '/') return nullptr;
  GameObject* at = nullptr;
  size_t pos = 0;
  while (pos < reference.size()) {
    if (reference[pos] != '/') return nullptr;
    size_t end = reference.find('/', pos + 1);
    if (end == std::string::npos) end = reference.size();
    size_t index = 0;
    auto [p, ec] = std::from_chars(reference.data() + pos + 1, reference.data() + end, index);
    if (ec != std::errc() || p != reference.data() + end) return nullptr;
    const std::vector<GameObject*>& list = at ? at->children() : scene.roots();
    if (index >= list.size()) return nullptr;
    at = list[index];
    pos = end;
  }
  return at;
}

}  // namespace exhibit
