#pragma once
#include <string>
#include <vector>

namespace exhibit {

// Exit codes shared by the commands.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;    // scenarios ran and some failed
constexpr int kExitUnusable = 2;  // a scene or scenario file could not be used

// The command line: `exhibit run|test|check ...`, with the types registered.
int exhibitMain(int argc, char** argv);

int runCommand(const std::string& scene, double seconds, double fps);
int checkCommand(const std::string& scene);
int testCommand(const std::vector<std::string>& paths, bool verbose);

}  // namespace exhibit
