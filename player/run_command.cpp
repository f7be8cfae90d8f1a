/*
 * Loads a scene, steps it through a fixed number of equal frames and turns the outcome into an
 * exit code. The log is set up before loading and shared through the load options, so one set of
 * counts covers loading, the frames and the shutdown. A recording, when asked for, wraps the frame
 * loop and is written while the scene is still alive. The learning summary and the strict count
 * come last, after the scene has quit.
 */
#include <cmath>
#include <cstdio>
#include <iostream>

#include "engine/core/scene.h"
#include "engine/data/scene_loader.h"
#include "player/commands.h"
#include "player/run_recording.h"
#include "player/learning_events.h"
#include "player/scenario_runner.h"

namespace exhibit {

namespace {
void echoLine(const LogLine& line, void*) {
  std::printf("%s\n", logLineText(line).c_str());
  std::fflush(stdout);
}
}  // namespace

int runCommand(const std::string& scenePath, double seconds, double fps, bool strict) {
  // Kept to what a run can do: a whole number of frames of a positive length.
  constexpr double kMaxFrames = 1e9;
  // The finite checks matter because a NaN fails no range comparison. The cap on the product also
  // keeps the cast to long in range, even where long has 32 bits.
  if (!std::isfinite(seconds) || seconds < 0 || !std::isfinite(fps) || fps <= 0 || fps > 10000 ||
      std::round(seconds * fps) > kMaxFrames) {
    std::cerr << "exhibit run: --seconds " << seconds << " --fps " << fps
              << ": expected seconds of 0 or more and frames per second above 0 and at most 10000, "
                 "together at most 1e9 frames\n";
    return kExitUnusable;
  }
  LoadOptions options;
  options.log = std::make_shared<Log>();
  // Lines written while loading (creation and enable hooks) are printed too.
  options.log->setEcho(&echoLine, nullptr);
  // Printed as they come and not kept: a long run's memory stays flat.
  options.log->setKeep(false);
  options.learning = makeLearningRecord();
  LoadResult loaded = loadScene(scenePath, options);
  if (!loaded.ok()) {
    sortByPlace(loaded.errors);
    for (const LoadError& e : loaded.errors) std::cerr << e.text() << "\n";
    return kExitUnusable;
  }
  // Rounded, not cut: 0.1 seconds at 25 frames per second is 2.5 and runs 3 frames.
  const long frames = static_cast<long>(std::round(seconds * fps));
  const float dt = static_cast<float>(1.0 / fps);
  const std::string& record = runRecordFile();
  RunRecording recording;
  // Must come before the first frame, since the recording measures its changes from this state.
  if (!record.empty()) recording.begin(*loaded.scene);
  for (long i = 0; i < frames; ++i) {
    loaded.scene->frame(dt);
    if (!record.empty()) recording.frame(*loaded.scene, dt);
  }
  // Comes before quit(), because the closing expectation and hash are read from the live scene.
  if (std::string why; !record.empty() && !recording.write(*loaded.scene, record, scenePath, why)) {
    std::cerr << "exhibit run: " << record << ": " << why << "\n";
    return kExitUnusable;
  }
  loaded.scene->quit();
  loaded.scene.reset();
  printLearningSummary(*options.learning);
  if (strict) {
    const long warnings = options.log->count(LogLevel::Warning), errors = options.log->count(LogLevel::Error);
    if (warnings + errors > 0) {
      std::cerr << "exhibit run --strict: " << warnings << (warnings == 1 ? " warning" : " warnings") << " and " << errors
                << (errors == 1 ? " error" : " errors") << " were logged\n";
      return kExitFailed;
    }
  }
  return kExitOk;
}

}  // namespace exhibit
