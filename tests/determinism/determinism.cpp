// A scenario's run depends on nothing but its files: run again in the same
// process, first or after other scenarios (other scenes, languages, static
// fields and object-table slots used before it), it prints the same bytes and
// ends in the same scene state.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "behaviour/behaviour_types.h"
#include "player/scenario.h"
#include "player/scenario_runner.h"
#include "player/tools/scene_state.h"
#include "player/static_fields.h"

namespace exhibit {
namespace {

// Scenarios across the engine and the behaviour layer: input and gestures,
// orbiting, timelines, state machines, localization, the learning
// exercises, media, and the lesson's own tour.
const char* const kScenarios[] = {
    "samples/starter/starter.scenario.json",
    "samples/starter/turn.scenario.json",
    "samples/plant-cell/tour.scenario.json",
    "samples/plant-cell/scenarios/assembly.scenario.json",
    "tests/scenarios/gesture/finger_count.scenario.json",
    "tests/scenarios/fsm/between_machines.scenario.json",
    "tests/scenarios/fsm_drag_and_drop/screen_drag.scenario.json",
    "tests/scenarios/timeline/playback.scenario.json",
    "tests/scenarios/timeline_ext_fsm/broadcast.scenario.json",
    "tests/scenarios/localization_bilingual/text_toggle.scenario.json",
    "tests/scenarios/learning_assemble/correct_drop.scenario.json",
    "tests/scenarios/media/speaker.scenario.json",
    "tests/scenarios/ui/button.scenario.json",
};

struct Result {
  std::string output;  // what `exhibit test -v` prints for it, and its failures
  uint64_t state = 0;
};

class Determinism : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    registerAllTypes();
    statics().take();
  }
  static StaticSnapshot& statics() {
    static StaticSnapshot s;
    return s;
  }

  // Runs one scenario as `exhibit test -v` does, statics reset first.
  static Result run(const std::string& relative) {
    const std::string file = std::string(EXHIBIT_SOURCE_DIR) + "/" + relative;
    Scenario scenario;
    std::vector<LoadError> errors;
    if (!readScenario(file, scenario, errors)) {
      ADD_FAILURE() << relative << ": " << (errors.empty() ? "unreadable" : errors.front().text());
      return {};
    }
    EXPECT_TRUE(statics().restore().empty());
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    ScenarioOutcome outcome = runScenario(scenario, true, true);
    std::fflush(stdout);
    Result r;
    r.output = testing::internal::GetCapturedStdout();
    for (const std::string& f : outcome.failures) r.output += "FAIL " + f + "\n";
    for (const LoadError& e : outcome.errors) r.output += "UNUSABLE " + e.text() + "\n";
    for (const std::string& n : outcome.notes) r.output += "NOTE " + n + "\n";
    r.state = outcome.stateHash;
    EXPECT_TRUE(outcome.usable && outcome.failures.empty()) << relative << " does not pass:\n" << r.output;
    return r;
  }
};

// The first line where two outputs part, for a readable failure.
std::string firstDifference(const std::string& a, const std::string& b) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  const size_t start = a.rfind('\n', i == 0 ? 0 : i - 1);
  const size_t from = start == std::string::npos ? 0 : start + 1;
  auto line = [from](const std::string& s) { return s.substr(from, s.find('\n', from) - from); };
  return "first run:  " + line(a) + "\nsecond run: " + line(b);
}

TEST_F(Determinism, TheSameScenarioTwiceGivesTheSameOutputAndState) {
  for (const char* scenario : kScenarios) {
    SCOPED_TRACE(scenario);
    const Result first = run(scenario);
    const Result second = run(scenario);
    EXPECT_FALSE(first.output.empty());
    EXPECT_NE(first.state, 0u);
    EXPECT_EQ(first.output, second.output) << firstDifference(first.output, second.output);
    EXPECT_EQ(first.state, second.state);
  }
}

TEST_F(Determinism, ARunAfterOtherScenariosGivesTheSameOutputAndState) {
  // Each scenario on its own (after only a run of itself, so what a first run
  // in a process sets up once is not what differs), then all of them in
  // reverse order: each one now runs after every other.
  std::vector<Result> alone;
  for (const char* scenario : kScenarios) alone.push_back(run(scenario));
  for (size_t i = std::size(kScenarios); i-- > 0;) {
    SCOPED_TRACE(kScenarios[i]);
    const Result after = run(kScenarios[i]);
    EXPECT_EQ(alone[i].output, after.output) << firstDifference(alone[i].output, after.output);
    EXPECT_EQ(alone[i].state, after.state);
  }
}

// The state text is what the hash covers: it changes with the scene.
TEST_F(Determinism, TheStateHashFollowsTheSceneState) {
  const Result plain = run("samples/starter/starter.scenario.json");
  const Result turned = run("samples/starter/turn.scenario.json");
  EXPECT_NE(plain.state, turned.state);
}

}  // namespace
}  // namespace exhibit
