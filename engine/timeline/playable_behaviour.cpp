/*
 * Loads and saves a behaviour's registered fields as a JSON object, including those its base types
 * declare. In both directions the declaring type turns the behaviour pointer into its own self
 * pointer, and the field's address function starts from that.
 */
#include "engine/timeline/playable_behaviour.h"

#include "engine/core/registry.h"
#include "engine/core/type_builder.h"

namespace exhibit {

void PlayableBehaviour::describe(TypeBuilder<PlayableBehaviour>& t) {
  t.name("engine.PlayableBehaviour").category(kOtherCategory).abstract();
}

namespace detail {

// A bad field does not end the load: the rest are still tried and reported, and those that parsed
// stay written although the result is false.
bool writeBehaviourFields(PlayableBehaviour& behaviour, const TypeInfo* type, const Json& in, ValueIo& io) {
  if (!type) {
    io.error("this behaviour type is not registered, so its fields cannot be read");
    return false;
  }
  if (!in.is_object()) {
    io.error("expected an object of the fields of '" + type->name + "'");
    return false;
  }
  if (!behaviour.type()) behaviour.setType(type);
  // Each field's path is built from this saved base, so error messages name the right field; the
  // base is restored at the end.
  const std::string base = io.path;
  bool ok = true;
  for (auto it = in.begin(); it != in.end(); ++it) {
    const std::string& key = it.key();
    if (!key.empty() && key[0] == '_') continue;
    io.path = childPath(base, key);
    const FieldInfo* f = type->findField(key);
    if (!f || !f->address || !f->loadable) {
      std::vector<std::string> names;
      for (const TypeInfo* t = type; t; t = t->base)
        for (const FieldInfo& g : t->fields)
          if (g.address && g.loadable) names.push_back(g.name);
      std::string near = nearestName(key, names);
      io.error("unknown field '" + key + "' of '" + type->name + "'" + (near.empty() ? "" : "; did you mean '" + near + "'?"));
      ok = false;
      continue;
    }
    void* self = type->ownerOf(f)->self(&behaviour);
    // The write stands left of the && so that it still runs after an earlier field has failed.
    ok = f->type->write(f->address(self), it.value(), io) && ok;
  }
  io.path = base;
  return ok;
}

void readBehaviourFields(const PlayableBehaviour& behaviour, const TypeInfo* type, Json& out) {
  out = Json::object();
  if (!type) return;
  auto& b = const_cast<PlayableBehaviour&>(behaviour);
  std::vector<const TypeInfo*> chain;
  // Inserting at the front puts the root base first, so if a derived type repeats a field name,
  // its value is the one kept.
  for (const TypeInfo* t = type; t; t = t->base) chain.insert(chain.begin(), t);
  for (const TypeInfo* t : chain)
    for (const FieldInfo& f : t->fields) {
      if (!f.address) continue;
      Json j;
      f.type->read(f.address(t->self(&b)), j);
      out[f.name] = std::move(j);
    }
}

}  // namespace detail
}  // namespace exhibit
