#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/data/json_document.h"
#include "player/tools/path_access.h"
#include "engine/input/input.h"

namespace exhibit {

struct TypeInfo;
struct Track;

// The most frames a scenario's steps may take, each and all together (about
// 19 days at 60 frames a second).
constexpr long kMaxScenarioFrames = 100000000;

// A screen point as written: [x, y] in pixels, or "#id" (found each time the
// step runs, since objects move).
struct Target {
  std::string id;  // empty: `point`
  glm::vec2 point{0.0f};
};

// A log line as expected: equal to `text`, or starting with it; of any
// level, or only of `level` ({"warning": TEXT}).
struct TextMatch {
  std::string text;
  bool prefix = false;
  std::optional<LogLevel> level;
  bool matchesText(const std::string& line) const { return prefix ? line.rfind(text, 0) == 0 : line == text; }
  bool matches(const LogLine& line) const { return (!level || line.level == *level) && matchesText(line.text); }
  std::string describe(bool none = false) const;  // none: after "no"
};

struct SoundExpectation {
  std::string clip;
  std::optional<float> volume, pitch;
};

struct AuthoredTouch {
  int id = 0;
  TouchPhase phase = TouchPhase::Began;
  Target at;
};

enum class StepKind {
  Wait, Frames, Call, Message, Set, Tap, Click, Press, Release, Drag, Pinch, Touches, Axis, Wheel, Fire1,
  Language, Reload, Relaunch, Screen, Expect, ExpectLog, ExpectNoLog, ExpectLogCount, ExpectSounds, Track, ExpectState, ExpectEvent, ExpectNoEvent
};

struct Expectation {
  ValuePath path;
  Json value;  // as written (numbers, texts, {"approx": V, "tol": T})
};

// One step of a scenario, checked and resolved when the file is read.
struct Step {
  StepKind kind = StepKind::Wait;
  int number = 0;       // its index in "steps", as failures and pointers name it
  std::string pointer;  // JSON pointer of the step, for messages
  // wait, frames; axis
  long frames = 0;
  // call, message
  std::string id;
  const TypeInfo* type = nullptr;
  std::string op;
  Json arg;
  // set
  ValuePath path;
  Json value;
  // tap, click, press, release, drag, pinch
  Target target, to;
  int button = 0;
  std::string with = "touch";
  double seconds = 0;
  float from = 0, until = 0;  // pinch distances
  // touches
  std::vector<AuthoredTouch> touches;
  std::optional<std::vector<int>> buttons;
  std::optional<Target> pointerAt;
  // axis
  std::vector<std::pair<std::string, float>> axes;
  // wheel, fire1
  float wheel = 0;
  bool fire1 = false;
  // language
  std::string text;
  // screen
  glm::ivec2 screen{0};
  // expect
  std::vector<Expectation> expects;
  // expectLog, expectNoLog: each of `matches` (an array may list several);
  // expectLogCount: `match`
  std::vector<TextMatch> matches;
  TextMatch match;
  long count = 0;
  // expectSounds
  std::vector<SoundExpectation> sounds;
  // track (a recorded input feed); expectState: the hash in `text`
  std::shared_ptr<const Track> track;
  // expectEvent, expectNoEvent: the fields a learning event must have (comments dropped)
  Json event;
};

struct Scenario {
  JsonDocument document;
  std::string name;
  std::string sceneFile;  // resolved against the scenario's folder
  double fps = 60;
  Json settings = Json::object();
  // "allowLog": warnings and errors the engine may log without failing the scenario.
  bool allowWarnings = false, allowErrors = false;
  std::vector<Step> steps;
};

// Reads and checks a scenario file: every step kind, path and type name is
// resolved now, so a file that cannot be used is refused before it runs.
bool readScenario(const std::string& file, Scenario& out, std::vector<LoadError>& errors);
// The step kinds a scenario's steps are named by ("wait", "tap", ...).
std::vector<std::string> scenarioStepKinds();

}  // namespace exhibit
