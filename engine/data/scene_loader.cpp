/*
 * Turns a scene file's JSON tree into a Scene or a list of errors. Loading runs in passes:
 * top-level keys and settings, assets, the whole object tree, components, callbacks waiting for
 * objects, and last the component fields. Objects queue their components in pending_, which the
 * later passes walk, so a field may refer to an object written further down. Steps that fail
 * report through ctx_ and loading carries on where it can; run drops the scene at the end if the
 * error count is not zero.
 */
#include "engine/data/scene_loader.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <filesystem>

#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/data/scene_load_context.h"
#include "engine/data/settings_reader.h"

namespace exhibit {

namespace fs = std::filesystem;

namespace {

std::string suggest(const std::string& near) { return near.empty() ? "" : "; did you mean '" + near + "'?"; }

bool isComment(const std::string& key) { return !key.empty() && key[0] == '_'; }

// Ids appear in "#id", "#id:Type" and "#id.field" paths, so they may not
// contain the characters those forms use.
bool validId(const std::string& id) {
  if (id.empty()) return false;
  // "door_left" passes and "door.left" does not, since "#door.left" would read as a field of
  // "door". The cast matters because isspace is undefined for negative char values, which bytes
  // above 127 can be.
  for (char c : id)
    if (c == ':' || c == '.' || c == '[' || c == ']' || c == '#' || c == '@' || c == '/' || c == '"' ||
        std::isspace(static_cast<unsigned char>(c)))
      return false;
  return true;
}

class SceneLoader {
 public:
  SceneLoader(SceneSource& source, fs::path folder, const LoadOptions& options, std::vector<LoadError> earlier)
      : source_(source), doc_(source.document), ctx_(doc_, std::move(folder)), options_(options) {
    // Errors from parsing head the list and count in run's final test, so any of them stops the
    // scene from loading while the rest is still examined.
    for (LoadError& e : earlier) ctx_.addError(std::move(e));
  }

  LoadResult run() {
    LoadResult result;
    const JsonView root = doc_.tree.root();
    if (!root.isObject()) {
      ctx_.errorAt("", "expected a scene: an object with \"settings\", \"assets\" and \"objects\"");
      return finish(result);
    }
    checkTopLevel(root);

    SceneSettings settings;
    // Settings are complete before the Scene is built, as its constructor takes them; the
    // overrides are read second so that they win over the file's values.
    if (JsonView s = root.find("settings")) readSettings(s.toJson(), settings, ctx_, "/settings");
    readOverrides(settings);

    auto scene = std::make_unique<Scene>(settings, options_.log);
    scene->shareLearning(options_.learning);
    scene->sourceFile = doc_.file;
    scene->moduleFolder = ctx_.moduleFolder().string();
    ctx_.setScene(scene.get());
    scene->beginLoading();

    if (JsonView assets = root.find("assets")) loadAssets(assets);
    if (JsonView objects = root.find("objects")) {
      if (!objects.isArray()) ctx_.errorAt("/objects", "expected an array of objects");
      else {
        size_t i = 0;
        for (JsonView o : objects) createObject(o, pointerChild("/objects", i++), nullptr);
      }
    }
    for (PendingComponent& p : pending_) createComponent(p);
    ctx_.runAfterObjects();
    // Filled last because a "#id" in a field may name any object in the file, and resolveObject
    // refuses them until runAfterObjects has marked the objects ready.
    for (PendingComponent& p : pending_) fillComponent(p);

    if (ctx_.errorCount() > 0) return finish(result);  // `scene` goes, hooks never ran
    scene->notifyLoaded();
    scene->finishLoading();
    result.scene = std::move(scene);
    return finish(result);
  }

 private:
  // A component waiting for its turn. `component` stays null when createComponent gives up, and
  // fillComponent then skips the entry.
  struct PendingComponent {
    GameObject* object;
    JsonView json;
    std::string pointer;
    Component* component = nullptr;
    const TypeInfo* type = nullptr;
  };

  // `result` is a reference, so the move must be written out: LoadResult holds a unique_ptr and
  // cannot be copied.
  LoadResult finish(LoadResult& result) {
    result.errors = ctx_.errors();
    return std::move(result);
  }

  void checkTopLevel(const JsonView& root) {
    // "$schema" names the JSON Schema an editor completes with (exhibit schema).
    static const std::vector<std::string> keys = {"$schema", "format", "settings", "assets", "objects"};
    for (auto it = root.begin(); it != root.end(); ++it) {
      const std::string key = it.key();
      if (isComment(key)) continue;
      if (std::find(keys.begin(), keys.end(), key) == keys.end())
        ctx_.keyError(pointerChild("", key), "unknown key '" + key + "'" + suggest(nearestName(key, keys)));
    }
    // A file without "format" is accepted; one that gives it must match exactly.
    if (JsonView f = root.find("format")) {
      if (!f.isString() || f.string() != "exhibit-scene/1")
        ctx_.errorAt("/format", "unsupported format " + (f.isString() ? f.toJson().dump() : std::string("(not a text)")) +
                                    "; expected \"exhibit-scene/1\"");
    }
  }

  // Uses a second context because ctx_ would look for the pointers in the scene file. The errors
  // already carry their place when they are copied over, and they stop the scene too.
  void readOverrides(SceneSettings& settings) {
    if (options_.settings.is_null() || (options_.settings.is_object() && options_.settings.empty())) return;
    if (options_.settingsDocument) {
      SceneLoadContext other(*options_.settingsDocument, ctx_.moduleFolder());
      readSettings(options_.settings, settings, other, options_.settingsPointer);
      for (const LoadError& e : other.errors()) ctx_.addError(e);
    } else {
      // With no document to point into, the settings are dumped to text as the tree of a document
      // built here. They are its root, so the pointer is "" instead of settingsPointer.
      JsonDocument given;
      given.file = "(settings given to the loader)";
      given.tree.setText(options_.settings.dump());
      SceneLoadContext other(given, ctx_.moduleFolder());
      readSettings(options_.settings, settings, other, "");
      for (const LoadError& e : other.errors()) ctx_.addError(e);
    }
  }

  void loadAssets(const JsonView& assets) {
    const Registry& registry = Registry::global();
    if (!assets.isObject()) {
      ctx_.errorAt("/assets", "expected an object of asset tables");
      return;
    }
    // Only reports tables that have no registered loader. The loading pass below goes by the
    // registry's kinds, so it would pass over them in silence.
    for (auto it = assets.begin(); it != assets.end(); ++it) {
      const std::string kind = it.key();
      if (isComment(kind) || registry.assetLoader(kind)) continue;
      ctx_.keyError(pointerChild("/assets", kind),
                    "unknown asset table '" + kind + "'" + suggest(nearestName(kind, registry.assetKinds())));
    }
    // Tables load in the registry's order, so materials can name shaders.
    for (const std::string& kind : registry.assetKinds()) {
      const JsonView table = assets.find(kind);
      if (!table) continue;
      AssetLoader loader = registry.assetLoader(kind);
      const std::string tablePointer = pointerChild("/assets", kind);
      if (table.isArray()) {
        // A list of names: each entry stands for {"name": {}}.
        std::vector<std::string> seen;
        size_t i = 0;
        for (JsonView entry : table) {
          std::string pointer = pointerChild(tablePointer, i++);
          if (!entry.isString() || entry.string().empty()) {
            ctx_.errorAt(pointer, "expected an asset name as text");
            continue;
          }
          std::string name = entry.string();
          // A name counts as listed even if its asset failed to load. Unlike a table written as an
          // object, a list does not skip names starting with '_'.
          if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
            ctx_.errorAt(pointer, "the asset '" + name + "' is listed twice in '" + kind + "'");
            continue;
          }
          seen.push_back(name);
          loadAsset(loader, kind, name, Json::object(), pointer);
        }
      } else if (table.isObject()) {
        for (auto e = table.begin(); e != table.end(); ++e) {
          const std::string name = e.key();
          if (isComment(name)) continue;
          loadAsset(loader, kind, name, e.value().toJson(), pointerChild(tablePointer, name));
        }
      } else {
        ctx_.errorAt(tablePointer, "expected an object of assets by name (or an array of names)");
      }
    }
  }

  void loadAsset(AssetLoader loader, const std::string& kind, const std::string& name, const Json& value,
                 const std::string& pointer) {
    ctx_.path = pointer;
    ctx_.owner = nullptr;
    // The count tells whether the loader explained its own failure. If it returned null without a
    // word, a general error is added, as otherwise the scene would load with the asset missing.
    size_t before = ctx_.errorCount();
    std::unique_ptr<Asset> asset = loader(name, value, ctx_);
    if (!asset) {
      if (ctx_.errorCount() == before) ctx_.errorAt(pointer, "the asset '" + name + "' could not be loaded");
      return;
    }
    ctx_.scene()->assets().add(kind, name, std::move(asset));
  }

  // Deeper hierarchies than this are refused rather than risking the stack.
  static constexpr int kMaxDepth = 256;

  // Creates one object and recurses into its children; components are only queued. A wrong member
  // is reported and not applied, and the object is still created, so faults further down show up
  // in the same load.
  void createObject(const JsonView& json, const std::string& pointer, GameObject* parent, int depth = 0) {
    // Depth is 0 for a root, so an object at depth 256 is still created, and one at 257 is refused
    // with everything below it.
    if (depth > kMaxDepth) {
      ctx_.errorAt(pointer, "objects nest more than " + std::to_string(kMaxDepth) + " levels deep");
      return;
    }
    static const std::vector<std::string> keys = {"name",  "id",    "active",     "layer",   "position",
                                                  "rotation", "scale", "components", "children"};
    if (!json.isObject()) {
      ctx_.errorAt(pointer, "expected an object {\"name\": ...}");
      return;
    }
    // One pass over the members finds the known keys and reports the others.
    enum Key { Name, Id, Active, Layer, Position, Rotation, Scale, Components, Children, kKeys };
    // Views start empty and test false, so keys left out of the file are skipped below. Key and
    // `keys` must keep the same order, as an index into one is used for the other: "active" is at
    // 2, which is Active.
    JsonView at[kKeys];
    for (auto it = json.begin(); it != json.end(); ++it) {
      const std::string key = it.key();
      const size_t k = std::find(keys.begin(), keys.end(), key) - keys.begin();
      if (k < keys.size()) {
        at[k] = it.value();
        continue;
      }
      if (!isComment(key))
        ctx_.keyError(pointerChild(pointer, key),
                      "unknown key '" + key + "' of an object" + suggest(nearestName(key, keys)));
    }

    std::string name;
    if (!at[Name]) ctx_.errorAt(pointer, "an object needs a \"name\"");
    else if (!at[Name].isString()) ctx_.errorAt(pointerChild(pointer, "name"), "expected the object's name as text");
    else name = at[Name].string();

    Scene& scene = *ctx_.scene();
    GameObject* o = scene.createObject(name, parent);

    if (const JsonView& id = at[Id]) {
      std::string idPointer = pointerChild(pointer, "id");
      const std::string text = id.isString() ? id.string() : std::string();
      if (!id.isString() || !validId(text)) {
        ctx_.errorAt(idPointer, "expected an id as text without spaces or any of : . [ ] # @ / \"");
      } else if (auto seen = idPointers_.find(text); seen != idPointers_.end()) {
        // idPointers_ holds the JSON pointer of the first use, from which the tree gives the line
        // and column. The later object stays without an id.
        LineColumn first = doc_.tree.at(seen->second);
        ctx_.errorAt(idPointer, "duplicate id '" + text + "' (first given at line " + std::to_string(first.line) +
                                    ", column " + std::to_string(first.column) + ")");
      } else {
        idPointers_[text] = std::move(idPointer);
        scene.setObjectId(o, text);
      }
    }
    readVector(at[Position], pointer, "position", [&](glm::vec3 v) { o->transform().localPosition = v; });
    readVector(at[Rotation], pointer, "rotation", [&](glm::vec3 v) { o->transform().setLocalEulerAngles(v); });
    readVector(at[Scale], pointer, "scale", [&](glm::vec3 v) { o->transform().localScale = v; });
    if (const JsonView& l = at[Layer]) {
      long long layer = -1;
      // Tested as long long before the cast: 4294967296 is refused here, where narrowing to int
      // first could turn it into 0.
      if (!l.integer(layer) || layer < 0 || layer > 31)
        ctx_.errorAt(pointerChild(pointer, "layer"), "expected a layer number from 0 to 31");
      else o->layer = static_cast<int>(layer);
    }
    if (const JsonView& a = at[Active]) {
      if (!a.isBool()) ctx_.errorAt(pointerChild(pointer, "active"), "expected a bool");
      else o->setActive(a.boolean());
    }
    if (const JsonView& list = at[Components]) {
      std::string listPointer = pointerChild(pointer, "components");
      if (!list.isArray()) ctx_.errorAt(listPointer, "expected an array of components");
      else {
        size_t i = 0;
        // An object's components are queued before those of its children, whichever key the file
        // gives first, so both later passes go parent first.
        for (JsonView c : list) pending_.push_back({o, c, pointerChild(listPointer, i++)});
      }
    }
    if (const JsonView& list = at[Children]) {
      std::string listPointer = pointerChild(pointer, "children");
      if (!list.isArray()) ctx_.errorAt(listPointer, "expected an array of objects");
      else {
        size_t i = 0;
        for (JsonView c : list) createObject(c, pointerChild(listPointer, i++), o, depth + 1);
      }
    }
  }

  // Three numbers are read in place; anything else goes through the 3-vector
  // kind, which explains what is wrong.
  template <class F>
  void readVector(const JsonView& value, const std::string& pointer, const char* key, F&& apply) {
    if (!value) return;
    glm::vec3 v;
    if (value.isArray()) {
      int n = 0;
      bool numbers = true;
      for (JsonView e : value) {
        double d = 0.0;
        // n < 3 guards v[n], and `numbers` stays false once it is. 1e39 fails the FLT_MAX test, as
        // casting a double outside float's range is undefined. [1, 2] ends with n = 2 and [1, 2,
        // 3, 4] with `numbers` false, so both take the slower way below.
        numbers = numbers && n < 3 && e.number(d) && std::fabs(d) <= FLT_MAX;
        if (numbers) v[n] = static_cast<float>(d);
        ++n;
      }
      if (numbers && n == 3) {
        apply(v);
        return;
      }
    }
    ctx_.path = pointerChild(pointer, key);
    if (ValueTraits<glm::vec3>::type().write(&v, value.toJson(), ctx_)) apply(v);
  }

  void createComponent(PendingComponent& p) {
    const JsonView& json = p.json;
    ctx_.path = p.pointer;
    if (!json.isObject()) {
      ctx_.error("expected a component {\"type\": ...}");
      return;
    }
    const JsonView typeValue = json.find("type");
    if (!typeValue || !typeValue.isString()) {
      ctx_.error("a component needs a \"type\" naming its class, such as \"engine.BoxCollider\"");
      return;
    }
    const std::string typeName = typeValue.string();
    ctx_.path = pointerChild(p.pointer, "type");
    // Compared by type rather than by its name, so the loader does not
    // depend on what core calls the transform.
    const TypeInfo* named = Registry::global().find(typeName);
    // The transform is refused before typeByName could accept it as a component type. An unknown
    // name gives null here and is reported by typeByName.
    if (named && TypeOf<Transform>::info && named->isA(TypeOf<Transform>::info)) {
      ctx_.error("every object has its transform already: give \"position\", \"rotation\" and \"scale\" on the object");
      return;
    }
    const TypeInfo* type = ctx_.typeByName(typeName, kComponentCategory);
    if (!type) {
      // typeByName has reported the error; the mark lets lostComponent tell field writers that
      // this object lacks a component for a reason already given.
      ctx_.markLostComponent(*p.object);
      return;
    }
    p.type = type;
    p.component = p.object->addComponent(*type);
    if (!p.component) {
      ctx_.error("'" + typeName + "' could not be added to the object");
      ctx_.markLostComponent(*p.object);
    }
    else source_.componentPaths[p.component] = p.pointer;
  }

  void fillComponent(PendingComponent& p) {
    if (!p.component) return;
    ctx_.path = p.pointer;
    ctx_.owner = p.object;
    ctx_.fill(*p.component, *p.type, p.json.toJson(), {"type"});
    ctx_.owner = nullptr;
  }

  // Gains a componentPaths entry for each component created, which runSceneChecks uses to turn a
  // component back into its pointer.
  SceneSource& source_;
  // Must stay declared before ctx_: members are initialised in declaration order, and ctx_ is
  // built from doc_.
  const JsonDocument& doc_;
  SceneLoadContext ctx_;
  const LoadOptions& options_;
  std::vector<PendingComponent> pending_;
  std::unordered_map<std::string, std::string> idPointers_;
};

// The loader refers to `*source` while it runs, so the result takes `source` only afterwards, even
// when the load failed. The module folder is the file's parent: "mods/a/scene.json" gives
// "mods/a".
LoadResult loadDocument(std::shared_ptr<SceneSource> source, const LoadOptions& options, std::vector<LoadError> earlier) {
  fs::path folder = fs::path(source->document.file).parent_path();
  SceneLoader loader(*source, folder, options, std::move(earlier));
  LoadResult result = loader.run();
  result.source = std::move(source);
  return result;
}

}  // namespace

// Does not ask whether the file exists: a path that is no folder comes back unchanged, and the
// error_code overload does not throw.
std::string sceneFileOf(const std::string& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return (fs::path(path) / "scene.json").string();
  return path;
}

LoadResult loadScene(const std::string& path, const LoadOptions& options) {
  auto source = std::make_shared<SceneSource>();
  LoadResult result;
  std::string file = sceneFileOf(path);
  std::error_code ec;
  // Tested here so that the error names the folder given, not the scene.json path derived from it.
  if (fs::is_directory(path, ec) && !fs::exists(file, ec)) {
    result.errors.push_back({path, 0, 0, "", "the module folder has no scene.json"});
    return result;
  }
  if (!loadJsonDocument(file, source->document, result.errors, false)) return result;
  return loadDocument(std::move(source), options, std::move(result.errors));
}

// No folder lookup takes place, so `file` must name the scene file itself: "mods/a" would make
// "mods" the module folder.
LoadResult loadSceneText(const std::string& file, std::string text, const LoadOptions& options) {
  auto source = std::make_shared<SceneSource>();
  LoadResult result;
  if (!parseJsonDocument(file, std::move(text), source->document, result.errors, false)) return result;
  return loadDocument(std::move(source), options, std::move(result.errors));
}

}  // namespace exhibit
