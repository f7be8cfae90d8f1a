/*
 * Turns and places myObj from a requested yaw and a distance, both smoothed with the same fraction
 * per frame. A step checks the pause first, then stoporbit, then reads input, eases the yaw,
 * limits the distance and writes the transform. Without an input the easing and placing still run
 * on the values already held. start fetches the input and sets the opening distance, so it has to
 * come before the first update.
 */
#include "behaviour/view/object_orbit_mono.h"

#include "behaviour/common/interpolation.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"

namespace exhibit {

namespace {
// Where the first child is parked while the controller is paused.
constexpr glm::vec3 kParked{0.0f, 0.0f, -100.0f};
}  // namespace

void ObjectOrbitMono::start() {
  // Replaces whatever scene data held. The sign is deliberate in the placing below, which writes
  // the negated value: -4 settles at local Z = 4 if the limits allow it.
  distance = -4.0f;
  input_ = scene().service<Input>();
}

void ObjectOrbitMono::update() { orbitStep(input_, scene().time().deltaTime); }

void ObjectOrbitMono::orbitStep(const Input* input, float deltaTime) {
  const int touches = input ? input->touchCount() : 0;
  if (touches == 0) stoporbit = 0;

  if (orbitPaused) {
    // An object without children has nothing to park.
    const auto& children = gameObject().children();
    // Written again in every paused frame, ahead of the stoporbit test, so parking does not depend
    // on that flag. On resuming, a child that is also myObj eases back from -100; another child is
    // not moved back here.
    if (!children.empty()) children.front()->transform().localPosition = kParked;
    return;
  }
  if (stoporbit != 0) return;

  if (input) {
    const float mouseX = input->axis(InputAxis::MouseX);
    if (touches == 1 && input->getTouch(0).phase == TouchPhase::Moved) cameraRotSide += 2.0f * mouseX;
    if (input->getMouseButton(1)) cameraRotSide += 2.0f * mouseX;
    // Both factors scale the distance and keep its sign while they stay positive. From -4, a wheel
    // value of 0.1 gives -3.2, and a Vertical value of 1 gives -3.84.
    distance *= 1.0f - 2.0f * input->axis(InputAxis::MouseScrollWheel);
    distance *= 1.0f + (2.0f * input->axis(InputAxis::Vertical)) / -50.0f;
  }

  const float t = easeYaw(deltaTime);

  // Distances are normally negative here, so the minimum is the far limit: with -10 and -2, a
  // distance of -12 becomes -10. Limits of 0 and 0 force the distance to 0, where scaling can no
  // longer change it. If the limits cross, the maximum wins.
  if (distance < minimumDistance) distance = minimumDistance;
  if (distance > maximumDistance) distance = maximumDistance;

  Transform* tr = turnTarget(deltaTime);
  anotherDistance = distance;
  // Null means myObj did not resolve; the yaw and distance have still advanced, but nothing is
  // placed.
  if (tr) {
    const float z = tr->localPosition.z;
    // The current distance is the negated local Z, read after the drift in turnTarget. With z = 3,
    // a goal of -4 and t = 0.1, e is -3.1 and the new Z is 3.1; X and Y return to 0 in each step.
    const float e = -z + (anotherDistance - (-z)) * t;
    tr->localPosition = {0.0f, 0.0f, -e};
  }
}

void ObjectOrbitMono::describe(TypeBuilder<ObjectOrbitMono>& t) {
  using C = ObjectOrbitMono;
  t.name("ObjectOrbitMono").base<Component>()
      .field<&C::target>("target")
          .about("set to the own transform at start; not read otherwise")
      .field<&C::myObj>("myObj")
          .about("the transform turned and moved; set to the own transform at start, whatever scene data held")
      .field<&C::offset>("offset")
          .about("drift, world units per second, while orbiting")
      .field<&C::cameraRotSide>("cameraRotSide")
          .about("requested yaw")
      .field<&C::cameraRotUp>("cameraRotUp")
          .about("requested pitch; not applied by this controller")
      .field<&C::cameraRotSideCur>("cameraRotSideCur")
          .about("displayed yaw")
      .field<&C::cameraRotUpCur>("cameraRotUpCur")
          .about("applied pitch, from scene data; this controller never changes it")
      .field<&C::distance>("distance")
          .about("copied into `anotherDistance` every orbiting frame")
      .field<&C::minimumDistance>("minimumDistance")
          .about("lower limit of `distance`")
      .field<&C::maximumDistance>("maximumDistance")
          .about("upper limit of `distance`")
      .field<&C::anotherDistance>("anotherDistance")
          .about("copy of `distance`")
      .field<&C::orbitPaused>("orbitPaused")
          .about("true suspends orbiting (a new controller starts armed)")
      .field<&C::cur_dis>("cur_dis")
          .about("scene-settable; not read")
      .field<&C::count>("count")
          .about("scene-settable; not read")
      .field<&C::zoomingSpeed>("zoomingSpeed")
          .about("not read")
      .staticField("stoporbit", &C::stoporbit)
          .about("non-zero suspends; reset to 0 in every frame without touches; nothing sets it to another value")
      .field<&C::rotAud>("rotAud")
          .about("scene-settable; this controller does not use it");
}

}  // namespace exhibit
