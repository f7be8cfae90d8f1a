/*
 * Turns the raw feed into one consistent snapshot, which the getters then read unchanged until the
 * next one is taken. Touches are first matched against the fingers kept from the previous
 * snapshot, and the pointer is then derived from the resulting list, so that order matters. Edges
 * and movements come from comparing the new state with what the last snapshot left behind; a
 * second snapshot of the same feed within a frame would therefore wipe them out. Lookups by name
 * end at the same stored values as the direct getters.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"

namespace exhibit {

namespace {

struct AxisName {
  const char* name;
  InputAxis axis;
};
constexpr AxisName kAxes[] = {
    {"Mouse X", InputAxis::MouseX},         {"Mouse Y", InputAxis::MouseY},
    {"Mouse ScrollWheel", InputAxis::MouseScrollWheel}, {"Horizontal", InputAxis::Horizontal},
    {"Vertical", InputAxis::Vertical},
};

bool ending(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

// A held axis as fed: within -1..1, and 0 for a value that is not a number.
float heldAxis(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }

// Has to be checked before a button number indexes the three-element arrays.
bool validButton(int button) { return button >= 0 && button < 3; }

}  // namespace

// The match is exact, case and spaces included, and `out` is left untouched when nothing matches.
bool inputAxisFromName(std::string_view name, InputAxis& out) {
  for (const AxisName& a : kAxes)
    if (name == a.name) {
      out = a.axis;
      return true;
    }
  return false;
}

Input::Input() {
  // Room for a hand of fingers, so that ordinary frames never grow a list.
  constexpr size_t kFingers = 10;
  feed_.touches.reserve(kFingers);
  touches_.reserve(kFingers);
  down_.reserve(kFingers);
  downNext_.reserve(kFingers);
  ended_.reserve(kFingers);
  endedNext_.reserve(kFingers);
}

void Input::readSettings(const SceneSettings& settings) {
  axisSensitivity_ = settings.axisSensitivity;
  wheelScale_ = settings.wheelScale;
  pointerFromTouch_ = settings.pointerFromTouch;
  platform_ = settings.platform;
  playMode_ = settings.playMode;
}

// Reading the settings here makes the platform and play mode answers valid before the first
// snapshot.
void Input::onLoaded(Scene& scene) {
  scene_ = &scene;
  readSettings(scene.settings());
}

void Input::onPhase(FramePhase phase, Scene& scene) {
  if (phase == FramePhase::Input) snapshot(scene);
}

void Input::readTouches() {
  touches_.clear();
  downNext_.clear();
  endedNext_.clear();
  for (const Touch& given : feed_.touches) {
    const bool listed = std::any_of(touches_.begin(), touches_.end(),
                                    [&](const Touch& t) { return t.fingerId == given.fingerId; });
    if (listed) continue;  // a finger appears once per frame; later duplicates are ignored
    // `down_` still holds the previous snapshot here; this frame's fingers gather in `downNext_`
    // until the swap at the end.
    auto was = std::find_if(down_.begin(), down_.end(), [&](const Finger& f) { return f.id == given.fingerId; });
    const bool wasDown = was != down_.end();
    if (ending(given.phase)) {
      // Recorded even if the touch is dropped just below, so a feed that keeps listing the ended
      // finger stays suppressed in every later frame. A finger first seen as ended still passes
      // once.
      endedNext_.push_back(given.fingerId);
      // Still listed as ended in a later frame: the finger is gone already.
      if (!wasDown && std::find(ended_.begin(), ended_.end(), given.fingerId) != ended_.end()) continue;
    }
    Touch t = given;
    // Measured from the last snapshot, whatever the feed claims: a finger last at (10, 5) and now
    // at (13, 5) gets (3, 0).
    t.deltaPosition = wasDown ? given.position - was->position : glm::vec2(0.0f);
    if (t.phase == TouchPhase::Began && wasDown)
      t.phase = t.deltaPosition == glm::vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
    if (t.phase == TouchPhase::Began) t.deltaPosition = glm::vec2(0.0f);
    touches_.push_back(t);
    // An ended finger is not carried over, so the same id can begin again later with no movement
    // from its old position.
    if (!ending(t.phase)) downNext_.push_back({t.fingerId, t.position});
  }
  // Swapping instead of copying keeps the reserved room of both lists in use.
  std::swap(down_, downNext_);
  std::swap(ended_, endedNext_);
}

// `held` and `pointer` arrive with the device's values and are overwritten only while a finger is
// followed; `jumped` is set when one is newly taken up.
void Input::emulatePointer(std::array<bool, 3>& held, glm::vec2& pointer, bool& jumped) {
  if (!pointerFromTouch_) {
    // Forgetting the finger means that switching emulation back on takes one up afresh, without a
    // pointer jump.
    hasFinger_ = false;
    return;
  }
  const Touch* finger = nullptr;
  if (hasFinger_) {
    for (const Touch& t : touches_)
      if (t.fingerId == pointerFinger_) finger = &t;
    if (!finger) hasFinger_ = false;  // vanished without an ended phase: released
  }
  if (!hasFinger_) {
    for (const Touch& t : touches_)
      if (!ending(t.phase)) {
        finger = &t;
        break;
      }
    if (finger) {
      hasFinger_ = true;
      pointerFinger_ = finger->fingerId;
      jumped = true;
    }
  }
  if (!finger) return;
  pointer = finger->position;
  // Cleared only after the take-up step above, so another finger already down has to wait for the
  // next snapshot. Button 0 thus gets its up edge in between, unless the feed itself holds it.
  if (ending(finger->phase)) hasFinger_ = false;
  else held[0] = true;
}

void Input::snapshot(Scene& scene) {
  scene_ = &scene;
  readSettings(scene.settings());
  readTouches();

  // The old state must be saved before it is overwritten below, since the down and up edges
  // compare the two.
  prevHeld_ = held_;
  prevFire1_ = fire1_;
  std::array<bool, 3> held = feed_.buttons;
  glm::vec2 pointer = feed_.pointerGiven ? feed_.pointer : pointer_;
  bool jumped = false;
  emulatePointer(held, pointer, jumped);
  held_ = held;
  // With the pointer last at (0, 0), a finger taken up at (300, 200) reads as no movement. The
  // position is still stored on the next line, so later movement counts from (300, 200).
  pointerDelta_ = jumped || feed_.pointerPlaced ? glm::vec2(0.0f) : pointer - pointer_;
  pointer_ = pointer;

  wheel_ = std::isfinite(feed_.wheel) ? feed_.wheel * wheelScale_ : 0.0f;
  // Cleared even if the value was rejected, so one notch of the wheel is not counted again next
  // frame.
  feed_.wheel = 0.0f;
  horizontal_ = heldAxis(feed_.horizontal);
  vertical_ = heldAxis(feed_.vertical);
  fire1_ = feed_.fire1;
}

bool Input::getMouseButton(int button) const { return validButton(button) && held_[button]; }
bool Input::getMouseButtonDown(int button) const {
  return validButton(button) && held_[button] && !prevHeld_[button];
}
bool Input::getMouseButtonUp(int button) const {
  return validButton(button) && !held_[button] && prevHeld_[button];
}

float Input::axis(InputAxis axis) const {
  switch (axis) {
    // The raw movement is scaled only here: 20 units at a sensitivity of 0.1 read as 2, while
    // mouseDelta() still gives 20. The wheel was already scaled in the snapshot.
    case InputAxis::MouseX: return pointerDelta_.x * axisSensitivity_;
    case InputAxis::MouseY: return pointerDelta_.y * axisSensitivity_;
    case InputAxis::MouseScrollWheel: return wheel_;
    case InputAxis::Horizontal: return horizontal_;
    case InputAxis::Vertical: return vertical_;
  }
  return 0.0f;
}

void Input::unknownName(std::string_view what, std::string_view name) const {
  // Names are remembered without their kind, so one name tried both as an axis and as a button is
  // logged once.
  if (std::find(reported_.begin(), reported_.end(), name) != reported_.end()) return;
  reported_.emplace_back(name);
  if (scene_)
    scene_->log().error("Input " + std::string(what) + " '" + std::string(name) +
                        "' is not set up (known: \"Mouse X\", \"Mouse Y\", \"Mouse ScrollWheel\", "
                        "\"Horizontal\", \"Vertical\"; button \"Fire1\")");
}

float Input::getAxis(std::string_view name) const {
  InputAxis a;
  if (inputAxisFromName(name, a)) return axis(a);
  unknownName("axis", name);
  return 0.0f;
}

bool Input::knownButton(std::string_view name) const {
  if (name == "Fire1") return true;
  unknownName("button", name);
  return false;
}

bool Input::getButton(std::string_view name) const { return knownButton(name) && fire1(); }
bool Input::getButtonDown(std::string_view name) const { return knownButton(name) && fire1Down(); }
bool Input::getButtonUp(std::string_view name) const { return knownButton(name) && fire1Up(); }

bool Input::touchSupported() const {
  return platform_ == RuntimePlatform::Android || platform_ == RuntimePlatform::IPhonePlayer;
}

}  // namespace exhibit
