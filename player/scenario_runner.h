#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "player/scenario.h"

namespace exhibit {

struct ScenarioOutcome {
  bool usable = true;                 // false: the scene could not be loaded
  std::vector<std::string> failures;  // "step 4: #right.active: expected true, got false"
  std::vector<LoadError> errors;      // why it was not usable
  // Warnings and errors the scenario neither expected nor allowed. They are
  // failures under --strict; otherwise they are reported beside the result.
  std::vector<std::string> unexpectedLog;
  // What looks like a slip but is run as written (a point off the screen),
  // reported beside the result like unexpectedLog, never a failure.
  std::vector<std::string> notes;
  // sceneStateHash of the scene after the last step (0 if it never loaded).
  uint64_t stateHash = 0;
  // With --until: the frame it stopped at and the scene's state there.
  long stoppedAt = -1;
  std::string stoppedState;
  // The most engine log lines the run kept at one time: those a later step
  // could still read, and warnings and errors not yet settled.
  size_t peakLogLines = 0;
};

// Loads the scenario's scene (with its settings overrides) and runs its
// steps in order, collecting every failed expectation. `strict`: a warning or
// error the scenario neither expects nor allows is a failure.
// `transcript` adds -v's output and, after each step, the objects it showed or hid.
ScenarioOutcome runScenario(const Scenario& scenario, bool verbose, bool strict = false, bool transcript = false);

// What `exhibit test --state` and `--until FRAME` ask of every scenario the
// command runs: print the state hash at the end; stop the scenario once its
// scene reaches frame `until` (-1: never) and print the whole state there.
struct ReplayOptions {
  bool printState = false;
  long until = -1;
};
ReplayOptions& replayOptions();

// "[frame N  t=T.TTTs] TEXT", with "warning: " or "error: " before the text
// of lines of those levels.
std::string logLineText(const LogLine& line);

}  // namespace exhibit
