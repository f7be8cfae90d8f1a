#include "tests/fuzz/targets.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "behaviour/behaviour_types.h"
#include "behaviour/localization/language_file.h"
#include "engine/core/json.h"
#include "engine/core/scene.h"
#include "engine/data/scene_loader.h"
#include "player/scenario.h"
#include "player/scenario_checks.h"
#include "player/scenario_runner.h"

#ifndef EXHIBIT_SOURCE_DIR
#error "EXHIBIT_SOURCE_DIR names the source tree (the scenario target's module comes from it)"
#endif

namespace exhibit::fuzz {

namespace {

namespace fs = std::filesystem;

// Enough frames for hooks, routines and a state machine's first transitions
// to run, few enough that a run stays well under a millisecond.
constexpr int kSceneFrames = 8;
// A scenario runs only when its steps take at most this many frames.
constexpr long kScenarioFrames = 600;

// A folder of this process's own, holding the module the scenario target
// reads against (a copy of samples/starter) and the file it fuzzes.
struct Workspace {
  fs::path folder;
  fs::path scenario;
  Workspace() {
    registerAllTypes();
    std::string pattern = (fs::temp_directory_path() / "exhibit-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    folder = pattern;
    fs::copy_file(fs::path(EXHIBIT_SOURCE_DIR) / "samples/starter/scene.json", folder / "scene.json");
    scenario = folder / "fuzz.scenario.json";
  }
  ~Workspace() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
};

Workspace& workspace() {
  static Workspace w;
  return w;
}

std::string text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// Loads a scene from its text and, when it loads, runs its frames and quits.
void loadAndRun(std::string sceneText, int frames, float dt = 1.0f / 60.0f) {
  LoadOptions options;
  options.log = std::make_shared<Log>();
  LoadResult loaded = loadSceneText((workspace().folder / "scene.json").string(), std::move(sceneText), options);
  if (!loaded.ok()) return;
  for (int i = 0; i < frames; ++i) loaded.scene->frame(dt);
  loaded.scene->quit();
}

// Parses the input as JSON without exceptions; false when it is not JSON.
bool parse(const uint8_t* data, size_t size, Json& out) {
  out = Json::parse(data, data + size, nullptr, false);
  return !out.is_discarded();
}

}  // namespace

int sceneFile(const uint8_t* data, size_t size) {
  workspace();
  loadAndRun(text(data, size), kSceneFrames);
  return 0;
}

int scenarioFile(const uint8_t* data, size_t size) {
  Workspace& w = workspace();
  {
    std::ofstream out(w.scenario, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  Scenario scenario;
  std::vector<LoadError> errors;
  if (!readScenario(w.scenario.string(), scenario, errors)) return 0;
  // A scenario may name any scene file on the machine; the run keeps to the
  // workspace's, so that no input reads a device (/dev/zero) or a huge file.
  const fs::path scene = fs::path(scenario.sceneFile).lexically_normal();
  if (std::mismatch(w.folder.begin(), w.folder.end(), scene.begin(), scene.end()).first != w.folder.end()) return 0;
  long frames = 0;
  for (const Step& step : scenario.steps) frames += std::max(0L, step.frames) + 2;
  if (frames > kScenarioFrames) return 0;
  // The run loads the scene itself and checks the steps against it first.
  runScenario(scenario, false, true, false);
  return 0;
}

int timeline(const uint8_t* data, size_t size) {
  workspace();
  Json asset;
  if (!parse(data, size, asset)) return 0;
  // A director with the exposed-reference keys the samples use, bound to
  // objects that have something for clips to drive.
  Json scene = {
      {"format", "exhibit-scene/1"},
      {"assets", {{"timelines", {{"T", std::move(asset)}}}, {"audio", {{"chime", {{"length", 0.4}}}}}}},
      {"objects",
       Json::array({
           {{"name", "Main Camera"}, {"id", "camera"}, {"position", {0, 1, -6}},
            {"components", Json::array({{{"type", "engine.Camera"}, {"main", true}}})}},
           {{"name", "Narrator"}, {"id", "narrator"},
            {"components", Json::array({{{"type", "engine.AudioSource"}, {"clip", "@chime"}},
                                        {{"type", "engine.MeshRenderer"}, {"mesh", "cube"}}})}},
           {{"name", "Flow"}, {"id", "flow"},
            {"components", Json::array({{{"type", "engine.StateMachine"},
                                         {"states", {{"A", {{"transitions", {{"E", "A"}}}}}}}}})}},
           {{"name", "Director"}, {"id", "director"},
            {"components",
             Json::array({{{"type", "engine.Director"}, {"timeline", "@T"}, {"playOnAwake", true}, {"wrapMode", "Loop"},
                           {"bindings",
                            {{"voice", "#narrator"}, {"target", "#narrator"}, {"audio", "#narrator:engine.AudioSource"},
                             {"machine", "#flow:engine.StateMachine"}}}}})}},
       })}};
  // Four seconds at 30 frames a second: a looping timeline wraps at least once.
  loadAndRun(scene.dump(), 120, 1.0f / 30.0f);
  return 0;
}

int stateMachine(const uint8_t* data, size_t size) {
  workspace();
  Json machine;
  if (!parse(data, size, machine) || !machine.is_object()) return 0;
  machine["type"] = "engine.StateMachine";
  // Two machines of the same definition, so that broadcasts reach another.
  Json scene = {{"format", "exhibit-scene/1"},
                {"objects", Json::array({{{"name", "a"}, {"id", "a"}, {"components", Json::array({machine})}},
                                         {{"name", "b"}, {"id", "b"}, {"components", Json::array({machine})}}})}};
  loadAndRun(scene.dump(), 30);
  return 0;
}

int languageFile(const uint8_t* data, size_t size) {
  LanguageTexts texts;
  std::string error;
  readLanguageTexts(std::string_view(reinterpret_cast<const char*>(data), size), texts, error);
  return 0;
}

Target targetNamed(std::string_view name) {
  if (name == "scene") return &sceneFile;
  if (name == "scenario") return &scenarioFile;
  if (name == "timeline") return &timeline;
  if (name == "state_machine") return &stateMachine;
  if (name == "language") return &languageFile;
  if (name == "web_input") return &webInput;
  if (name == "localized") return &localizedScene;
  return nullptr;
}

}  // namespace exhibit::fuzz
