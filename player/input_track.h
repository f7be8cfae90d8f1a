#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/json.h"
#include "engine/input/input.h"

namespace exhibit {

class GameObject;
class Scene;

// A recorded input feed, frame by frame, as the web player handed it to the
// engine (see docs/scenarios.md, "The track step", and docs/recording.md).
struct TrackAction {
  enum class Kind { Activate, Slide, Reload, Screen, ResetView } kind = Kind::Activate;
  std::string object;  // "#id" or "/i/j/k" (objectReference)
  float value = 0.0f;
  glm::ivec2 screen{0};
  std::array<uint32_t, 4> random{};
  std::string pointer;  // JSON pointer, for messages
};

struct TrackFrame {
  float dt = 0.0f;
  long count = 1;  // [DT, COUNT]: so many still frames of dt
  std::vector<TrackAction> actions;  // between the previous frame and this one
  std::vector<Touch> touches;        // this frame's whole list
  // The pointer and axes calls, when their arguments changed.
  bool pointerChanged = false;
  glm::vec2 pointer{0.0f};
  int buttons = 0;
  bool given = false, placed = false;
  bool axesChanged = false;
  float horizontal = 0.0f, vertical = 0.0f, wheel = 0.0f;
  bool fire1 = false;
  // The recording's state after this frame: its hash and the fields that
  // changed since the previous check (or the track's start).
  // A check of the hash alone ([HASH]) has no fields.
  bool checked = false;
  bool hashOnly = false;
  std::string hash;
  Json changes;
};

struct Track {
  std::optional<std::array<uint32_t, 4>> random;  // the generator when the track begins
  std::string startHash;                          // the state then, when recorded
  std::vector<TrackFrame> frames;
  long totalFrames = 0;  // the frames' counts added up
};

// Reads a "track" step's value; each problem is (JSON pointer, message).
bool readTrack(const Json& value, const std::string& at, Track& out,
               std::vector<std::pair<std::string, std::string>>& problems);

// What a track needs from the scenario it runs in.
class TrackHost {
 public:
  virtual ~TrackHost() = default;
  virtual Scene& scene() = 0;
  // Loads the scene again (the player's "reset view"); false when it no longer loads.
  virtual bool reload() = 0;
  virtual void fail(const std::string& text) = 0;
  // The screen is `size` pixels from now on, across reloads too.
  virtual void resize(glm::ivec2 size) = 0;
  // After each frame: true to end the track here (exhibit test --until).
  virtual bool stop() { return false; }
};

// Plays the track's frames; the first state that differs from the recorded
// one is reported (which frame, which fields), once.
void playTrack(TrackHost& host, const Track& track);

// The state hash as the recording and `exhibit test --state` write it.
std::string stateHashText(uint64_t hash);

// A UI button's click, else a tap on the object's event handlers, as the web
// player's DOM controls do; a slider's new value. False when nothing was reached.
bool activateObject(GameObject& object);
bool slideObject(GameObject& object, float value);

}  // namespace exhibit
