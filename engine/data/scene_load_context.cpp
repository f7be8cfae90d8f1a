/*
 * Carries the state of one load: it collects errors at the current JSON path, reads module files,
 * resolves "#id" references and writes JSON members into reflected fields. Callers aim `path`
 * first, since error() reports there; fill moves it from member to member and puts it back.
 * References resolve only once a scene is set and its objects are marked ready, so earlier code
 * defers them with afterObjects until runAfterObjects. A reference, file or type that cannot be
 * had comes back as null or nothing, with the error already recorded.
 */
#include "engine/data/scene_load_context.h"

#include <algorithm>

#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/data/module_path.h"

namespace exhibit {

namespace fs = std::filesystem;

const char* categoryName(const TypeCategory& category) { return category.name; }

namespace {
std::string suggestion(const std::string& near, const std::string& prefix = "") {
  return near.empty() ? std::string() : "; did you mean '" + prefix + near + "'?";
}
}  // namespace

SceneLoadContext::SceneLoadContext(const JsonDocument& doc, fs::path moduleFolder)
    : doc_(&doc), folder_(std::move(moduleFolder)) {}

// A live scene has its objects already, so "#id" resolves at once and afterObjects callbacks run
// immediately. With doc_ null, errors carry no line or column.
SceneLoadContext::SceneLoadContext(Scene& scene) : folder_(scene.moduleFolder), scene_(&scene), objectsReady_(true) {}

AssetStore* SceneLoadContext::assets() const { return scene_ ? &scene_->assets() : nullptr; }

void SceneLoadContext::errorAt(const std::string& pointer, const std::string& message) {
  if (doc_) errors_.push_back(doc_->errorAt(pointer, message));
  else errors_.push_back({"", 0, 0, pointer, message});
}

void SceneLoadContext::error(const std::string& message) { errorAt(path, message); }

void SceneLoadContext::keyError(const std::string& pointer, const std::string& message) {
  if (doc_) errors_.push_back(doc_->errorAt(pointer, message, true));
  else errors_.push_back({"", 0, 0, pointer, message});
}

std::vector<std::string> SceneLoadContext::messages() const {
  std::vector<std::string> out;
  for (const LoadError& e : errors_) out.push_back(doc_ ? e.text() : e.message + (e.path.empty() ? "" : " (at " + e.path + ")"));
  return out;
}

std::vector<std::string> SceneLoadContext::knownIds() const {
  std::vector<std::string> ids;
  if (!scene_) return ids;
  std::vector<GameObject*> stack(scene_->roots().begin(), scene_->roots().end());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    // An object without an id is left out, but its children are still visited.
    if (!o->id().empty()) ids.push_back(o->id());
    for (GameObject* c : o->children()) stack.push_back(c);
  }
  return ids;
}

GameObject* SceneLoadContext::resolveObject(const std::string& ref) {
  // Needs '#' and at least one character after it, so "door" and "#" are both refused.
  if (ref.size() < 2 || ref[0] != '#') {
    error("expected \"#id\" naming an object, found \"" + ref + "\"");
    return nullptr;
  }
  if (!scene_ || !objectsReady_) {
    error("\"" + ref + "\" cannot be resolved here: objects are not created yet");
    return nullptr;
  }
  std::string id = ref.substr(1);
  if (GameObject* o = scene_->objectById(id)) return o;
  error("no object has the id '" + id + "'" + suggestion(nearestId(id), "#"));
  return nullptr;
}

std::string SceneLoadContext::nearestId(const std::string& id) {
  if (idSuggestions_ >= kMaxIdSuggestions) return std::string();
  ++idSuggestions_;
  if (!idsGathered_) {
    ids_ = knownIds();
    idsGathered_ = true;
  }
  // Only names whose length is within what a typo can change are measured
  // (a suggestion is at most about half the name's length away).
  const size_t n = id.size();
  // For an id of 6 characters, lo = min(4, 3) = 3 and hi = max(8, 12) = 12. The n > 2 test keeps
  // the unsigned n - 2 from wrapping round.
  const size_t lo = std::min(n > 2 ? n - 2 : 0, n / 2), hi = std::max(n + 2, 2 * n);
  std::vector<std::string> near;
  for (const std::string& k : ids_)
    if (k.size() >= lo && k.size() <= hi) near.push_back(k);
  return nearestName(id, near);
}

std::optional<std::string> SceneLoadContext::readModuleFile(const std::string& relativePath) {
  std::string why;
  auto full = resolveModulePath(folder_, relativePath, why);
  if (!full) {
    error(why);
    return std::nullopt;
  }
  // The error_code overloads do not throw; a missing file makes both tests false and ends in the
  // "missing file" message.
  std::error_code ec;
  if (fs::is_directory(*full, ec)) {
    error("the path '" + relativePath + "' names a folder, not a file");
    return std::nullopt;
  }
  if (!fs::is_regular_file(*full, ec)) {
    error("missing file '" + relativePath + "' (looked for " + full->string() + ")");
    return std::nullopt;
  }
  std::string text;
  if (!readFileText(full->string(), text, &why)) {
    error("cannot read the file '" + relativePath + "' (" + why + ")");
    return std::nullopt;
  }
  return text;
}

bool SceneLoadContext::fill(Reflected& object, const TypeInfo& type, const Json& fields,
                            const std::vector<std::string>& skipKeys) {
  if (!fields.is_object()) {
    error("expected an object of fields of '" + type.name + "'");
    return false;
  }
  if (!object.type()) object.setType(&type);
  // `path`, `holder` and `filling_` are saved here and restored at the end because a field's
  // writer can call fill again on this same context for a nested object.
  const std::string base = path;
  Reflected* previousHolder = holder;
  holder = &object;
  const Json* previousFields = filling_;
  filling_ = &fields;
  bool ok = true;
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    const std::string& key = it.key();
    if (!key.empty() && key[0] == '_') continue;
    if (std::find(skipKeys.begin(), skipKeys.end(), key) != skipKeys.end()) continue;
    path = pointerChild(base, key);
    const FieldInfo* f = type.findField(key);
    if (!f || !f->loadable || (!f->address && !f->set)) {
      std::vector<std::string> names;
      for (const TypeInfo* t = &type; t; t = t->base)
        for (const FieldInfo& g : t->fields)
          if (g.loadable && (g.address || g.set)) names.push_back(g.name);
      // Skipped keys are valid names too, so a misspelt "type" can be matched to them.
      for (auto& s : skipKeys) names.push_back(s);
      std::string what = f ? "'" + key + "' of '" + type.name + "' cannot be set from scene data"
                           : "unknown field '" + key + "' of '" + type.name + "'";
      // A field that exists but cannot be set gets no suggestion, as its name was spelled
      // correctly.
      keyError(path, what + suggestion(f ? std::string() : nearestName(key, names)));
      ok = false;
      continue;
    }
    // The field may come from a base type, so the pointer is taken through the type that owns it.
    // A setter goes before a plain write to the address.
    void* self = type.ownerOf(f)->self(&object);
    bool written = f->set ? f->set(self, it.value(), *this) : f->type->write(f->address(self), it.value(), *this);
    ok = written && ok;
  }
  path = base;
  holder = previousHolder;
  filling_ = previousFields;
  return ok;
}

// A wrong category is reported first, then a type that cannot be created, then an unknown name;
// only the last gets a suggestion.
const TypeInfo* SceneLoadContext::typeByName(const std::string& name, const TypeCategory& category) {
  const TypeInfo* t = Registry::global().find(name);
  if (t && t->category == &category && t->create) return t;
  if (t && t->category != &category) {
    error("'" + name + "' is a " + categoryName(*t->category) + ", not a " + categoryName(category));
  } else if (t) {
    error("'" + name + "' cannot be created from scene data (it is abstract)");
  } else {
    error("unknown " + std::string(categoryName(category)) + " type '" + name + "'" +
          suggestion(Registry::global().nearest(name, category)));
  }
  return nullptr;
}

void SceneLoadContext::afterObjects(std::function<void(SceneLoadContext&)> callback) {
  if (objectsReady_) callback(*this);
  else afterObjects_.push_back({path, std::move(callback)});
}

void SceneLoadContext::runAfterObjects() {
  objectsReady_ = true;
  // The list is moved out and objectsReady_ is already true, so a callback that calls afterObjects
  // has its own callback run at once instead of growing the list being walked.
  auto callbacks = std::move(afterObjects_);
  afterObjects_.clear();
  const std::string saved = path;
  for (auto& d : callbacks) {
    path = d.path;
    d.callback(*this);
  }
  path = saved;
}

}  // namespace exhibit
