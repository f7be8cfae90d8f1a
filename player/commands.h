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
// A scene file, a scenario file, or a module folder.
int checkCommand(const std::string& path);
// `strict`: a warning or error a scenario neither expects nor allows fails
// it. `watch`: run again whenever a file of the modules changes; `watchRuns`
// above 0 ends it after that many runs. `transcript`: -v's output and, after
// each step, the objects it showed or hid.
int testCommand(const std::vector<std::string>& paths, bool verbose, bool strict = false, bool watch = false,
                long watchRuns = 0, bool transcript = false);
// Every registered type, one type (`name`), or the markdown catalogue.
int typesCommand(const std::string& name, bool markdown);

}  // namespace exhibit
