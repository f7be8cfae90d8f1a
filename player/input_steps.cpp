/*
 * Plays scenario steps as device input, one engine frame at a time. run picks a handler by step
 * kind; the handler resolves its targets through point, describes what changes in a Frame and
 * passes it to frame, which fills the Input feed and advances the scene. Held touches, buttons,
 * the pointer and two axis values live in members and carry over to the next step, so the order of
 * steps matters until reset clears them. A handler resolves its targets before its first frame, so
 * a step that fails has not advanced the scene.
 */
#include <cstdio>
#include "player/input_steps.h"

#include "engine/core/scene.h"
#include "player/tools/screen_point.h"

namespace exhibit {

void InputDriver::reset() {
  down_.clear();
  buttons_ = {};
  pointer_ = glm::vec2(0.0f);
  horizontal_ = vertical_ = 0.0f;
}

// An object off the screen still succeeds and only adds a note; failure means a missing object or
// one that screenPointOf refuses.
bool InputDriver::point(Scene& scene, const Target& t, glm::vec2& out, std::string& why) {
  if (t.id.empty()) {
    out = t.point;
    return true;
  }
  GameObject* o = scene.objectById(t.id);
  if (!o) {
    why = "no object has the id '" + t.id + "'";
    return false;
  }
  if (!screenPointOf(scene, *o, out, why)) return false;
  // The object's point is where a touch at it lands, on the screen or not,
  // as it would for a point written as [x, y].
  const glm::vec2 size = glm::vec2(scene.settings().screen);
  // The edges count as on the screen: with a width of 800, x = 800 adds no note and x = 801 does.
  if (out.x < 0 || out.y < 0 || out.x > size.x || out.y > size.y) {
    char text[200];
    std::snprintf(text, sizeof text, "the screen point of #%s, [%g, %g], is off the screen, which is %g x %g pixels; it is used as it is",
                  t.id.c_str(), out.x, out.y, size.x, size.y);
    notes_.push_back(text);
  }
  return true;
}

void InputDriver::frame(Scene& scene, const Frame& f) {
  std::vector<Touch> list;
  if (f.exactTouches) {
    // exactTouches needs touches to be set. A held finger missing from the list vanishes without
    // an Ended phase.
    list = *f.touches;
  } else {
    // A held finger named in the frame's changes is left out here, so it is not listed twice. With
    // fingers 0 and 1 held and 1 ending, the list is 0 Stationary, 1 Ended, and only 0 is held
    // afterwards.
    for (const Touch& held : down_) {
      bool changed = false;
      if (f.touches)
        for (const Touch& t : *f.touches) changed = changed || t.fingerId == held.fingerId;
      if (!changed) list.push_back({held.fingerId, TouchPhase::Stationary, held.position, {0, 0}});
    }
    if (f.touches) list.insert(list.end(), f.touches->begin(), f.touches->end());
  }
  if (f.buttons) buttons_ = *f.buttons;
  if (f.pointer) pointer_ = *f.pointer;

  if (Input* input = scene.service<Input>()) {
    InputFeed& feed = input->feed();
    feed.touches = list;
    feed.buttons = buttons_;
    feed.pointer = pointer_;
    feed.pointerGiven = f.pointer.has_value();
    feed.pointerPlaced = f.placed;
    feed.wheel = f.wheel;
    feed.horizontal = horizontal_;
    feed.vertical = vertical_;
    feed.fire1 = f.fire1;
  }
  scene.frame(dt_);

  // Rebuilt after the frame, so an ended touch is shown to the scene once and then forgotten.
  down_.clear();
  for (const Touch& t : list)
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) down_.push_back(t);
  if (Input* input = scene.service<Input>()) {
    // A wheel turn and "Fire1" going down last one frame.
    input->feed().wheel = 0.0f;
    input->feed().fire1 = false;
    input->feed().pointerGiven = false;
    input->feed().pointerPlaced = false;
    input->feed().touches = down_;
    // Only the feed's copies turn stationary; down_ keeps the last phase, which frame never passes
    // on: it lists held fingers as Stationary itself.
    for (Touch& t : input->feed().touches) t.phase = TouchPhase::Stationary;
  }
}

void InputDriver::idle(Scene& scene, long frames) {
  for (long i = 0; i < frames; ++i) frame(scene, {});
}

bool InputDriver::touchSteps(Scene& scene, const Step& step, std::string& why) {
  glm::vec2 p;
  // Resolved once: a tap ends where it began even if the object moves during the first frame.
  if (!point(scene, step.target, p, why)) return false;
  auto one = [&](TouchPhase phase) {
    Frame f;
    f.touches = std::vector<Touch>{{0, phase, p, {0, 0}}};
    f.pointer = p;
    frame(scene, f);
  };
  switch (step.kind) {
    case StepKind::Tap:
      one(TouchPhase::Began);
      one(TouchPhase::Ended);
      break;
    case StepKind::Press: one(TouchPhase::Began); break;
    case StepKind::Release: one(TouchPhase::Ended); break;
    case StepKind::Click: {
      // A mouse reaches the target before it presses there: the move to the
      // target is no drag movement of the pressed button.
      Frame f;
      f.pointer = p;
      f.placed = true;
      std::array<bool, 3> b = buttons_;
      b[step.button] = true;
      f.buttons = b;
      frame(scene, f);
      b[step.button] = false;
      f.buttons = b;
      frame(scene, f);
      break;
    }
    default: break;
  }
  return true;
}

bool InputDriver::drag(Scene& scene, const Step& step, std::string& why) {
  glm::vec2 from, to;
  if (!point(scene, step.target, from, why) || !point(scene, step.to, to, why)) return false;
  // The drag takes n + 2 frames: one to begin, n to move, one to end. At 60 fps half a second is
  // 30 moves and 32 frames.
  const long n = step.frames;
  const bool touch = step.with == "touch";
  const int button = step.with == "button1" ? 1 : 0;
  auto at = [&](glm::vec2 p, TouchPhase phase, bool held) {
    Frame f;
    f.pointer = p;
    // The pointer reaches `from` before the button goes down there, so a
    // button drag moves the axes by to - from alone (a touch starts where it
    // lands anyway).
    f.placed = phase == TouchPhase::Began;
    if (touch) {
      f.touches = std::vector<Touch>{{0, phase, p, {0, 0}}};
    } else {
      std::array<bool, 3> b = buttons_;
      b[button] = held;
      f.buttons = b;
    }
    frame(scene, f);
  };
  at(from, TouchPhase::Began, true);
  glm::vec2 last = from;
  for (long k = 1; k <= n; ++k) {
    glm::vec2 p = from + (to - from) * (static_cast<float>(k) / static_cast<float>(n));
    at(p, p == last ? TouchPhase::Stationary : TouchPhase::Moved, true);
    last = p;
  }
  at(to, TouchPhase::Ended, false);
  return true;
}

bool InputDriver::pinch(Scene& scene, const Step& step, std::string& why) {
  glm::vec2 centre;
  if (!point(scene, step.target, centre, why)) return false;
  const long n = step.frames;
  auto at = [&](float d, TouchPhase phase) {
    Frame f;
    // Finger 0 sits left of the centre and finger 1 right: with the centre at x = 400 and d = 100
    // they are at 350 and 450.
    glm::vec2 half(d * 0.5f, 0.0f);
    f.touches = std::vector<Touch>{{0, phase, centre - half, {0, 0}}, {1, phase, centre + half, {0, 0}}};
    f.pointer = centre - half;
    frame(scene, f);
  };
  at(step.from, TouchPhase::Began);
  for (long k = 1; k <= n; ++k) {
    float d = step.from + (step.until - step.from) * (static_cast<float>(k) / static_cast<float>(n));
    at(d, step.from == step.until ? TouchPhase::Stationary : TouchPhase::Moved);
  }
  at(step.until, TouchPhase::Ended);
  return true;
}

bool InputDriver::touches(Scene& scene, const Step& step, std::string& why) {
  Frame f;
  std::vector<Touch> list;
  for (const AuthoredTouch& touch : step.touches) {
    glm::vec2 p;
    if (!point(scene, touch.at, p, why)) return false;
    list.push_back({touch.id, touch.phase, p, {0, 0}});
  }
  f.touches = list;
  f.exactTouches = true;
  // The step describes its whole frame: the buttons held are those it lists,
  // none when it lists none. Only the pointer carries over when not given.
  std::array<bool, 3> b{};
  if (step.buttons)
    for (int i : *step.buttons) b[i] = true;
  f.buttons = b;
  if (step.pointerAt) {
    glm::vec2 p;
    if (!point(scene, *step.pointerAt, p, why)) return false;
    f.pointer = p;
  }
  frame(scene, f);
  return true;
}

void InputDriver::axis(Scene& scene, const Step& step) {
  // Pointer axes are made by moving the pointer, the wheel axis by turning
  // the wheel, so the Input service derives them as it would from a device.
  float dx = 0, dy = 0, wheel = 0;
  const SceneSettings& s = scene.settings();
  // Dividing undoes the Input service's scaling: a value of 1 at a sensitivity of 0.1 needs 10
  // pixels a frame. A scale of 0 yields no movement instead of a division by zero.
  for (auto& [name, value] : step.axes) {
    if (name == "Horizontal") horizontal_ = value;
    else if (name == "Vertical") vertical_ = value;
    else if (name == "Mouse X") dx = s.axisSensitivity != 0 ? value / s.axisSensitivity : 0;
    else if (name == "Mouse Y") dy = s.axisSensitivity != 0 ? value / s.axisSensitivity : 0;
    else if (name == "Mouse ScrollWheel") wheel = s.wheelScale != 0 ? value / s.wheelScale : 0;
  }
  for (long i = 0; i < step.frames; ++i) {
    Frame f;
    // frame stores the new pointer, so the movement adds up: 10 pixels over 3 frames moves it by
    // 30.
    f.pointer = pointer_ + glm::vec2(dx, dy);
    f.wheel = wheel;
    frame(scene, f);
  }
  // Let go only in the members; the feed shows 0 from the next frame on.
  for (auto& [name, value] : step.axes) {
    if (name == "Horizontal") horizontal_ = 0;
    else if (name == "Vertical") vertical_ = 0;
  }
}

bool InputDriver::run(Scene& scene, const Step& step, std::string& why) {
  switch (step.kind) {
    case StepKind::Wait:
    case StepKind::Frames: idle(scene, step.frames); return true;
    case StepKind::Tap:
    case StepKind::Click:
    case StepKind::Press:
    case StepKind::Release: return touchSteps(scene, step, why);
    case StepKind::Drag: return drag(scene, step, why);
    case StepKind::Pinch: return pinch(scene, step, why);
    case StepKind::Touches: return touches(scene, step, why);
    case StepKind::Axis: axis(scene, step); return true;
    case StepKind::Wheel: {
      Frame f;
      f.wheel = step.wheel;
      frame(scene, f);
      return true;
    }
    case StepKind::Fire1: {
      Frame f;
      f.fire1 = step.fire1;
      frame(scene, f);
      return true;
    }
    // Kinds without device input, such as Set or Expect, run no frame here and count as done.
    default: return true;
  }
}

}  // namespace exhibit
