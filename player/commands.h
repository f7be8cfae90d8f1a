#pragma once
#include <string>
#include <vector>

namespace exhibit {

// Exit codes shared by the commands.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;    // scenarios ran and some failed; run --strict logged warnings or errors
constexpr int kExitUnusable = 2;  // a scene or scenario file could not be used

// The command line: `exhibit run|test|check|types|help ...`, with the types registered.
int exhibitMain(int argc, char** argv);

// `strict`: a warning or error in the log makes the exit code 1.
int runCommand(const std::string& scene, double seconds, double fps, bool strict);
// How `test` and `check` report: `quiet` leaves out what passed (and, for
// check, warnings and the summary); `json` prints one JSON object of the
// results instead of lines, for tools and CI.
struct ReportOptions {
  bool quiet = false;
  bool json = false;
};

// Scene files, scenario files, or module folders.
int checkCommand(const std::vector<std::string>& paths, const ReportOptions& report = {});

struct TestOptions {
  bool verbose = false;
  // A warning or error a scenario neither expects nor allows fails it.
  bool strict = false;
  // Run again whenever a file of the modules changes; `watchRuns` above 0
  // ends it after that many runs.
  bool watch = false;
  long watchRuns = 0;
  // -v's output and, after each step, the objects it showed or hid.
  bool transcript = false;
  // Only the scenarios whose name or file contains this text.
  std::string filter;
  ReportOptions report;
};
int testCommand(const std::vector<std::string>& paths, const TestOptions& options);
// Writes a small complete module from a template into `folder` (new or
// empty); `list` prints the templates instead.
inline constexpr const char* kDefaultTemplate = "bilingual";
int newCommand(const std::string& folder, const std::string& templateName, bool list);

// A JSON Schema (draft 2020-12) of scene, scenario and language files, made
// from the registered types, for editors' completion and validation.
int schemaCommand();
std::string schemaText();

// Every registered type, one type (`name`), or the markdown catalogue.
int typesCommand(const std::string& name, bool markdown);

}  // namespace exhibit
