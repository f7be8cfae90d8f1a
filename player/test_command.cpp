#include <algorithm>
#include <filesystem>
#include <iostream>
#include <set>

#include "engine/core/json.h"
#include "engine/core/printable.h"
#include "player/commands.h"
#include "player/file_watch.h"
#include "player/scenario.h"
#include "player/scenario_runner.h"
#include "player/input_track.h"
#include "player/static_fields.h"

namespace exhibit {

namespace fs = std::filesystem;

bool isScenarioFile(const fs::path& p) {
  const std::string name = p.filename().string();
  const std::string suffix = ".scenario.json";
  return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::vector<std::string> scenarioFilesIn(const std::string& folder) {
  std::error_code ec;
  // Linked folders are not followed: a link back up would list files twice.
  std::vector<std::string> found;
  for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec) && isScenarioFile(it->path())) found.push_back(it->path().string());
  std::sort(found.begin(), found.end());
  return found;
}

namespace {

struct RunSummary {
  int code = kExitOk;
  std::set<std::string> folders;  // the scenarios' folders and their scenes' folders, for --watch
};

Json errorJson(const LoadError& e) {
  return Json{{"file", e.file}, {"line", e.line}, {"column", e.column}, {"message", e.message}};
}

std::string nameOfFile(const std::string& file) {
  std::string name = fs::path(file).filename().string();
  if (isScenarioFile(name)) name.erase(name.size() - std::string(".scenario.json").size());
  return name;
}

// One scenario's result, printed as a line (and its details) or kept for the JSON report.
class Report {
 public:
  explicit Report(const ReportOptions& options) : options_(options) {}

  void problem(const std::string& text) {
    if (options_.json) problems_.push_back(text);
    else std::cout << "error: " << text << "\n";
  }
  void result(const std::string& name, const std::string& file, const char* outcome, const std::vector<std::string>& failures,
              std::vector<LoadError> errors) {
    sortByPlace(errors);
    if (options_.json) {
      Json entry{{"name", name}, {"file", file}, {"result", outcome}, {"failures", failures}, {"errors", Json::array()}};
      for (const LoadError& e : errors) entry["errors"].push_back(errorJson(e));
      scenarios_.push_back(std::move(entry));
      return;
    }
    const bool ok = std::string(outcome) == "ok";
    if (ok && options_.quiet) return;
    std::cout << (ok ? "ok " : "FAIL ") << printable(name) << "\n";
    for (const LoadError& e : errors) std::cout << e.text() << "\n";
    for (const std::string& f : failures) std::cout << "  " << f << "\n";
  }
  void summary(int passed, int failed, int filteredOut) {
    if (options_.json) {
      Json out{{"passed", passed}, {"failed", failed}, {"scenarios", scenarios_}};
      if (filteredOut) out["filteredOut"] = filteredOut;
      if (!problems_.empty()) out["problems"] = problems_;
      std::cout << out.dump() << "\n";
      scenarios_ = Json::array();
      problems_.clear();
    } else {
      std::cout << passed << " passed, " << failed << " failed";
      if (filteredOut) std::cout << ", " << filteredOut << " filtered out";
      std::cout << "\n";
    }
    std::cout.flush();
  }

 private:
  const ReportOptions& options_;
  Json scenarios_ = Json::array();
  std::vector<std::string> problems_;
};

bool matches(const Scenario& scenario, const std::string& file, const std::string& filter) {
  return filter.empty() || scenario.name.find(filter) != std::string::npos ||
         fs::path(file).filename().string().find(filter) != std::string::npos;
}

RunSummary runOnce(const std::vector<std::string>& paths, const TestOptions& options) {
  RunSummary summary;
  Report report(options.report);
  bool unusable = false;
  std::vector<std::string> files;
  for (const std::string& path : paths) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
      summary.folders.insert(path);
      std::vector<std::string> found = scenarioFilesIn(path);
      if (found.empty()) {
        report.problem(path + ": no *.scenario.json files in this folder");
        unusable = true;
      }
      files.insert(files.end(), found.begin(), found.end());
    } else if (fs::exists(path, ec)) {
      files.push_back(path);
    } else {
      report.problem(path + ": no such file or folder");
      unusable = true;
    }
  }

  StaticSnapshot statics;
  statics.take();
  int passed = 0, failed = 0, filteredOut = 0;
  for (const std::string& file : files) {
    Scenario scenario;
    std::vector<LoadError> errors;
    const bool read = readScenario(file, scenario, errors);
    // A scenario that cannot be read is never filtered out: it may be the one meant.
    if (read && !matches(scenario, file, options.filter)) {
      ++filteredOut;
      continue;
    }
    summary.folders.insert(fs::path(file).parent_path().string());
    for (const std::string& name : statics.restore())
      std::cerr << "warning: the static field " << name << " could not be reset before " << file << "\n";
    if (!scenario.sceneFile.empty()) {
      fs::path scene(scenario.sceneFile);
      std::error_code ec;
      summary.folders.insert((fs::is_directory(scene, ec) ? scene : scene.parent_path()).string());
    }
    if (!read) {
      // Still one line per scenario: named by its file when its name could not be read.
      report.result(scenario.name.empty() ? nameOfFile(file) : scenario.name, file, "unusable", {}, errors);
      unusable = true;
      ++failed;
      continue;
    }
    ScenarioOutcome outcome = runScenario(scenario, options.verbose, options.strict, options.transcript);
    if (!outcome.usable) {
      report.result(scenario.name, file, "unusable", {}, outcome.errors);
      unusable = true;
      ++failed;
    } else if (outcome.failures.empty()) {
      report.result(scenario.name, file, "ok", {}, {});
      ++passed;
    } else {
      report.result(scenario.name, file, "failed", outcome.failures, {});
      ++failed;
    }
    if (outcome.usable && outcome.stoppedAt >= 0) {
      const long until = replayOptions().until;
      std::cout << "  state at frame " << outcome.stoppedAt
                << (outcome.stoppedAt == until ? "" : outcome.stoppedAt > until ? " (the first frame a step ended on past " + std::to_string(until) + ")" : " (the scenario ended before frame " + std::to_string(until) + ")")
                << ", hash " << stateHashText(outcome.stateHash) << ":\n";
      std::string text = outcome.stoppedState;
      for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        std::cout << "    " << text.substr(at, end - at) << "\n";
        at = end == std::string::npos ? text.size() : end + 1;
      }
    } else if (outcome.usable && replayOptions().printState) {
      std::cout << "  state " << stateHashText(outcome.stateHash) << "\n";
    }
    // Without --strict, a warning or error nobody expected does not fail the
    // scenario, but the author still sees it.
    std::cout.flush();
    for (const std::string& w : outcome.unexpectedLog)
      std::cerr << "exhibit test: " << scenario.name << ": " << w << " (--strict fails on it)\n";
    for (const std::string& n : outcome.notes) std::cerr << "exhibit test: " << scenario.name << ": note: " << n << "\n";
  }
  report.summary(passed, failed, filteredOut);
  summary.code = unusable ? kExitUnusable : failed > 0 ? kExitFailed : kExitOk;
  return summary;
}

}  // namespace

int testCommand(const std::vector<std::string>& paths, const TestOptions& options) {
  RunSummary summary = runOnce(paths, options);
  if (!options.watch) return summary.code;
  for (long run = 1; options.watchRuns <= 0 || run < options.watchRuns; ++run) {
    FileWatch watcher;
    std::vector<std::string> folders(summary.folders.begin(), summary.folders.end());
    // A PATH that names nothing yet may be made later: watch the folder it would be in.
    for (const std::string& p : paths) {
      std::error_code ec;
      if (!fs::exists(p, ec)) folders.push_back(fs::path(p).parent_path().empty() ? "." : fs::path(p).parent_path().string());
    }
    watcher.watch(folders);
    if (!options.report.json) std::cout << "watching " << watcher.folderCount() << (watcher.folderCount() == 1 ? " folder" : " folders") << " ("
              << watcher.how() << ") for changes; Ctrl-C ends\n";
    std::cout.flush();
    const std::string changed = watcher.waitForChange();
    if (!options.report.json) std::cout << "\n" << (changed.empty() ? "a file" : changed) << " changed: running again\n";
    summary = runOnce(paths, options);
  }
  return summary.code;
}

}  // namespace exhibit
