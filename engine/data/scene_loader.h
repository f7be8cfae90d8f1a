#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/learning_record.h"
#include "engine/core/log.h"
#include "engine/data/json_document.h"
#include "engine/data/load_error.h"

namespace exhibit {

class Scene;
class Component;
class GameObject;

struct LoadOptions {
  // Settings merged key by key over the scene file's own (a scenario's).
  Json settings = Json::object();
  // Where those settings were written, for error positions (may be null).
  const JsonDocument* settingsDocument = nullptr;
  std::string settingsPointer = "/settings";
  // The log the scene writes to; shared with a runner that reloads scenes.
  std::shared_ptr<Log> log;
  // The learning record the scene writes to; shared like the log (null: the scene's own).
  std::shared_ptr<LearningRecord> learning;
};

// The parsed scene file kept beside a loaded scene, so that later checks can
// name the line and column of a component. Scene files are read through
// `document.tree` only: `document.json` stays null.
struct SceneSource {
  JsonDocument document;
  std::unordered_map<const Component*, std::string> componentPaths;
};

struct LoadResult {
  std::unique_ptr<Scene> scene;  // null when there were errors: nothing half-loads
  std::vector<LoadError> errors;
  std::shared_ptr<SceneSource> source;
  bool ok() const { return scene != nullptr; }
};

// Loads a scene file, or a module folder holding "scene.json". Every problem
// is collected (not just the first); a scene with any problem does not load.
// On success the scene's creation and enable hooks have run.
LoadResult loadScene(const std::string& path, const LoadOptions& options = {});
// The same for a scene file's text already in memory; `file` names it in
// messages and its folder is the module folder.
LoadResult loadSceneText(const std::string& file, std::string text, const LoadOptions& options = {});
// The scene file a path names: itself, or "scene.json" inside a folder.
std::string sceneFileOf(const std::string& path);

}  // namespace exhibit
