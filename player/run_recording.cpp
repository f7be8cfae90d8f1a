/*
 * Collects a run frame by frame and writes it as scenario text that can be replayed and checked.
 * begin() takes the baseline once, frame() follows each step of the scene, and write() compares
 * the scene as it then stands with that baseline. Equal frames are folded into counts, so a long
 * run stays a short file.
 */
#include "player/run_recording.h"

#include <charconv>
#include <filesystem>
#include <fstream>

#include "engine/core/scene.h"
#include "player/input_track.h"
#include "player/tools/scene_state.h"
#include "player/tools/state_fields.h"

namespace exhibit {

namespace fs = std::filesystem;

std::string& runRecordFile() {
  static std::string file;
  return file;
}

void RunRecording::begin(Scene& scene) {
  start_ = readableState(scene);
  previous_ = start_;
  random_ = Json::array();
  for (uint32_t v : scene.random().state()) random_.push_back(v);
  startHash_ = stateHashText(sceneStateHash(scene));
}

void RunRecording::frame(Scene& scene, float dt) {
  char number[32];
  auto end = std::to_chars(number, number + sizeof number, dt).ptr;  // the shortest text that reads back as dt
  std::string text(number, end);
  // With the default of 120, frames 120, 240 and so on carry the state hash and the fields changed
  // since the previous check.
  if (checkEvery_ > 0 && ++framesRun_ % checkEvery_ == 0) {
    Json now = readableState(scene);
    frames_.push_back({text, 1, Json::array({stateHashText(sceneStateHash(scene)), changedFields(previous_, now)}).dump()});
    previous_ = std::move(now);
    return;
  }
  // An entry with a check is not extended, so counting restarts after it: 119 equal frames become
  // one entry, then frame 120 stands alone.
  if (!frames_.empty() && frames_.back().check.empty() && frames_.back().dt == text) ++frames_.back().count;
  else frames_.push_back({text, 1, ""});
}

bool RunRecording::write(Scene& scene, const std::string& file, const std::string& scenePath, std::string& why) const {
  fs::path sceneFile = fs::is_directory(scenePath) ? fs::path(scenePath) / "scene.json" : fs::path(scenePath);
  std::error_code ec;
  fs::path folder = fs::absolute(file, ec).parent_path();
  // Relative to the recording's own folder, with the scene's path as given when no relative one
  // exists.
  std::string relative = fs::relative(fs::absolute(sceneFile, ec), folder, ec).generic_string();
  if (ec || relative.empty()) relative = sceneFile.generic_string();
  Json head = {{"name", "recorded run of " + sceneFile.generic_string()}, {"scene", relative}};
  std::string text = head.dump(2);
  text.erase(text.size() - 2);  // the closing "\n}"
  text += ",\n  \"steps\": [\n  {\"track\": {\"random\":" + random_.dump() + ",\"start\":" + Json(startHash_).dump() +
          ",\"frames\":[\n    ";
  for (size_t i = 0; i < frames_.size(); ++i) {
    const Entry& e = frames_[i];
    // Three forms: [DT,{"check":...}], [DT,COUNT] for a repeat, and [DT] for a single frame.
    text += (i ? ",\n    [" : "[") + e.dt +
            (!e.check.empty() ? ",{\"check\":" + e.check + "}]" : e.count > 1 ? "," + std::to_string(e.count) + "]" : "]");
  }
  text += "\n  ]}},\n  {\"expect\": " + changedFields(start_, readableState(scene)).dump() + "},\n  {\"expectState\": " +
          Json(stateHashText(sceneStateHash(scene))).dump() + "}\n  ]\n}\n";
  std::ofstream out(file, std::ios::binary);
  out << text;
  // Closed before the test, so that a failure to flush the last bytes is seen too.
  out.close();
  if (!out) {
    why = "cannot write the file";
    return false;
  }
  return true;
}

}  // namespace exhibit
