/*
 * Runs the scenarios found under the given files and folders, prints "ok" or "FAIL" for each and
 * then a total, and turns the result into an exit code. runOnce does one whole pass: it collects
 * the files, puts the static fields back before each scenario, then reads and runs it. It also
 * returns the folders involved, which testCommand hands to a FileWatch when it is to wait for
 * changes and run again. Results go to standard output; unexpected log lines and notes go to
 * standard error.
 */
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <set>

#include "engine/core/printable.h"
#include "player/commands.h"
#include "player/file_watch.h"
#include "player/scenario.h"
#include "player/scenario_runner.h"
#include "player/static_fields.h"

namespace exhibit {

namespace fs = std::filesystem;

// The name must be longer than the suffix: "a.scenario.json" (15 characters against 14) matches, a
// bare ".scenario.json" does not. The size test comes first to keep the subtraction from wrapping.
bool isScenarioFile(const fs::path& p) {
  const std::string name = p.filename().string();
  const std::string suffix = ".scenario.json";
  return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::vector<std::string> scenarioFilesIn(const std::string& folder) {
  std::error_code ec;
  // Linked folders are not followed: a link back up would list files twice.
  std::vector<std::string> found;
  // Errors go to ec and turn the iterator into the end one, so a folder that cannot be opened
  // gives an empty list and no exception.
  for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec) && isScenarioFile(it->path())) found.push_back(it->path().string());
  // Directory order is unspecified; sorting gives the same run order each time.
  std::sort(found.begin(), found.end());
  return found;
}

namespace {

struct RunSummary {
  int code = kExitOk;
  std::set<std::string> folders;  // the scenarios' folders and their scenes' folders, for --watch
};

RunSummary runOnce(const std::vector<std::string>& paths, bool verbose, bool strict, bool transcript) {
  RunSummary summary;
  bool unusable = false;
  std::vector<std::string> files;
  for (const std::string& path : paths) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
      summary.folders.insert(path);
      std::vector<std::string> found = scenarioFilesIn(path);
      if (found.empty()) {
        std::cout << path << ": no *.scenario.json files in this folder\n";
        unusable = true;
      }
      files.insert(files.end(), found.begin(), found.end());
    } else if (fs::exists(path, ec)) {
      files.push_back(path);
    } else {
      std::cout << path << ": no such file or folder\n";
      unusable = true;
    }
  }

  StaticSnapshot statics;
  // Taken once, before the first scenario, so that no scenario's changes get into the values
  // restored for the next.
  statics.take();
  int passed = 0, failed = 0;
  for (const std::string& file : files) {
    summary.folders.insert(fs::path(file).parent_path().string());
    for (const std::string& name : statics.restore())
      std::cout << "warning: the static field " << name << " could not be reset before " << file << "\n";
    Scenario scenario;
    std::vector<LoadError> errors;
    const bool read = readScenario(file, scenario, errors);
    // Done before the read result is looked at, so that --watch covers the scene's folder even
    // when the scenario has errors.
    if (!scenario.sceneFile.empty()) {
      fs::path scene(scenario.sceneFile);
      std::error_code ec;
      summary.folders.insert((fs::is_directory(scene, ec) ? scene : scene.parent_path()).string());
    }
    if (!read) {
      // Still one line per scenario: named by its file when its name could not be read.
      std::string name = scenario.name;
      if (name.empty()) {
        name = fs::path(file).filename().string();
        if (isScenarioFile(name)) name.erase(name.size() - std::string(".scenario.json").size());
      }
      std::cout << "FAIL " << printable(name) << "\n";
      sortByPlace(errors);
      for (const LoadError& e : errors) std::cout << e.text() << "\n";
      unusable = true;
      ++failed;
      continue;
    }
    ScenarioOutcome outcome = runScenario(scenario, verbose, strict, transcript);
    if (!outcome.usable) {
      std::cout << "FAIL " << printable(scenario.name) << "\n";
      sortByPlace(outcome.errors);
      for (const LoadError& e : outcome.errors) std::cout << e.text() << "\n";
      unusable = true;
      ++failed;
    } else if (outcome.failures.empty()) {
      std::cout << "ok " << printable(scenario.name) << "\n";
      ++passed;
    } else {
      std::cout << "FAIL " << printable(scenario.name) << "\n";
      for (const std::string& f : outcome.failures) std::cout << "  " << f << "\n";
      ++failed;
    }
    // Without --strict, a warning or error nobody expected does not fail the
    // scenario, but the author still sees it.
    std::cout.flush();
    for (const std::string& w : outcome.unexpectedLog)
      std::cerr << "exhibit test: " << scenario.name << ": " << w << " (--strict fails on it)\n";
    for (const std::string& n : outcome.notes) std::cerr << "exhibit test: " << scenario.name << ": note: " << n << "\n";
  }
  std::cout << passed << " passed, " << failed << " failed\n";
  std::cout.flush();
  // Unusable outranks failed: with one failed scenario and one missing path the code is
  // kExitUnusable. The missing path itself is in neither count.
  summary.code = unusable ? kExitUnusable : failed > 0 ? kExitFailed : kExitOk;
  return summary;
}

}  // namespace

int testCommand(const std::vector<std::string>& paths, bool verbose, bool strict, bool watch, long watchRuns,
                bool transcript) {
  RunSummary summary = runOnce(paths, verbose, strict, transcript);
  if (!watch) return summary.code;
  // watchRuns counts the first run too: with 3, the loop body runs for run = 1 and 2. Zero or less
  // means no limit.
  for (long run = 1; watchRuns <= 0 || run < watchRuns; ++run) {
    // A new watcher each round, because the last run may have found other folders.
    FileWatch watcher;
    std::vector<std::string> folders(summary.folders.begin(), summary.folders.end());
    // A PATH that names nothing yet may be made later: watch the folder it would be in.
    for (const std::string& p : paths) {
      std::error_code ec;
      if (!fs::exists(p, ec)) folders.push_back(fs::path(p).parent_path().empty() ? "." : fs::path(p).parent_path().string());
    }
    watcher.watch(folders);
    std::cout << "watching " << watcher.folderCount() << (watcher.folderCount() == 1 ? " folder" : " folders") << " ("
              << watcher.how() << ") for changes; Ctrl-C ends\n";
    std::cout.flush();
    const std::string changed = watcher.waitForChange();
    std::cout << "\n" << (changed.empty() ? "a file" : changed) << " changed: running again\n";
    summary = runOnce(paths, verbose, strict, transcript);
  }
  // The code is that of the last run only; earlier results are dropped.
  return summary.code;
}

}  // namespace exhibit
