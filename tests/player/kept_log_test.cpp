// A scenario keeps only the log lines a later step can read, so a module
// that logs every frame runs for any number of frames in flat memory, while
// log expectations, the lines shown around a failed one and the report of
// unexpected warnings read the same as when every line was kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/core/type_builder.h"
#include "player/kept_log.h"
#include "player/scenario_runner.h"

namespace exhibit {
namespace {

// Logs "tick N" every frame, and a warning "slow N" every `warnEvery` frames.
class FrameLogger : public Component {
 public:
  int warnEvery = 0;
  void update() override {
    const long n = scene().time().frameCount;
    scene().log().info("tick " + std::to_string(n));
    if (warnEvery > 0 && n % warnEvery == 0) scene().log().warning("slow " + std::to_string(n));
  }
  static void describe(TypeBuilder<FrameLogger>& t) {
    t.name("test.FrameLogger").base<Component>().field<&FrameLogger::warnEvery>("warnEvery");
  }
};

struct KeptLogRun : testing::Test {
  std::filesystem::path dir;
  void SetUp() override {
    if (!TypeOf<FrameLogger>::info) Registry::global().add<FrameLogger>();
    dir = std::filesystem::temp_directory_path() / "kept_log_test";
    std::filesystem::create_directories(dir);
  }
  void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
  ScenarioOutcome run(const std::string& steps, int warnEvery = 0, bool strict = true) {
    write("scene.json", R"({"format": "exhibit-scene/1", "objects": [{"name": "Logger", "components": [
                             {"type": "test.FrameLogger", "warnEvery": )" +
                            std::to_string(warnEvery) + "}]}]}");
    write("run.scenario.json", R"({"name": "logs", "scene": "scene.json", "steps": )" + steps + "}");
    Scenario scenario;
    std::vector<LoadError> errors;
    EXPECT_TRUE(readScenario((dir / "run.scenario.json").string(), scenario, errors));
    for (const LoadError& e : errors) ADD_FAILURE() << e.text();
    return runScenario(scenario, false, strict);
  }
  static std::string all(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
  }
};

TEST_F(KeptLogRun, ExpectationsEveryHundredFramesKeepAboutAHundredLines) {
  std::string steps = "[";
  for (int i = 0; i < 200; ++i)
    steps += std::string(i ? "," : "") +
             R"({"frames": 100}, {"expectLogCount": {"text": {"startsWith": "tick"}, "count": 100}})";
  steps += R"(, {"frames": 1}, {"expectLog": "tick 20001"}])";
  const ScenarioOutcome out = run(steps);  // 20,000 frames
  EXPECT_TRUE(out.failures.empty()) << all(out.failures);
  EXPECT_GE(out.peakLogLines, 100u);
  EXPECT_LE(out.peakLogLines, 104u) << "the window and the two lines before it";
}

TEST_F(KeptLogRun, WithoutALaterExpectationNothingIsKept) {
  const ScenarioOutcome out = run(R"([{"frames": 5}, {"expectLog": "tick 5"}, {"frames": 20000}])");
  EXPECT_TRUE(out.failures.empty()) << all(out.failures);
  EXPECT_LE(out.peakLogLines, 5u);
}

TEST_F(KeptLogRun, AFailedExpectationStillShowsTheLinesAroundItsWindow) {
  const ScenarioOutcome out = run(R"([{"frames": 10}, {"expectLog": "tick 3"}, {"frames": 10},
                                     {"expectLog": "tick 99"}, {"frames": 5000}, {"expectLog": "tick 5020"}])");
  ASSERT_EQ(out.failures.size(), 1u) << all(out.failures);
  EXPECT_EQ(out.failures[0],
            "step 3: expectLog: expected \"tick 99\", none was written since step 1 at frame 10\n"
            "    before: [frame 9  t=0.150s] tick 9\n"
            "    before: [frame 10  t=0.167s] tick 10\n"
            "    in it:  [frame 11  t=0.183s] tick 11\n"
            "    in it:  [frame 12  t=0.200s] tick 12\n"
            "    in it:  [frame 13  t=0.217s] tick 13\n"
            "    in it:  [frame 14  t=0.233s] tick 14\n"
            "    in it:  [frame 19  t=0.317s] tick 19\n"
            "    later:  [frame 21  t=0.350s] tick 21\n"
            "    later:  [frame 22  t=0.367s] tick 22");
  EXPECT_LE(out.peakLogLines, 5003u);
  // With no expectation after it, the two lines after the window are all
  // that is kept of what follows.
  const ScenarioOutcome last = run(R"([{"frames": 10}, {"expectLog": "tick 99"}, {"frames": 5000}])");
  ASSERT_EQ(last.failures.size(), 1u) << all(last.failures);
  const std::string& text = last.failures[0];
  EXPECT_NE(text.find("    later:  [frame 11  t=0.183s] tick 11\n    later:  [frame 12  t=0.200s] tick 12"), std::string::npos)
      << text;
  EXPECT_EQ(text.find("tick 13"), std::string::npos) << text;
  EXPECT_LE(last.peakLogLines, 12u);
}

TEST_F(KeptLogRun, UnexpectedWarningsAreReportedWithTheirStepsAndThenDropped) {
  // No log expectation at all: each warning is settled at the end of its
  // step, so only the warnings of one step are kept at a time.
  const ScenarioOutcome out = run(R"([{"frames": 3000}, {"frames": 3000}])", 1000);
  ASSERT_EQ(out.failures.size(), 6u) << all(out.failures);
  EXPECT_EQ(out.failures[0].rfind("step 0: a warning was logged at frame 1000: \"slow 1000\"; if it is meant", 0), 0u)
      << out.failures[0];
  EXPECT_EQ(out.failures[5].rfind("step 1: a warning was logged at frame 6000: \"slow 6000\"; if it is meant", 0), 0u)
      << out.failures[5];
  EXPECT_LE(out.peakLogLines, 3u);
  // A warning an expectation names is expected, not reported.
  const ScenarioOutcome named = run(R"([{"frames": 1000}, {"expectLog": {"warning": "slow 1000"}}, {"frames": 10}])", 1000);
  EXPECT_TRUE(named.failures.empty()) << all(named.failures);
}

// A late expectation looks back at most KeptLog::kMaxWindowLines info lines:
// a long window costs that many lines, not one per frame, and an
// expectation that misses a line past the bound says so.
TEST_F(KeptLogRun, ALongWindowKeepsOnlyItsNewestLines) {
  const long frames = static_cast<long>(KeptLog::kMaxWindowLines) + 50000;
  const std::string last = "tick " + std::to_string(frames);
  const ScenarioOutcome ok = run(R"([{"frames": )" + std::to_string(frames) + R"(}, {"expectLog": ")" + last + R"("}])");
  EXPECT_TRUE(ok.failures.empty()) << all(ok.failures);
  EXPECT_LE(ok.peakLogLines, KeptLog::kMaxWindowLines + 2);
  const ScenarioOutcome lost = run(R"([{"frames": )" + std::to_string(frames) + R"(}, {"expectLog": "tick 1"}])");
  ASSERT_EQ(lost.failures.size(), 1u) << all(lost.failures);
  EXPECT_NE(lost.failures[0].find("since the scenario began (of which only the last 100000 info lines are kept)"),
            std::string::npos) << lost.failures[0];
}

// The limits on frames are said, for one step and for all of them.
TEST_F(KeptLogRun, TheFrameLimitsAreNamed) {
  const struct {
    std::string steps;
    std::string error;
  } cases[] = {
      {R"([{"frames": 1000000000}])", "expected a whole number, at most 100000000 (the limit of a scenario)"},
      {R"([{"frames": -1}])", "expected a whole number, 0 or more"},
      {R"([{"wait": 1e7}])", "too long: at most"},
      {R"([{"frames": 60000000}, {"tap": [1, 1]}, {"frames": 60000000}, {"frames": 1}])",
       "the steps up to this one take more than 100000000 frames in all"},
  };
  for (const auto& c : cases) {
    write("scene.json", R"({"objects": []})");
    write("limits.scenario.json", R"({"scene": "scene.json", "steps": )" + c.steps + "}");
    Scenario scenario;
    std::vector<LoadError> errors;
    readScenario((dir / "limits.scenario.json").string(), scenario, errors);
    ASSERT_EQ(errors.size(), 1u) << c.steps;
    EXPECT_NE(errors[0].text().find(c.error), std::string::npos) << errors[0].text();
  }
}

}  // namespace
}  // namespace exhibit
