#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "player/scenario.h"

namespace exhibit {

class Scene;

// Feeds the scenario's input to the Input service frame by frame. It keeps
// the device state between steps: touches still down stay listed (as
// stationary), buttons stay held through steps that do not set them (a
// `touches` step always does), and the pointer stays where the last input
// step left it.
class InputDriver {
 public:
  explicit InputDriver(double fps) : dt_(static_cast<float>(1.0 / fps)) {}
  void reset();

  // Runs the frames of one step. Returns false with a reason when the step
  // cannot be done (a "#id" target that is gone, or that no camera shows).
  bool run(Scene& scene, const Step& step, std::string& why);
  // Frames with no new input.
  void idle(Scene& scene, long frames);
  // What the last steps did that looks like a slip but was done as written
  // (an "#id" target whose screen point is off the screen).
  std::vector<std::string> takeNotes() {
    std::vector<std::string> out;
    out.swap(notes_);
    return out;
  }

 private:
  struct Frame {
    std::optional<std::vector<Touch>> touches;  // changes this frame; others held stay
    bool exactTouches = false;                  // `touches` is the whole list
    std::optional<std::array<bool, 3>> buttons;
    std::optional<glm::vec2> pointer;
    bool placed = false;  // the pointer arrives at `pointer` before this frame, so it did not move in it
    float wheel = 0.0f;
    bool fire1 = false;
  };
  void frame(Scene& scene, const Frame& f);
  bool point(Scene& scene, const Target& t, glm::vec2& out, std::string& why);
  bool touchSteps(Scene& scene, const Step& step, std::string& why);
  bool drag(Scene& scene, const Step& step, std::string& why);
  bool pinch(Scene& scene, const Step& step, std::string& why);
  bool touches(Scene& scene, const Step& step, std::string& why);
  void axis(Scene& scene, const Step& step);

  float dt_;
  std::vector<Touch> down_;  // touches held between frames
  std::array<bool, 3> buttons_{};
  glm::vec2 pointer_{0.0f};
  float horizontal_ = 0.0f, vertical_ = 0.0f;
  std::vector<std::string> notes_;
};

}  // namespace exhibit
