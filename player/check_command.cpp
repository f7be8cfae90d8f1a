#include <filesystem>
#include <iostream>
#include <set>
#include <tuple>

#include "engine/core/game_object.h"
#include "engine/core/json.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/data/scene_checks.h"
#include "engine/data/scene_loader.h"
#include "engine/fsm/fsm_broadcast_check.h"
#include "player/commands.h"
#include "player/scenario.h"
#include "player/scenario_checks.h"

namespace exhibit {

namespace fs = std::filesystem;

bool isScenarioFile(const fs::path& p);
std::vector<std::string> scenarioFilesIn(const std::string& folder);

namespace {

struct Tally {
  std::set<std::string> scenes;  // counted once each, however many scenarios use them
  long objects = 0, components = 0, assets = 0, scenarios = 0;
};

void count(Scene& scene, Tally& tally) {
  std::vector<GameObject*> stack(scene.roots().begin(), scene.roots().end());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    ++tally.objects;
    // The transform every object has is not something the author wrote.
    tally.components += static_cast<long>(o->components().size()) - 1;
    stack.insert(stack.end(), o->children().begin(), o->children().end());
  }
  for (const std::string& kind : Registry::global().assetKinds())
    if (auto* table = scene.assets().table(kind)) tally.assets += static_cast<long>(table->size());
}

std::string sceneKey(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(path, ec);
  if (fs::is_directory(p, ec)) p /= "scene.json";
  return p.string();
}

// The scene's load errors and, once it loads, every check after loading.
void checkLoaded(LoadResult& loaded, const std::string& key, Tally& tally, std::vector<LoadError>& problems) {
  problems.insert(problems.end(), loaded.errors.begin(), loaded.errors.end());
  if (!loaded.ok()) return;
  addBroadcastChainCheck();
  std::vector<LoadError> found = runSceneChecks(*loaded.scene, *loaded.source);
  problems.insert(problems.end(), found.begin(), found.end());
  if (tally.scenes.insert(key).second) count(*loaded.scene, tally);
}

void checkScene(const std::string& path, Tally& tally, std::vector<LoadError>& problems) {
  const std::string key = sceneKey(path);
  if (tally.scenes.count(key)) return;
  LoadOptions options;
  options.log = std::make_shared<Log>();  // what the hooks log while loading is not a problem of the file
  LoadResult loaded = loadScene(path, options);
  checkLoaded(loaded, key, tally, problems);
}

// A scenario file as `exhibit test` would read it, its scene with the
// scenario's settings, and every step against that scene, without running.
void checkScenario(const std::string& file, Tally& tally, std::vector<LoadError>& problems) {
  ++tally.scenarios;
  Scenario scenario;
  if (!readScenario(file, scenario, problems)) return;
  LoadOptions options;
  options.settings = scenario.settings;
  options.settingsDocument = &scenario.document;
  options.log = std::make_shared<Log>();
  LoadResult loaded = loadScene(scenario.sceneFile, options);
  checkLoaded(loaded, sceneKey(scenario.sceneFile), tally, problems);
  if (!loaded.ok()) return;
  std::vector<LoadError> notes;
  std::vector<LoadError> found = checkScenarioSteps(scenario, *loaded.scene, &notes);
  problems.insert(problems.end(), found.begin(), found.end());
  // Notes are no problems: they go beside the result, which they leave alone.
  for (const LoadError& n : notes) std::cerr << "note: " << n.text() << "\n";
}

std::string plural(long n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

}  // namespace

int checkCommand(const std::vector<std::string>& paths, const ReportOptions& report) {
  Tally tally;
  std::vector<LoadError> problems;
  std::vector<std::string> unusable;
  for (const std::string& path : paths) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
      // A module folder: its scene, and every scenario below it.
      const bool hasScene = fs::exists(fs::path(path) / "scene.json", ec);
      const std::vector<std::string> scenarios = scenarioFilesIn(path);
      if (!hasScene && scenarios.empty()) {
        unusable.push_back(path + ": no scene.json and no *.scenario.json files in this folder");
        continue;
      }
      if (hasScene) checkScene(path, tally, problems);
      for (const std::string& file : scenarios) checkScenario(file, tally, problems);
    } else if (isScenarioFile(path)) {
      checkScenario(path, tally, problems);
    } else {
      checkScene(path, tally, problems);
    }
  }
  // A module's scene is loaded once for itself and once per scenario: each
  // problem is said once, under one spelling of its file.
  for (LoadError& e : problems) e.file = fs::path(e.file).lexically_normal().generic_string();
  std::set<std::tuple<std::string, int, int, std::string>> said;
  std::erase_if(problems, [&](const LoadError& e) { return !said.emplace(e.file, e.line, e.column, e.message).second; });
  sortByPlace(problems);
  long errors = 0, warnings = 0;
  for (const LoadError& e : problems) ++(e.warning ? warnings : errors);
  const bool ok = errors == 0 && unusable.empty();
  if (report.json) {
    Json out{{"ok", ok}, {"scenes", tally.scenes.size()}, {"scenarios", tally.scenarios}, {"problems", Json::array()}};
    for (const LoadError& e : problems)
      out["problems"].push_back(Json{{"file", e.file}, {"line", e.line}, {"column", e.column},
                                     {"severity", e.warning ? "warning" : "error"}, {"message", e.message}});
    for (const std::string& u : unusable) out["problems"].push_back(Json{{"severity", "error"}, {"message", u}});
    std::cout << out.dump() << "\n";
    return ok ? kExitOk : kExitUnusable;
  }
  for (const std::string& u : unusable) std::cout << "error: " << u << "\n";
  for (const LoadError& e : problems)
    if (!e.warning || !report.quiet) std::cout << e.text() << "\n";
  if (!ok) return kExitUnusable;
  if (report.quiet) return kExitOk;
  std::cout << "ok: " << plural(static_cast<long>(tally.scenes.size()), "scene", "scenes") << " ("
            << plural(tally.objects, "object", "objects") << ", " << plural(tally.components, "component", "components") << ", "
            << plural(tally.assets, "asset", "assets") << "), " << plural(tally.scenarios, "scenario", "scenarios")
            << " checked" << (warnings ? ", " + plural(warnings, "warning", "warnings") : std::string()) << "\n";
  return kExitOk;
}

}  // namespace exhibit
