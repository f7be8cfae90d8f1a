/*
 * Turns an object from one-finger input: drags change a requested yaw and pitch, and a displayed
 * pair follows and is written to the transform. Each update runs one orbitStep, which first
 * applies the drag and then checks the primary button to arm or disarm the object for later
 * frames. Arming travels as a scene message sent by name, and its handlers only set orbitPaused
 * and U, which later steps read. start has to run before the first update, since it supplies both
 * the transform to turn and the input.
 */
#include "behaviour/view/object_orbit.h"

#include <string>

#include "behaviour/common/instance.h"
#include "behaviour/common/interpolation.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/raycast.h"
#include "engine/render/camera.h"

namespace exhibit {

namespace {
// Built once: a scene message takes the name as a string.
const std::string& mouseDown1() {
  // The spelling has to match the operation registered in describe, because the message finds its
  // handler by name.
  static const std::string name = "OnMouseDown1";
  return name;
}
const std::string& mouseUp1() {
  static const std::string name = "OnMouseUp1";
  return name;
}
// How far the arming press ray reaches.
constexpr float kPressRayLength = 1000.0f;
}  // namespace

ObjectOrbit* ObjectOrbit::Instance(Scene& scene) { return instanceOf(scene, instance); }

void ObjectOrbit::start() {
  target = Ref<Transform>(&transform());
  myObj = Ref<Transform>(&transform());
  input_ = scene().service<Input>();
}

void ObjectOrbit::update() { orbitStep(input_, scene().time().deltaTime); }

// Leaves U alone, so a press reported here is ended by its own release notification and not by the
// primary-button check at the end of orbitStep.
void ObjectOrbit::OnPress(bool isPressed) { orbitPaused = !isPressed; }

void ObjectOrbit::OnMouseDown1() {
  U = true;
  orbitPaused = false;
}

void ObjectOrbit::OnMouseUp1() { orbitPaused = true; }

void ObjectOrbit::orbitStep(const Input* input, float deltaTime) {
  const int touches = input ? input->touchCount() : 0;
  // Static, so every ObjectOrbit shares it, but each step overwrites it before the test below, and
  // a value set from elsewhere has no effect there. A null input counts as zero touches and gives
  // 1.
  stoporbit = touches != 1 ? 1 : 0;

  if (!orbitPaused && stoporbit == 0) {
    // stoporbit 0 means exactly one touch, so input is present here.
    const float mouseX = input->axis(InputAxis::MouseX);
    if (input->getTouch(0).phase == TouchPhase::Moved) cameraRotSide += 2.0f * mouseX;

    if (input->getMouseButton(1)) cameraRotSide += 2.0f * mouseX;
    const glm::vec2 pointer = input->mousePosition();
    // The press frame takes the current pointer as its reference, so the differences below are 0
    // and the model does not jump by the distance from the previous drag. After that, moving 30
    // units to the right adds 10 to the requested yaw, on top of the Mouse X share added above.
    if (input->getMouseButtonDown(1)) startMousePosition = glm::vec3(pointer, 0.0f);
    if (input->getMouseButton(1)) {
      cameraRotSide += (pointer.x - startMousePosition.x) / 3.0f;
      if (rotup) cameraRotUp -= (pointer.y - startMousePosition.y) / 3.0f;
      startMousePosition = glm::vec3(pointer, 0.0f);
    }

    // A frame of 0.02 s gives t = 0.1, so a yaw gap of 50 shrinks by 5; from 0.2 s upward the gap
    // closes in one frame. Pitch uses the same t, and without rotup the displayed pitch is written
    // as it stands.
    const float t = easeYaw(deltaTime);
    if (rotup) cameraRotUpCur = lerpAngle(cameraRotUpCur, cameraRotUp, t);
    turnTarget(deltaTime);
    anotherDistance = distance;
  }

  if (!input) return;

  // Arming: only the first collider along the press ray counts, and only one
  // whose object bears this object's name.
  if (input->getMouseButtonDown(0)) {
    if (Camera* cam = Camera::main(scene())) {
      RaycastHit hit;
      if (raycast(scene(), cam->screenPointToRay(input->mousePosition()), hit, kPressRayLength)) {
        GameObject& hitObject = hit.collider->gameObject();
        if (hitObject.name == gameObject().name) scene().sendMessage(hitObject, mouseDown1());
      }
    }
  }

  // U restricts this to a press that armed the object through the message; other releases pass
  // without effect. The pointer may be anywhere at release, since no ray is cast here.
  if (input->getMouseButtonUp(0) && U) {
    scene().sendMessage(gameObject(), mouseUp1());
    U = false;
  }
}

void ObjectOrbit::describe(TypeBuilder<ObjectOrbit>& t) {
  using C = ObjectOrbit;
  t.name("ObjectOrbit").base<Component>()
      .field<&C::target>("target")
          .about("set to the own transform at start; not read otherwise")
      .field<&C::myObj>("myObj")
          .about("the transform turned and moved; set to the own transform at start, whatever scene data held")
      .field<&C::offset>("offset")
          .about("drift, world units per second, while orbiting")
      .field<&C::cameraRotSide>("cameraRotSide")
          .about("requested yaw; never wrapped")
      .field<&C::cameraRotUp>("cameraRotUp")
          .about("requested pitch; never wrapped")
      .field<&C::cameraRotSideCur>("cameraRotSideCur")
          .about("displayed yaw")
      .field<&C::cameraRotUpCur>("cameraRotUpCur")
          .about("displayed pitch")
      .field<&C::distance>("distance")
          .about("copied into `anotherDistance` every orbiting frame")
      .field<&C::minimumDistance>("minimumDistance")
          .about("scene-settable; not read")
      .field<&C::maximumDistance>("maximumDistance")
          .about("scene-settable; not read")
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
          .about("1 unless exactly one touch is down, recomputed every frame; non-zero suspends orbiting")
      .field<&C::startMousePosition>("startMousePosition")
          .about("pointer position at the previous frame of a secondary-button drag")
      .field<&C::rotup>("rotup")
          .about("secondary-button drags also tilt (pitch), and the pitch eases")
      .field<&C::U>("U")
          .about("true from an `OnMouseDown1` until the next release of the primary button")
      .staticField("instance", &C::instance)
          .about("singleton cache of `Instance`")
      .op<&C::OnPress>("OnPress")
      .op<&C::OnMouseDown1>("OnMouseDown1")
      .op<&C::OnMouseUp1>("OnMouseUp1");
}

}  // namespace exhibit
