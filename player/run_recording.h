#pragma once
#include <string>
#include <vector>

#include "engine/core/json.h"

namespace exhibit {

class Scene;

// `exhibit run --record FILE`: the run written as the web player writes a
// recorded session, a scenario with one track step (no input, the run's
// frame time), then an expectation of every field that differs from the
// start and the state hash (docs/recording.md).
class RunRecording {
 public:
  explicit RunRecording(long checkEvery = 120) : checkEvery_(checkEvery) {}
  void begin(Scene& scene);
  void frame(Scene& scene, float dt);
  // Writes the scenario; false with a reason when the file cannot be written.
  bool write(Scene& scene, const std::string& file, const std::string& scenePath, std::string& why) const;

 private:
  long checkEvery_;
  Json start_, previous_, random_;
  std::string startHash_;
  // A frame's dt as text, how many still frames of it in a row ([DT, COUNT]),
  // or the check after it.
  struct Entry {
    std::string dt;
    long count = 1;
    std::string check;
  };
  std::vector<Entry> frames_;
  long framesRun_ = 0;
};

// The file `exhibit run --record` writes to ("" when not recording).
std::string& runRecordFile();

}  // namespace exhibit
