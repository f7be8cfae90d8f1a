/*
 * Builds the command line with CLI11, parses argv into local variables and passes them to the
 * function of the chosen command, whose result is the exit code. Two checks come before the parse:
 * an empty command line prints the help, and a first word that is no command gets a suggestion.
 * Parse errors then end the run with kExitUnusable, except that help and version requests also
 * arrive as exceptions and end with kExitOk. A few options skip the locals and are written
 * straight into state shared with the commands, through runRecordFile() and replayOptions().
 */
#include <CLI/CLI.hpp>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "engine/core/registry.h"
#include "player/commands.h"
#include "player/run_recording.h"
#include "player/scenario_runner.h"
#include "player/learning_events.h"
#include "player/package_command.h"

#ifndef EXHIBIT_VERSION
// Used only when the build does not define it. A build that does must pass a quoted string,
// because it is appended to a std::string below.
#define EXHIBIT_VERSION "0.1.0"
#endif

namespace exhibit {

namespace {

// A number option with a message that says what was expected and what was
// given ("--fps: expected frames per second, a number above 0, found '0'"); the range
// of a whole run is checked by runCommand.
CLI::Validator numberOption(const std::string& expected, bool (*fits)(double)) {
  // The lambda copies `expected` and `fits`, since the validator is kept by the option and runs
  // long after this function has returned.
  return CLI::Validator(
      [expected, fits](std::string& text) -> std::string {
        const char* start = text.c_str();
        char* end = nullptr;
        const double v = std::strtod(start, &end);
        // strtod stops at the first character it cannot use, so "5s" leaves `end` before the end
        // of the text and is refused. Empty text needs its own test, because there `end` equals
        // both the start and the end. "nan" parses but fails both range tests used below; "inf"
        // passes them.
        if (text.empty() || end != start + text.size() || !fits(v)) return "expected " + expected + ", found '" + text + "'";
        // An empty string is how a CLI11 validator says the value is accepted.
        return {};
      },
      "NUMBER");
}

// The names accepted as a first word, and the candidates for suggestions. A subcommand added in
// exhibitMain must be listed here too, or its name is refused before the parser sees it.
const std::vector<std::string> kCommands = {"run", "test", "check", "new", "types", "schema", "package", "help"};

// The options a command line gave that `command` does not have, each with the
// nearest one it has ("--stict" -> "--strict"), as "error: ..." lines.
std::string unknownOptions(const CLI::App& command, int argc, char** argv) {
  // CLI11 stores the names without dashes; they are put back so that they compare directly with
  // the words of argv.
  std::vector<std::string> known;
  for (const CLI::Option* o : command.get_options()) {
    for (const std::string& n : o->get_lnames()) known.push_back("--" + n);
    for (const std::string& n : o->get_snames()) known.push_back("-" + n);
  }
  std::string out;
  // Starts at 2 because argv[0] is the program and argv[1] the command.
  for (int i = 2; i < argc; ++i) {
    std::string word = argv[i];
    // What follows a bare "--" is positional, even when it starts with a dash.
    if (word == "--") break;
    if (word.size() < 2 || word[0] != '-') continue;
    // Cuts a value that was joined on, so "--fps=30" is looked up as "--fps".
    word = word.substr(0, word.find('='));
    if (std::find(known.begin(), known.end(), word) != known.end()) continue;
    // A shortened name ("--secs") means the option it begins; else the nearest.
    std::string near;
    // The first match in the order of registration wins: for `test`, "--w" gives "--watch" and not
    // "--watch-runs". This search can still suggest --help, for "--he"; only the nearest-name
    // search below leaves it out.
    for (const std::string& k : known)
      if (word.size() > 2 && k.starts_with(word) && near.empty()) near = k;
    if (near.empty()) {
      std::vector<std::string> candidates;  // --help is never what a misspelt option meant
      for (const std::string& k : known)
        if (k != "--help" && k != "-h") candidates.push_back(k);
      near = nearestName(word, candidates);
    }
    out += "error: unknown option '" + word + "'" + (near.empty() ? std::string() : "; did you mean '" + near + "'?") + "\n";
  }
  // Empty when every dashed word is known, which tells exhibitMain to fall back on the parser's
  // own message.
  return out;
}

}  // namespace

// The variables bound to options live in this function because CLI11 keeps references to them and
// writes them during the parse, and the commands read them afterwards. `help COMMAND` calls this
// function a second time with a made-up argv.
int exhibitMain(int argc, char** argv) {
  CLI::App app{"Runs, tests and checks Exhibit learning modules headless.", "exhibit"};
  // At most one command for each run. None is accepted as well and ends in the general help at the
  // bottom.
  app.require_subcommand(0, 1);
  app.set_version_flag("-V,--version", std::string("exhibit ") + EXHIBIT_VERSION);
  app.footer(
      "Examples:\n"
      "  exhibit run samples/starter --seconds 2\n"
      "  exhibit test tests/scenarios\n"
      "  exhibit test --watch samples/starter\n"
      "  exhibit check samples/starter\n"
      "  exhibit new my-module\n"
      "  exhibit test --filter quiz --quiet samples\n"
      "  exhibit types engine.AudioSource\n"
      "Run 'exhibit help COMMAND' for a command's options and exit codes.");

  std::string runScene;
  // These values stand when the options are not given. The option texts repeat them as "default 5"
  // and "default 60", so change both together.
  double seconds = 5.0, fps = 60.0;
  bool strict = false;
  CLI::App* run = app.add_subcommand("run", "Load a scene and run it headless, printing the engine log");
  run->add_option("SCENE", runScene, "a scene file, or a module folder holding scene.json")->required();
  run->add_option("--seconds", seconds, "how long to run (default 5)")
      ->check(numberOption("seconds, a number of 0 or more", [](double v) { return v >= 0; }));
  // Unlike --seconds, where 0 is accepted, a rate of 0 is refused here.
  run->add_option("--fps", fps, "frames per second (default 60)")
      ->check(numberOption("frames per second, a number above 0", [](double v) { return v > 0; }));
  run->add_flag("--strict", strict, "exit 1 when the engine logged a warning or an error");
  // The parser writes the file name into the object that runRecordFile() refers to; runCommand
  // does not get it as an argument.
  run->add_option("--record", runRecordFile(),
                  "write the run as a recorded session: a scenario file that `exhibit test` replays");
  // One variable serves the --events flag of both `run` and `test`, which works because a command
  // line selects only one of them.
  bool events = false;
  run->add_flag("--events", events, "print the learning events (answers, scores, views, completion) as they happen");
  run->footer(
      "Log lines: [frame N  t=T.TTTs] TEXT, with 'warning: ' or 'error: ' before the text of those levels.\n"
      "Exit codes: 0 the scene ran; 1 with --strict, warnings or errors were logged; 2 the scene could not be "
      "loaded or the command line is wrong.");

  std::vector<std::string> testPaths;
  TestOptions testOptions;
  CLI::App* test = app.add_subcommand("test", "Run scenario files (a folder: every *.scenario.json below it)");
  test->add_option("PATH", testPaths, "scenario files or folders")->required();
  test->add_flag("-v,--verbose", testOptions.verbose, "print the engine log and a marker for each step while scenarios run");
  test->add_flag("--transcript", testOptions.transcript,
                 "a readable transcript: what -v prints and, after each step, the objects it showed or hid");
  test->add_flag("--strict", testOptions.strict,
                 "fail a scenario when the engine logs a warning or an error that it neither expects nor allows "
                 "(without it, they are reported on standard error)");
  test->add_flag("--watch", testOptions.watch, "run again whenever a file of the scenarios' modules changes (Ctrl-C ends it)");
  // --state and --until go into replayOptions() and not into `testOptions`, so they are not part
  // of what testCommand is passed.
  test->add_flag("--state", replayOptions().printState,
                 "print each scenario's state hash at its end (as a recording's expectState writes it)");
  test->add_option("--until", replayOptions().until,
                   "stop each scenario when its scene reaches frame FRAME and print the scene's state there")
      ->check(CLI::NonNegativeNumber);
  test->add_option("--filter", testOptions.filter, "run only the scenarios whose name or file contains TEXT")
      ->type_name("TEXT");
  test->add_flag("-q,--quiet", testOptions.report.quiet, "print only the scenarios that failed, and the last line");
  test->add_flag("--json", testOptions.report.json,
                 "print the results as one JSON object (name, file, result, failures, errors of each scenario)");
  test->add_flag("--events", events, "print the learning events of each scenario as they happen");
  // For tests of the watch mode: end after this many runs.
  test->add_option("--watch-runs", testOptions.watchRuns)->group("")->check(CLI::PositiveNumber);
  test->footer(
      "Exit codes: 0 every scenario passed; 1 some failed; 2 a scenario or scene file could not be used "
      "(or a PATH names nothing), or the command line is wrong.");

  std::vector<std::string> checkPaths;
  ReportOptions checkReport;
  CLI::App* check = app.add_subcommand(
      "check", "Check scenes and scenarios without running them: every state action's check, state machines "
               "that can send events to each other without end, the language files");
  check->add_option("PATH", checkPaths,
                    "scene files, scenario files (*.scenario.json), or module folders (a scene.json and the "
                    "scenarios below it)")
      ->required();
  check->add_flag("-q,--quiet", checkReport.quiet, "print only the errors: no warnings and no summary line");
  check->add_flag("--json", checkReport.json,
                  "print the result as one JSON object (ok, and each problem's file, line, column, severity, message)");
  check->footer(
      "Prints each problem as FILE:LINE:COLUMN: message (warnings as FILE:LINE:COLUMN: warning: message), and\n"
      "one summary line when there are no errors.\n"
      "Exit codes: 0 no problems; 2 problems were found, or the command line is wrong.");

  std::string newFolder, newTemplate = kDefaultTemplate;
  bool newList = false;
  CLI::App* make = app.add_subcommand("new", "Write a small complete module that works at once into a new folder");
  // Not marked required, so that `exhibit new --list` parses; newCommand then gets an empty folder
  // name.
  make->add_option("FOLDER", newFolder, "the folder to make (new, or empty)");
  make->add_option("--template", newTemplate, "which template (default: bilingual)")->type_name("NAME");
  make->add_flag("--list", newList, "list the templates");
  make->footer(
      "The bilingual template: a model of three parts a finger turns, labels with descriptions, English and\n"
      "Arabic with a language button, a three-question quiz, narrated steps and three passing scenarios.\n"
      "Exit codes: 0 written; 2 the folder is not empty, no template has that NAME, or the command line is wrong.");

  std::string typeName;
  bool markdown = false;
  CLI::App* types = app.add_subcommand("types", "List the registered component, clip, track, action and record types");
  types->add_option("NAME", typeName, "show only this type, such as engine.AudioSource");
  types->add_flag("--markdown", markdown, "print the catalogue as markdown (docs/components.md is made this way)");
  types->footer("Exit codes: 0 listed; 2 no type has that NAME, or the command line is wrong.");

  CLI::App* schema = app.add_subcommand("schema", "Print a JSON Schema of scene, scenario and language files, for editors");
  schema->footer(
      "exhibit schema > exhibit.schema.json, then name it in a file with \"$schema\": \"exhibit.schema.json\".\n"
      "Exit codes: 0 printed.");
  // Declared here rather than inside addPackageCommand because packageCommand reads it after the
  // parse.
  PackageOptions packageOptions;
  CLI::App* package = addPackageCommand(app, packageOptions);

  std::string helpTopic;
  CLI::App* help = app.add_subcommand("help", "Show the usage, or one command's options and exit codes");
  help->add_option("COMMAND", helpTopic, "run, test, check, new or types");
  help->footer("Exit codes: 0 shown; 2 no such command.");

  // Also guards the reads of argv[1] that follow.
  if (argc <= 1) {
    std::cout << app.help();
    return kExitOk;
  }
  // A first word that names no command: say which one was likely meant.
  if (argv[1][0] != '-' && std::find(kCommands.begin(), kCommands.end(), argv[1]) == kCommands.end()) {
    const std::string near = nearestName(argv[1], kCommands);
    std::cerr << "error: unknown command '" << argv[1] << "'" << (near.empty() ? "" : "; did you mean '" + near + "'?")
              << "\nRun 'exhibit help' for the commands.\n";
    return kExitUnusable;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and version requests are thrown as errors with exit code 0, and app.exit prints their
    // text.
    if (e.get_exit_code() == 0) return app.exit(e) == 0 ? kExitOk : kExitUnusable;  // --help, --version
    // Stays null when the first word was an option, as in `exhibit --bad`; the hint then names
    // plain `exhibit help`.
    CLI::App* command = nullptr;
    for (CLI::App* sub : {run, test, check, make, types, schema, package, help})
      if (argv[1] == sub->get_name()) command = sub;
    // Only leftover words get the message with suggestions; a missing argument or a refused value
    // keeps the parser's text. So does a leftover without a dash, as in `exhibit schema extra`,
    // because unknownOptions then returns nothing.
    const std::string unknown = command && dynamic_cast<const CLI::ExtrasError*>(&e) ? unknownOptions(*command, argc, argv) : "";
    std::cerr << (unknown.empty() ? "error: " + std::string(e.what()) + "\n" : unknown) << "Run 'exhibit help"
              << (command ? " " + command->get_name() : std::string()) << "' for the options.\n";
    return kExitUnusable;
  }
  // Has to follow the parse, which sets `events`, and precede the commands, which run the scenes.
  setPrintLearningEvents(events);
  // An App converts to true when its name was on the parsed command line.
  if (*run) return runCommand(runScene, seconds, fps, strict);
  if (*test) return testCommand(testPaths, testOptions);
  if (*check) return checkCommand(checkPaths, checkReport);
  if (*make) return newCommand(newFolder, newTemplate, newList);
  if (*types) return typesCommand(typeName, markdown);
  if (*schema) return schemaCommand();
  if (*package) return packageCommand(packageOptions);
  if (*help) {
    // "help" is not in the loop below, so `exhibit help help` is answered here like a plain
    // `exhibit help`.
    if (helpTopic.empty() || helpTopic == "help") {
      app.clear();  // else the help shown is the selected subcommand's
      std::cout << app.help();
      return kExitOk;
    }
    // Exactly what `exhibit COMMAND --help` prints.
    for (CLI::App* sub : {run, test, check, make, types, schema, package})
      if (sub->get_name() == helpTopic) {
        // argv needs writable characters, hence the named strings instead of literals. The inner
        // call builds a fresh parser, meets --help and returns from its ParseError branch, so no
        // command is run.
        std::string self = argv[0], name = helpTopic, flag = "--help";
        char* words[] = {self.data(), name.data(), flag.data(), nullptr};
        return exhibitMain(3, words);
      }
    const std::string near = nearestName(helpTopic, kCommands);
    std::cerr << "error: unknown command '" << helpTopic << "'" << (near.empty() ? "" : "; did you mean '" + near + "'?")
              << "\n";
    return kExitUnusable;
  }
  // Reached when the parse succeeded without selecting a command.
  std::cout << app.help();
  return kExitOk;
}

}  // namespace exhibit
