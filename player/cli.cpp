#include <CLI/CLI.hpp>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "engine/core/registry.h"
#include "player/commands.h"
#include "player/learning_events.h"
#include "player/package_command.h"

#ifndef EXHIBIT_VERSION
#define EXHIBIT_VERSION "0.1.0"
#endif

namespace exhibit {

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

const std::vector<std::string> kCommands = {"run", "test", "check", "types", "package", "help"};

}  // namespace

int exhibitMain(int argc, char** argv) {
  CLI::App app{"Runs, tests and checks Exhibit learning modules headless.", "exhibit"};
  app.require_subcommand(0, 1);
  app.set_version_flag("--version", std::string("exhibit ") + EXHIBIT_VERSION);
  app.footer(
      "Examples:\n"
      "  exhibit run samples/starter --seconds 2\n"
      "  exhibit test tests/scenarios\n"
      "  exhibit test --watch samples/starter\n"
      "  exhibit check samples/starter\n"
      "  exhibit types engine.AudioSource\n"
      "Run 'exhibit help COMMAND' for a command's options and exit codes.");

  std::string runScene;
  double seconds = 5.0, fps = 60.0;
  bool strict = false;
  CLI::App* run = app.add_subcommand("run", "Load a scene and run it headless, printing the engine log");
  run->add_option("SCENE", runScene, "a scene file, or a module folder holding scene.json")->required();
  run->add_option("--seconds", seconds, "how long to run (default 5)")
      ->check(numberOption("seconds, a number of 0 or more", [](double v) { return v >= 0; }));
  run->add_option("--fps", fps, "frames per second (default 60)")
      ->check(numberOption("frames per second, a number above 0", [](double v) { return v > 0; }));
  run->add_flag("--strict", strict, "exit 1 when the engine logged a warning or an error");
  bool events = false;
  run->add_flag("--events", events, "print the learning events (answers, scores, views, completion) as they happen");
  run->footer(
      "Log lines: [frame N  t=T.TTTs] TEXT, with 'warning: ' or 'error: ' before the text of those levels.\n"
      "Exit codes: 0 the scene ran; 1 with --strict, warnings or errors were logged; 2 the scene could not be "
      "loaded or the command line is wrong.");

  std::vector<std::string> testPaths;
  bool verbose = false, testStrict = false, watch = false, transcript = false;
  long watchRuns = 0;
  CLI::App* test = app.add_subcommand("test", "Run scenario files (a folder: every *.scenario.json below it)");
  test->add_option("PATH", testPaths, "scenario files or folders")->required();
  test->add_flag("-v,--verbose", verbose, "print the engine log and a marker for each step while scenarios run");
  test->add_flag("--transcript", transcript,
                 "a readable transcript: what -v prints and, after each step, the objects it showed or hid");
  test->add_flag("--strict", testStrict,
                 "fail a scenario when the engine logs a warning or an error that it neither expects nor allows "
                 "(without it, they are reported on standard error)");
  test->add_flag("--events", events, "print the learning events of each scenario as they happen");
  test->add_flag("--watch", watch, "run again whenever a file of the scenarios' modules changes (Ctrl-C ends it)");
  // For tests of the watch mode: end after this many runs.
  test->add_option("--watch-runs", watchRuns)->group("")->check(CLI::PositiveNumber);
  test->footer(
      "Exit codes: 0 every scenario passed; 1 some failed; 2 a scenario or scene file could not be used "
      "(or a PATH names nothing), or the command line is wrong.");

  std::string checkPath;
  CLI::App* check = app.add_subcommand("check", "Check a scene or scenario without running it, including every state action's check");
  check->add_option("PATH", checkPath,
                    "a scene file, a scenario file (*.scenario.json), or a module folder (its scene.json and the "
                    "scenarios below it)")
      ->required();
  check->footer(
      "Prints each problem as FILE:LINE:COLUMN: message, or one summary line when there are none.\n"
      "Exit codes: 0 no problems; 2 problems were found, or the command line is wrong.");

  std::string typeName;
  bool markdown = false;
  CLI::App* types = app.add_subcommand("types", "List the registered component, clip, track, action and record types");
  types->add_option("NAME", typeName, "show only this type, such as engine.AudioSource");
  types->add_flag("--markdown", markdown, "print the catalogue as markdown (docs/components.md is made this way)");
  types->footer("Exit codes: 0 listed; 2 no type has that NAME, or the command line is wrong.");

  PackageOptions packageOptions;
  CLI::App* package = addPackageCommand(app, packageOptions);

  std::string helpTopic;
  CLI::App* help = app.add_subcommand("help", "Show the usage, or one command's options and exit codes");
  help->add_option("COMMAND", helpTopic, "run, test, check or types");
  help->footer("Exit codes: 0 shown; 2 no such command.");

  if (argc <= 1) {
    std::cout << app.help();
    return kExitOk;
  }
  // A first word that names no command: say which one was likely meant.
  if (argv[1][0] != '-' && std::find(kCommands.begin(), kCommands.end(), argv[1]) == kCommands.end()) {
    const std::string near = nearestName(argv[1], kCommands);
    std::cerr << "exhibit: unknown command '" << argv[1] << "'" << (near.empty() ? "" : "; did you mean '" + near + "'?")
              << "\nRun 'exhibit help' for the commands.\n";
    return kExitUnusable;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int code = app.exit(e);
    return code == 0 ? kExitOk : kExitUnusable;
  }
  setPrintLearningEvents(events);
  if (*run) return runCommand(runScene, seconds, fps, strict);
  if (*test) return testCommand(testPaths, verbose, testStrict, watch, watchRuns, transcript);
  if (*check) return checkCommand(checkPath);
  if (*types) return typesCommand(typeName, markdown);
  if (*package) return packageCommand(packageOptions);
  if (*help) {
    if (helpTopic.empty() || helpTopic == "help") {
      app.clear();  // else the help shown is the selected subcommand's
      std::cout << app.help();
      return kExitOk;
    }
    for (CLI::App* sub : {run, test, check, types, package})
      if (sub->get_name() == helpTopic) {
        std::cout << sub->help();
        return kExitOk;
      }
    const std::string near = nearestName(helpTopic, kCommands);
    std::cerr << "exhibit help: unknown command '" << helpTopic << "'" << (near.empty() ? "" : "; did you mean '" + near + "'?")
              << "\n";
    return kExitUnusable;
  }
  std::cout << app.help();
  return kExitOk;
}

}  // namespace exhibit
