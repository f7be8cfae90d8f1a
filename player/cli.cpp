#include <CLI/CLI.hpp>
#include <cstdlib>
#include <iostream>

#include "player/commands.h"

namespace {

// A number option with a message that says what was expected and what was
// given ("--fps: expected frames per second, a number above 0, found '0'"); the range
// of a whole run is checked by runCommand.
CLI::Validator numberOption(const std::string& expected, bool (*fits)(double)) {
  return CLI::Validator(
      [expected, fits](std::string& text) -> std::string {
        const char* start = text.c_str();
        char* end = nullptr;
        const double v = std::strtod(start, &end);
        if (text.empty() || end != start + text.size() || !fits(v)) return "expected " + expected + ", found '" + text + "'";
        return {};
      },
      "NUMBER");
}

}  // namespace

int exhibit::exhibitMain(int argc, char** argv) {
  CLI::App app{"Runs, tests and checks Exhibit learning modules headless.", "exhibit"};
  app.require_subcommand(0, 1);
  app.footer(
      "Examples:\n"
      "  exhibit run samples/starter --seconds 2\n"
      "  exhibit test tests/scenarios\n"
      "  exhibit check samples/starter/scene.json\n"
      "Exit codes: 0 success; 1 scenarios failed; 2 a scene or scenario file could not be used.");

  std::string runScene;
  double seconds = 5.0, fps = 60.0;
  CLI::App* run = app.add_subcommand("run", "Load a scene and run it headless, printing the engine log");
  run->add_option("SCENE", runScene, "a scene file, or a module folder holding scene.json")->required();
  run->add_option("--seconds", seconds, "how long to run (default 5)")
      ->check(numberOption("seconds, a number of 0 or more", [](double v) { return v >= 0; }));
  run->add_option("--fps", fps, "frames per second (default 60)")
      ->check(numberOption("frames per second, a number above 0", [](double v) { return v > 0; }));

  std::vector<std::string> testPaths;
  bool verbose = false;
  CLI::App* test = app.add_subcommand("test", "Run scenario files (a folder: every *.scenario.json below it)");
  test->add_option("PATH", testPaths, "scenario files or folders")->required();
  test->add_flag("-v,--verbose", verbose, "print the engine log while scenarios run");

  std::string checkScene;
  CLI::App* check = app.add_subcommand("check", "Load and validate a scene, including every state action's check");
  check->add_option("SCENE", checkScene, "a scene file, or a module folder holding scene.json")->required();

  if (argc <= 1) {
    std::cout << app.help();
    return exhibit::kExitOk;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int code = app.exit(e);
    return code == 0 ? exhibit::kExitOk : exhibit::kExitUnusable;
  }
  if (*run) return exhibit::runCommand(runScene, seconds, fps);
  if (*test) return exhibit::testCommand(testPaths, verbose);
  if (*check) return exhibit::checkCommand(checkScene);
  std::cout << app.help();
  return exhibit::kExitOk;
}
