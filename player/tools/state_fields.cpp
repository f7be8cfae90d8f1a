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

void addObject(GameObject& o, Json& out) {
  if (!o.id().empty()) {
    // Read directly: parsing a path per object costs a recording's check dearly.
    const std::string head = "#" + o.id() + ".";
    const Transform& t = o.transform();
    out[head + "active"] = o.activeSelf();
    out[head + "position"] = vec3(t.localPosition);
    out[head + "rotation"] = vec3(t.localEulerAngles());
    out[head + "scale"] = vec3(t.localScale);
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
          out["#" + o.id() + ":" + top->name + "." + f.name] = std::move(value);
        }
      }
    }
  }
  for (GameObject* child : o.children()) addObject(*child, out);
}

}  // namespace

Json readableState(Scene& scene) {
  Json out = Json::object();
  for (GameObject* root : scene.roots()) addObject(*root, out);
  for (const auto& type : Registry::global().types())
    for (const StaticFieldInfo& s : type->statics) {
      Json value;
      s.type->read(s.address, value);
      out[type->name + "." + s.name] = std::move(value);
    }
  return out;
}

Json changedFields(const Json& before, const Json& now) {
  Json out = Json::object();
  for (auto it = now.begin(); it != now.end(); ++it) {
    auto was = before.find(it.key());
    if (was == before.end() || *was != it.value()) out[it.key()] = it.value();
  }
  return out;
}

std::string objectReference(const GameObject& object) {
  if (!object.id().empty()) return "#" + object.id();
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
