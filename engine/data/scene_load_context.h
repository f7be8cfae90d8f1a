#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/type_info.h"
#include "engine/data/json_document.h"
#include "engine/data/load_error.h"

namespace exhibit {

class Scene;

// What asset loaders and field writers see while a scene file loads: the
// module folder, the scene being built, and an error sink that turns the
// current JSON path (`path`) into a line and column of the file.
//
// The same context serves code that writes fields of a live scene (the
// scenario runner's `set`): built from a Scene alone, it resolves "#id" in
// that scene and keeps errors as plain messages.
class SceneLoadContext : public ValueIo {
 public:
  // Loading `doc`, whose files live in `moduleFolder`.
  SceneLoadContext(const JsonDocument& doc, std::filesystem::path moduleFolder);
  // Writing into a live scene.
  explicit SceneLoadContext(Scene& scene);

  Scene* scene() const override { return scene_; }
  AssetStore* assets() const override;
  GameObject* resolveObject(const std::string& ref) override;
  void error(const std::string& message) override;
  void errorAtKey(const std::string& message) override { keyError(path, message); }
  // An error about the key of the member at `pointer` (unknown names).
  void keyError(const std::string& pointer, const std::string& message);
  void errorAt(const std::string& pointer, const std::string& message);
  bool lostComponent(const GameObject& object) const override { return lost_.count(&object) > 0; }
  void markLostComponent(const GameObject& object) { lost_.insert(&object); }

  const std::filesystem::path& moduleFolder() const { return folder_; }
  // Contents of a file named by the scene, relative to the module folder;
  // reports an error (at the current path) and gives nothing when the path
  // leaves the folder or the file cannot be read.
  std::optional<std::string> readModuleFile(const std::string& relativePath);

  // Fills the registered fields of `object` (of registered type `type`) from
  // the members of `fields`, reporting unknown names with the nearest known
  // one and values of the wrong kind. Keys in `skipKeys` and keys starting
  // with '_' are left alone. Paths of errors extend the current `path`.
  bool fill(Reflected& object, const TypeInfo& type, const Json& fields, const std::vector<std::string>& skipKeys = {});
  // The object of fields `fill` is reading (null outside it), for a field
  // whose reading depends on its siblings.
  const Json* filling() const { return filling_; }
  // The registered, creatable type `name` of `category`, or an error (with
  // the nearest such name) and null.
  const TypeInfo* typeByName(const std::string& name, const TypeCategory& category);

  // Asset loaders run before objects exist; anything that names objects
  // ("#id") is resolved in a callback that runs once every object and
  // component has been created, before component fields are filled. The
  // callback runs with `path` as it was when it was registered.
  void afterObjects(std::function<void(SceneLoadContext&)> callback);

  const std::vector<LoadError>& errors() const { return errors_; }
  size_t errorCount() const { return errors_.size(); }
  // Errors as text: "FILE:LINE:COLUMN: message (at path)", or for a live
  // scene "message (at path)".
  std::vector<std::string> messages() const;
  void clearErrors() { errors_.clear(); }

  // Loader internals.
  void setScene(Scene* scene) { scene_ = scene; }
  void setObjectsReady(bool ready) { objectsReady_ = ready; }
  void runAfterObjects();
  void addError(LoadError error) { errors_.push_back(std::move(error)); }
  const JsonDocument* document() const { return doc_; }

 private:
  std::vector<std::string> knownIds() const;
  // The nearest known id, for the first kMaxIdSuggestions unknown ids only:
  // a file full of unknown references stays linear to report.
  std::string nearestId(const std::string& id);
  static constexpr int kMaxIdSuggestions = 32;
  int idSuggestions_ = 0;
  std::vector<std::string> ids_;  // known ids, gathered at the first suggestion
  bool idsGathered_ = false;
  const JsonDocument* doc_ = nullptr;
  const Json* filling_ = nullptr;
  std::filesystem::path folder_;
  Scene* scene_ = nullptr;
  bool objectsReady_ = false;
  std::unordered_set<const GameObject*> lost_;
  std::vector<LoadError> errors_;
  struct Deferred {
    std::string path;
    std::function<void(SceneLoadContext&)> callback;
  };
  std::vector<Deferred> afterObjects_;
};

const char* categoryName(const TypeCategory& category);

}  // namespace exhibit
