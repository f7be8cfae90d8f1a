#pragma once
#include <array>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/service.h"
#include "engine/core/settings.h"

namespace exhibit {

class Scene;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};  // derived by the snapshot; ignored in a feed
};

// What a host (or the scenario runner) feeds in for the next frame: the raw
// device state. Everything but `wheel` holds for every following frame until
// changed; the wheel is a per-frame amount and is consumed by the snapshot.
//
// Touch phases are taken as given, with two corrections so that a feed left
// alone describes a finger that stays put: a finger listed as Began while it
// was already down reads as Stationary (or Moved if its position changed),
// and a finger listed as Ended or Canceled after it has already ended is
// dropped from the list.
struct InputFeed {
  std::vector<Touch> touches;          // as they are this frame (position, phase)
  std::array<bool, 3> buttons{};       // pointer buttons held
  glm::vec2 pointer{0.0f};             // pointer position
  bool pointerGiven = false;           // false: pointer stays where it was
  bool pointerPlaced = false;          // the pointer was put there, not moved: no axis movement
  float wheel = 0.0f;                  // wheel units this frame
  float horizontal = 0.0f;             // held axis values, -1..1
  float vertical = 0.0f;
  bool fire1 = false;                  // "Fire1" held
};

// Named axes, for callers that resolve a name once and read it every frame.
enum class InputAxis { MouseX, MouseY, MouseScrollWheel, Horizontal, Vertical };
// Looks an axis name up ("Mouse X", ...); false for an unknown name.
bool inputAxisFromName(std::string_view name, InputAxis& out);

// The input snapshot of a frame (step 1 of the frame): touches with deltas,
// pointer buttons with their edges, pointer position and movement, named axes
// and buttons, and the platform. Settings (axisSensitivity, wheelScale,
// pointerFromTouch, platform) are read from the scene at every snapshot.
//
// Pointer emulation (pointerFromTouch): the first listed touch that is down
// becomes the pointer finger and is followed until it ends or vanishes. While
// it is followed, the pointer is at its position and button 0 is held; the
// frame it is taken up is a button 0 down edge (with no pointer movement, so a
// touch far from the last pointer position does not read as a swipe), and its
// ended or canceled frame is the up edge.
class Input : public SceneService {
 public:
  Input();

  // The feed used by every following frame until changed.
  InputFeed& feed() { return feed_; }

  // Touches of this frame, ended and canceled ones included in their frame.
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& getTouch(int index) const { return touches_[static_cast<size_t>(index)]; }
  const std::vector<Touch>& touches() const { return touches_; }

  // Buttons 0 (primary), 1 (secondary), 2 (middle); other numbers read false.
  bool getMouseButton(int button) const;
  bool getMouseButtonDown(int button) const;
  bool getMouseButtonUp(int button) const;
  glm::vec2 mousePosition() const { return pointer_; }
  glm::vec2 mouseDelta() const { return pointerDelta_; }
  float mouseScrollDelta() const { return wheel_; }

  float axis(InputAxis axis) const;
  // "Mouse X", "Mouse Y", "Mouse ScrollWheel", "Horizontal", "Vertical";
  // an unknown name logs an error (once per name) and reads 0.
  float getAxis(std::string_view name) const;
  // "Fire1" (held), and its edges; an unknown name logs once and reads false.
  bool getButton(std::string_view name) const;
  bool getButtonDown(std::string_view name) const;
  bool getButtonUp(std::string_view name) const;
  bool fire1() const { return fire1_; }
  bool fire1Down() const { return fire1_ && !prevFire1_; }
  bool fire1Up() const { return !fire1_ && prevFire1_; }

  RuntimePlatform platform() const { return platform_; }
  // False when the scene runs as a preview outside play mode (settings.playMode).
  bool isPlaying() const { return playMode_; }
  // Phones and tablets (Android, iPhone) report touches.
  bool touchSupported() const;

  // Takes the snapshot now; the scene does this at FramePhase::Input.
  void snapshot(Scene& scene);

  void onLoaded(Scene& scene) override;
  void onPhase(FramePhase phase, Scene& scene) override;

 private:
  struct Finger {
    int id;
    glm::vec2 position;
  };
  void readSettings(const SceneSettings& settings);
  void readTouches();
  void emulatePointer(std::array<bool, 3>& held, glm::vec2& pointer, bool& jumped);
  bool knownButton(std::string_view name) const;
  void unknownName(std::string_view what, std::string_view name) const;

  InputFeed feed_;
  std::vector<Touch> touches_;
  std::vector<Finger> down_, downNext_;  // fingers down after the last snapshot
  std::vector<int> ended_, endedNext_;   // fingers listed as ended in the last snapshot
  std::array<bool, 3> held_{}, prevHeld_{};
  bool fire1_ = false, prevFire1_ = false;
  glm::vec2 pointer_{0.0f}, pointerDelta_{0.0f};
  float wheel_ = 0.0f;
  float horizontal_ = 0.0f, vertical_ = 0.0f;
  float axisSensitivity_ = 0.1f;
  float wheelScale_ = 1.0f;
  bool pointerFromTouch_ = true;
  int pointerFinger_ = -1;  // finger acting as the pointer, -1 for none
  bool hasFinger_ = false;
  RuntimePlatform platform_ = RuntimePlatform::Android;
  bool playMode_ = true;
  Scene* scene_ = nullptr;
  mutable std::vector<std::string> reported_;  // unknown names already logged
};

}  // namespace exhibit
