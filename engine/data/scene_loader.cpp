#include "engine/data/scene_loader.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/core/registry.h"
#include "engine/core/scene.h"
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
    for (LoadError& e : earlier) ctx_.addError(std::move(e));
  }

  LoadResult run() {
    LoadResult result;
    const Json& root = doc_.json;
    if (!root.is_object()) {
      ctx_.errorAt("", "expected a scene: an object with \"settings\", \"assets\" and \"objects\"");
      return finish(result);
    }
    checkTopLevel(root);

    SceneSettings settings;
    if (root.contains("settings")) readSettings(root["settings"], settings, ctx_, "/settings");
    readOverrides(settings);

    auto scene = std::make_unique<Scene>(settings, options_.log);
    scene->sourceFile = doc_.file;
    scene->moduleFolder = ctx_.moduleFolder().string();
    ctx_.setScene(scene.get());
    scene->beginLoading();

    if (root.contains("assets")) loadAssets(root["assets"]);
    if (root.contains("objects")) {
      const Json& objects = root["objects"];
      if (!objects.is_array()) ctx_.errorAt("/objects", "expected an array of objects");
      else
        for (size_t i = 0; i < objects.size(); ++i) createObject(objects[i], pointerChild("/objects", i), nullptr);
    }
    for (PendingComponent& p : pending_) createComponent(p);
    ctx_.runAfterObjects();
    for (PendingComponent& p : pending_) fillComponent(p);

    if (ctx_.errorCount() > 0) return finish(result);  // `scene` goes, hooks never ran
    scene->notifyLoaded();
    scene->finishLoading();
    result.scene = std::move(scene);
    return finish(result);
  }

 private:
  struct PendingComponent {
    GameObject* object;
    const Json* json;
    std::string pointer;
    Component* component = nullptr;
    const TypeInfo* type = nullptr;
  };

  LoadResult finish(LoadResult& result) {
    result.errors = ctx_.errors();
    return std::move(result);
  }

  void checkTopLevel(const Json& root) {
    static const std::vector<std::string> keys = {"format", "settings", "assets", "objects"};
    for (auto it = root.begin(); it != root.end(); ++it) {
      const std::string& key = it.key();
      if (isComment(key)) continue;
      if (std::find(keys.begin(), keys.end(), key) == keys.end())
        ctx_.keyError(pointerChild("", key), "unknown key '" + key + "'" + suggest(nearestName(key, keys)));
    }
    if (root.contains("format")) {
      const Json& f = root["format"];
      if (!f.is_string() || f.get<std::string>() != "exhibit-scene/1")
        ctx_.errorAt("/format", "unsupported format " + (f.is_string() ? f.dump() : std::string("(not a text)")) +
                                    "; expected \"exhibit-scene/1\"");
    }
  }

  void readOverrides(SceneSettings& settings) {
    if (options_.settings.is_null() || (options_.settings.is_object() && options_.settings.empty())) return;
    if (options_.settingsDocument) {
      SceneLoadContext other(*options_.settingsDocument, ctx_.moduleFolder());
      readSettings(options_.settings, settings, other, options_.settingsPointer);
      for (const LoadError& e : other.errors()) ctx_.addError(e);
    } else {
      JsonDocument given;
      given.file = "(settings given to the loader)";
      given.positions.setText(options_.settings.dump());
      SceneLoadContext other(given, ctx_.moduleFolder());
      readSettings(options_.settings, settings, other, "");
      for (const LoadError& e : other.errors()) ctx_.addError(e);
    }
  }

  void loadAssets(const Json& assets) {
    const Registry& registry = Registry::global();
    if (!assets.is_object()) {
      ctx_.errorAt("/assets", "expected an object of asset tables");
      return;
    }
    for (auto it = assets.begin(); it != assets.end(); ++it) {
      const std::string& kind = it.key();
      if (isComment(kind) || registry.assetLoader(kind)) continue;
      ctx_.keyError(pointerChild("/assets", kind),
                    "unknown asset table '" + kind + "'" + suggest(nearestName(kind, registry.assetKinds())));
    }
    // Tables load in the registry's order, so materials can name shaders.
    for (const std::string& kind : registry.assetKinds()) {
      if (!assets.contains(kind)) continue;
      AssetLoader loader = registry.assetLoader(kind);
      const Json& table = assets[kind];
      const std::string tablePointer = pointerChild("/assets", kind);
      if (table.is_array()) {
        // A list of names: each entry stands for {"name": {}}.
        std::vector<std::string> seen;
        for (size_t i = 0; i < table.size(); ++i) {
          std::string pointer = pointerChild(tablePointer, i);
          if (!table[i].is_string() || table[i].get<std::string>().empty()) {
            ctx_.errorAt(pointer, "expected an asset name as text");
            continue;
          }
          std::string name = table[i].get<std::string>();
          if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
            ctx_.errorAt(pointer, "the asset '" + name + "' is listed twice in '" + kind + "'");
            continue;
          }
          seen.push_back(name);
          loadAsset(loader, kind, name, Json::object(), pointer);
        }
      } else if (table.is_object()) {
        for (auto e = table.begin(); e != table.end(); ++e) {
          if (isComment(e.key())) continue;
          loadAsset(loader, kind, e.key(), e.value(), pointerChild(tablePointer, e.key()));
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

  void createObject(const Json& json, const std::string& pointer, GameObject* parent, int depth = 0) {
    if (depth > kMaxDepth) {
      ctx_.errorAt(pointer, "objects nest more than " + std::to_string(kMaxDepth) + " levels deep");
      return;
    }
    static const std::vector<std::string> keys = {"name",  "id",    "active",     "layer",   "position",
                                                  "rotation", "scale", "components", "children"};
    if (!json.is_object()) {
      ctx_.errorAt(pointer, "expected an object {\"name\": ...}");
      return;
    }
    for (auto it = json.begin(); it != json.end(); ++it)
      if (!isComment(it.key()) && std::find(keys.begin(), keys.end(), it.key()) == keys.end())
        ctx_.keyError(pointerChild(pointer, it.key()),
                      "unknown key '" + it.key() + "' of an object" + suggest(nearestName(it.key(), keys)));

    std::string name;
    if (!json.contains("name")) ctx_.errorAt(pointer, "an object needs a \"name\"");
    else if (!json["name"].is_string()) ctx_.errorAt(pointerChild(pointer, "name"), "expected the object's name as text");
    else name = json["name"].get<std::string>();

    Scene& scene = *ctx_.scene();
    GameObject* o = scene.createObject(name, parent);
    source_.objectPaths[o] = pointer;

    if (json.contains("id")) {
      const Json& id = json["id"];
      std::string idPointer = pointerChild(pointer, "id");
      if (!id.is_string() || !validId(id.get<std::string>())) {
        ctx_.errorAt(idPointer, "expected an id as text without spaces or any of : . [ ] # @ / \"");
      } else if (auto seen = idPointers_.find(id.get<std::string>()); seen != idPointers_.end()) {
        LineColumn first = doc_.positions.at(seen->second);
        ctx_.errorAt(idPointer, "duplicate id '" + id.get<std::string>() + "' (first given at line " +
                                    std::to_string(first.line) + ", column " + std::to_string(first.column) + ")");
      } else {
        idPointers_[id.get<std::string>()] = idPointer;
        scene.setObjectId(o, id.get<std::string>());
      }
    }
    readVector(json, pointer, "position", [&](glm::vec3 v) { o->transform().localPosition = v; });
    readVector(json, pointer, "rotation", [&](glm::vec3 v) { o->transform().setLocalEulerAngles(v); });
    readVector(json, pointer, "scale", [&](glm::vec3 v) { o->transform().localScale = v; });
    if (json.contains("layer")) {
      const Json& l = json["layer"];
      if (!l.is_number_integer() || l.get<long long>() < 0 || l.get<long long>() > 31)
        ctx_.errorAt(pointerChild(pointer, "layer"), "expected a layer number from 0 to 31");
      else o->layer = l.get<int>();
    }
    if (json.contains("active")) {
      if (!json["active"].is_boolean()) ctx_.errorAt(pointerChild(pointer, "active"), "expected a bool");
      else o->setActive(json["active"].get<bool>());
    }
    if (json.contains("components")) {
      const Json& list = json["components"];
      std::string listPointer = pointerChild(pointer, "components");
      if (!list.is_array()) ctx_.errorAt(listPointer, "expected an array of components");
      else
        for (size_t i = 0; i < list.size(); ++i) pending_.push_back({o, &list[i], pointerChild(listPointer, i)});
    }
    if (json.contains("children")) {
      const Json& list = json["children"];
      std::string listPointer = pointerChild(pointer, "children");
      if (!list.is_array()) ctx_.errorAt(listPointer, "expected an array of objects");
      else
        for (size_t i = 0; i < list.size(); ++i) createObject(list[i], pointerChild(listPointer, i), o, depth + 1);
    }
  }

  template <class F>
  void readVector(const Json& json, const std::string& pointer, const char* key, F&& apply) {
    if (!json.contains(key)) return;
    ctx_.path = pointerChild(pointer, key);
    glm::vec3 v;
    if (ValueTraits<glm::vec3>::type().write(&v, json[key], ctx_)) apply(v);
  }

  void createComponent(PendingComponent& p) {
    const Json& json = *p.json;
    ctx_.path = p.pointer;
    if (!json.is_object()) {
      ctx_.error("expected a component {\"type\": ...}");
      return;
    }
    if (!json.contains("type") || !json["type"].is_string()) {
      ctx_.error("a component needs a \"type\" naming its class, such as \"engine.BoxCollider\"");
      return;
    }
    const std::string typeName = json["type"].get<std::string>();
    ctx_.path = pointerChild(p.pointer, "type");
    if (typeName == "engine.Transform") {
      ctx_.error("every object has its transform already: give \"position\", \"rotation\" and \"scale\" on the object");
      return;
    }
    const TypeInfo* type = ctx_.typeByName(typeName, TypeCategory::Component);
    if (!type) return;
    p.type = type;
    p.component = p.object->addComponent(*type);
    if (!p.component) ctx_.error("'" + typeName + "' could not be added to the object");
    else source_.componentPaths[p.component] = p.pointer;
  }

  void fillComponent(PendingComponent& p) {
    if (!p.component) return;
    ctx_.path = p.pointer;
    ctx_.owner = p.object;
    ctx_.fill(*p.component, *p.type, *p.json, {"type"});
    ctx_.owner = nullptr;
  }

  SceneSource& source_;
  const JsonDocument& doc_;
  SceneLoadContext ctx_;
  const LoadOptions& options_;
  std::vector<PendingComponent> pending_;
  std::unordered_map<std::string, std::string> idPointers_;
};

LoadResult loadDocument(std::shared_ptr<SceneSource> source, const LoadOptions& options, std::vector<LoadError> earlier) {
  fs::path folder = fs::path(source->document.file).parent_path();
  SceneLoader loader(*source, folder, options, std::move(earlier));
  LoadResult result = loader.run();
  result.source = std::move(source);
  return result;
}

}  // namespace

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
  if (fs::is_directory(path, ec) && !fs::exists(file, ec)) {
    result.errors.push_back({path, 0, 0, "", "the module folder has no scene.json"});
    return result;
  }
  if (!loadJsonDocument(file, source->document, result.errors)) return result;
  return loadDocument(std::move(source), options, std::move(result.errors));
}

LoadResult loadSceneText(const std::string& file, std::string text, const LoadOptions& options) {
  auto source = std::make_shared<SceneSource>();
  LoadResult result;
  if (!parseJsonDocument(file, std::move(text), source->document, result.errors)) return result;
  return loadDocument(std::move(source), options, std::move(result.errors));
}

}  // namespace exhibit
