/*
 * Turns an object in fixed-size turns, one at a time, driven by the input axes. Each update first
 * lets the two checks claim a turn through the shared isRotating, then advances the turn whose
 * flag is set, so the first step falls in the frame that sees the input. turnStep does the
 * rotating and reports the end, and its caller then frees isRotating for the next turn.
 */
#include "behaviour/view/smooth_rotation.h"

#include "engine/core/scene.h"
#include "engine/input/input.h"

namespace exhibit {

// These flags are scene-settable fields, so they are cleared here: isRotating loaded as true with
// neither axis flag set would block every later turn.
void SmoothRotation::start() {
  isRotating = false;
  horizontalFlag = false;
  verticalFlag = false;
  input_ = scene().service<Input>();
}

void SmoothRotation::update() {
  CheckForHorizontalInput();
  CheckForVerticalInput();
  if (horizontalFlag) HorizontalRotation();
  if (verticalFlag) VerticalRotation();
}

float SmoothRotation::axis(int which) const {
  // Operations called by scene data before the first start still see the input.
  const Input* input = input_ ? input_ : scene().service<Input>();
  if (!input) return 0.0f;
  return input->axis(which == 0 ? InputAxis::Horizontal : InputAxis::Vertical);
}

void SmoothRotation::CheckForHorizontalInput() {
  const float h = axis(0);
  // This tests the axis level, not a fresh press, so an axis still held when a turn ends starts
  // another on the next update.
  if (h != 0.0f && !isRotating) {
    isRotating = true;
    Direction = h < 0.0f ? -1 : 1;
    horizontalFlag = true;
    tempAngle = 0.0f;
  }
}

void SmoothRotation::CheckForVerticalInput() {
  const float v = axis(1);
  if (v != 0.0f && !isRotating) {
    isRotating = true;
    Direction = v < 0.0f ? -1 : 1;
    verticalFlag = true;
    tempAngle = 0.0f;
  }
}

// The sum counts up whatever the Direction, which signs only the rotation. With angle 90 and a
// fixed step of 0.02, each call turns 1.8 degrees, so a turn takes about 50 frames. An angle of 0
// ends on its first call.
bool SmoothRotation::turnStep(float x, float y) {
  // The fixed step, although this runs once per rendered frame: a turn lasts
  // a number of frames. The running sum is a float, so rounding may add a step.
  const float step = angle * scene().time().fixedDeltaTime;
  const float degrees = step * static_cast<float>(Direction);
  transform().rotate({x * degrees, y * degrees, 0.0f}, true);
  tempAngle += step;
  if (tempAngle >= angle) {
    tempAngle = 0.0f;
    return true;
  }
  return false;
}

void SmoothRotation::HorizontalRotation() {
  if (turnStep(0.0f, 1.0f)) {
    isRotating = false;
    horizontalFlag = false;
  }
}

void SmoothRotation::VerticalRotation() {
  if (turnStep(1.0f, 0.0f)) {
    verticalFlag = false;
    isRotating = false;
  }
}

void SmoothRotation::describe(TypeBuilder<SmoothRotation>& t) {
  using C = SmoothRotation;
  t.name("SmoothRotation").base<Component>()
      .field<&C::angle>("angle")
          .about("size of one turn; also sets its rate")
      .field<&C::tempAngle>("tempAngle")
          .about("amount turned so far in the current turn")
      .field<&C::horizontalFlag>("horizontalFlag")
          .about("a turn about the world vertical axis is under way")
      .field<&C::verticalFlag>("verticalFlag")
          .about("a turn about the world X axis is under way")
      .field<&C::isRotating>("isRotating")
          .about("some turn is under way; no new turn starts while it holds")
      .field<&C::Direction>("Direction")
          .about("sense of the current turn")
      .op<&C::CheckForHorizontalInput>("CheckForHorizontalInput")
      .op<&C::CheckForVerticalInput>("CheckForVerticalInput")
      .op<&C::HorizontalRotation>("HorizontalRotation")
      .op<&C::VerticalRotation>("VerticalRotation");
}

}  // namespace exhibit
