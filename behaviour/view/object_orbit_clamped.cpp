/*
 * Turns a transform by letting displayed angles follow requested ones, with optional limits and an
 * optional coast after release. A step in lateUpdate runs in a fixed order: suspension checks,
 * input into the requested angles, fling, limits, easing, then the rotation write. Fling comes
 * before the limits so that coasting is held in range too, and the easing comes last so that it
 * aims at an angle already limited. start must run first, because it resolves the target, fetches
 * the input and records the angles ResetView returns to.
 */
#include "behaviour/view/object_orbit_clamped.h"

#include "behaviour/common/clamps.h"
#include "behaviour/common/instance.h"
#include "behaviour/common/interpolation.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"

#include <cmath>

namespace exhibit {

namespace {

// Platforms on which the primary pointer button drags the model: the desktop
// editors and player, the web build, and Android (where a touch also reads
// as button 0, so a one-finger drag frame moves by Mouse X * (1 + speed)).
bool pointerButtonDrives(RuntimePlatform p) {
  switch (p) {
    case RuntimePlatform::OSXEditor:
    case RuntimePlatform::WindowsEditor:
    case RuntimePlatform::WindowsPlayer:
    case RuntimePlatform::WebGLPlayer:
    case RuntimePlatform::Android:
      return true;
    default:
      // Elsewhere button 0 is ignored, which leaves the touch branch and the key axes as the
      // inputs of orbitStep.
      return false;
  }
}

}  // namespace

ObjectOrbitClamped* ObjectOrbitClamped::Instance(Scene& scene) { return instanceOf(scene, instance); }

void ObjectOrbitClamped::start() {
  if (!target) target = Ref<Transform>(&transform());
  input_ = scene().service<Input>();
  // The requested angles are recorded, not the displayed ones, so if scene data gives different
  // values for the two, a reset goes to the requested pair.
  startSide_ = cameraRotSide;
  startUp_ = cameraRotUp;
}

// Requested and displayed angles are set together, which leaves no gap for the next step to ease
// over, and the fling rates are cleared so the model does not coast away again. The rotation is
// written here because orbitStep returns before its own write while the controller is suspended.
void ObjectOrbitClamped::ResetView() {
  cameraRotSide = cameraRotSideCur = startSide_;
  cameraRotUp = cameraRotUpCur = startUp_;
  flingSide_ = flingUp_ = 0.0f;
  if (Transform* tr = target.get()) tr->setLocalEulerAngles({cameraRotUpCur, cameraRotSideCur, 0.0f});
}

void ObjectOrbitClamped::lateUpdate() { orbitStep(input_, scene().time().deltaTime); }

void ObjectOrbitClamped::orbitStep(const Input* input, float deltaTime) {
  const int touches = input ? input->touchCount() : 0;
  // One touch, or three and more, leaves both flags as they are, so a suspension set during a
  // one-finger drag lasts until that finger lifts or a second one joins. With a mouse and no
  // touches they are cleared in every step.
  if (touches == 0 || touches == 2) {
    stoporbit = 0;
    ItsOneFingure = false;
  }
  if (orbitPaused || stoporbit != 0 || ItsOneFingure) {
    // Dropping the rates keeps an old fling from resuming after the suspension. The displayed
    // angles stay where they are, and any gap left to the requested ones is eased once the steps
    // run again.
    flingSide_ = flingUp_ = 0.0f;
    return;
  }

  // The easing fraction of this frame: speed 5 and 0.02 s give 0.1, and the clamp keeps a long
  // frame from overshooting. At speed 0 the displayed angles stay put.
  const float t = clamp01(deltaTime * speed);
  bool held = false;
  float dragSide = 0.0f, dragUp = 0.0f;
  if (input) {
    // A finger that rests still counts as held, so flingStep lets the rate fade instead of
    // starting to coast.
    held = touches > 0;
    if (touches == 1 && input->getTouch(0).phase == TouchPhase::Moved) {
      cameraRotSide += input->axis(InputAxis::MouseX);
      cameraRotUp -= input->axis(InputAxis::MouseY);
      dragSide += input->axis(InputAxis::MouseX);
      dragUp -= input->axis(InputAxis::MouseY);
    }
    if (pointerButtonDrives(input->platform()) && input->getMouseButton(0)) {
      held = true;
      cameraRotSide += input->axis(InputAxis::MouseX) * speed;
      cameraRotUp -= input->axis(InputAxis::MouseY) * speed;
      dragSide += input->axis(InputAxis::MouseX) * speed;
      dragUp -= input->axis(InputAxis::MouseY) * speed;
    }
    // Key turning is left out of dragSide and dragUp, so releasing a key starts no fling.
    if (keySpeed != 0.0f) {
      // Right turns like a drag to the right; up tilts like a drag upward.
      cameraRotSide += input->axis(InputAxis::Horizontal) * keySpeed * deltaTime;
      cameraRotUp -= input->axis(InputAxis::Vertical) * keySpeed * deltaTime;
    }
  }
  if (fling) flingStep(held, dragSide, dragUp, deltaTime, t);

  if (isRistrictRoteSide) {
    const float was = cameraRotSide;
    cameraRotSide = clampRange(cameraRotSide, minRoteSide, maxRoteSide);
    // A changed value means the limit was hit, and the rate is dropped so the fling does not keep
    // pushing against it. With a maximum of 60, a yaw of 58 coasting at 200 degrees per second
    // reaches 62 after 0.02 s, is set back to 60 and stops.
    if (cameraRotSide != was) flingSide_ = 0.0f;
  }
  if (isRistrictRoteUp) {
    const float was = cameraRotUp;
    cameraRotUp = clampRange(cameraRotUp, minRoteUp, maxRoteUp);
    if (cameraRotUp != was) flingUp_ = 0.0f;
  }

  cameraRotSideCur = lerpAngle(cameraRotSideCur, cameraRotSide, t);
  cameraRotUpCur = lerp(cameraRotUpCur, cameraRotUp, t);

  // A target destroyed since start leaves nothing to turn.
  if (Transform* tr = target.get()) tr->setLocalEulerAngles({cameraRotUpCur, cameraRotSideCur, 0.0f});
}

void ObjectOrbitClamped::flingStep(bool held, float dragSide, float dragUp, float deltaTime, float t) {
  // A frame without elapsed time would divide by zero in the held branch, so the rates are kept
  // unchanged.
  if (deltaTime <= 0.0f) return;
  // While held, only the rates are updated, since orbitStep has already added the drag itself. A
  // steady 2 degrees per 0.02 s is 100 per second, and the rate climbs from 0 through 50 and 75
  // toward it.
  if (held) {
    // Half the newest frame's rate: one uneven frame (a pointer event landing
    // a frame late) does not set the release speed alone; a still pointer
    // brings it to nothing within a few frames.
    flingSide_ = 0.5f * (flingSide_ + dragSide / deltaTime);
    flingUp_ = 0.5f * (flingUp_ + dragUp / deltaTime);
    return;
  }
  cameraRotSide += flingSide_ * deltaTime;
  cameraRotUp += flingUp_ * deltaTime;
  // The rate decays after the move, so the first released frame coasts at the full rate. With t =
  // 0.1 a rate of 100 becomes 90, then 81; at 0.02 s a frame that adds 2, 1.8 and 1.62 degrees, a
  // little under 20 in total.
  flingSide_ *= 1.0f - t;
  flingUp_ *= 1.0f - t;
  // Below a tenth of a degree per second the model has settled.
  if (std::fabs(flingSide_) < 0.1f) flingSide_ = 0.0f;
  if (std::fabs(flingUp_) < 0.1f) flingUp_ = 0.0f;
}

void ObjectOrbitClamped::describe(TypeBuilder<ObjectOrbitClamped>& t) {
  using C = ObjectOrbitClamped;
  t.name("Vendrake.ObjectOrbitClamped").base<Component>()
      .staticField("instance", &C::instance)
          .about("singleton cache of `Instance`")
      .field<&C::target>("target")
          .about("the transform whose local rotation is set; when scene data leaves it empty, the component's own transform at start")
      .field<&C::cameraRotSide>("cameraRotSide")
          .about("requested yaw, about the parent's vertical (Y) axis; never wrapped").finite()
      .field<&C::cameraRotUp>("cameraRotUp")
          .about("requested pitch, about the parent's X axis; never wrapped").finite()
      .field<&C::cameraRotSideCur>("cameraRotSideCur")
          .about("displayed yaw, eased toward `cameraRotSide`").finite()
      .field<&C::cameraRotUpCur>("cameraRotUpCur")
          .about("displayed pitch, eased toward `cameraRotUp`").finite()
      .field<&C::orbitPaused>("orbitPaused")
          .about("true suspends the controller completely (no input, no easing, no rotation write)")
      .field<&C::count>("count")
          .about("scene-settable; the controller does not read it").finite()
      .staticField("stoporbit", &C::stoporbit)
          .about("non-zero suspends like `orbitPaused`; cleared automatically")
      .field<&C::ItsOneFingure>("ItsOneFingure")
          .about("(its one finger) true suspends orbiting like orbitPaused; cleared when no touch is down")
      .field<&C::isRistrictRoteSide>("isRistrictRoteSide")
          .about("(restrict rotate side) true limits the yaw to minRoteSide..maxRoteSide")
      .field<&C::minRoteSide>("minRoteSide")
          .about("(min rotate side) the smallest yaw").finite()
      .field<&C::maxRoteSide>("maxRoteSide")
          .about("(max rotate side) the largest yaw").finite()
      .field<&C::isRistrictRoteUp>("isRistrictRoteUp")
          .about("(restrict rotate up) true limits the pitch to minRoteUp..maxRoteUp")
      .field<&C::minRoteUp>("minRoteUp")
          .about("(min rotate up) the smallest pitch").finite()
      .field<&C::maxRoteUp>("maxRoteUp")
          .about("(max rotate up) the largest pitch").finite()
      .field<&C::speed>("speed")
          .about("gain of the pointer-button input and easing rate (per second)").finite()
      .field<&C::keySpeed>("keySpeed")
          .about("degrees per second the arrow keys turn the model (0: keys do not turn it)").finite()
      .field<&C::fling>("fling")
          .about("true keeps a released drag turning, slowing at the easing rate until it stops or meets a limit")
      .op<&C::ResetView>("ResetView");
}

}  // namespace exhibit
