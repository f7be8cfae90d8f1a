#include "behaviour/view/object_orbit_clamped.h"

#include "behaviour/common/clamps.h"
#include "behaviour/common/instance.h"
#include "behaviour/common/interpolation.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"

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
      return false;
  }
}

}  // namespace

ObjectOrbitClamped* ObjectOrbitClamped::Instance(Scene& scene) { return instanceOf(scene, instance); }

void ObjectOrbitClamped::start() {
  if (!target) target = Ref<Transform>(&transform());
  input_ = scene().service<Input>();
  startSide_ = cameraRotSide;
  startUp_ = cameraRotUp;
}

void ObjectOrbitClamped::ResetView() {
  cameraRotSide = cameraRotSideCur = startSide_;
  cameraRotUp = cameraRotUpCur = startUp_;
  if (Transform* tr = target.get()) tr->setLocalEulerAngles({cameraRotUpCur, cameraRotSideCur, 0.0f});
}

void ObjectOrbitClamped::lateUpdate() { orbitStep(input_, scene().time().deltaTime); }

void ObjectOrbitClamped::orbitStep(const Input* input, float deltaTime) {
  const int touches = input ? input->touchCount() : 0;
  if (touches == 0 || touches == 2) {
    stoporbit = 0;
    ItsOneFingure = false;
  }
  if (orbitPaused || stoporbit != 0 || ItsOneFingure) return;

  if (input) {
    if (touches == 1 && input->getTouch(0).phase == TouchPhase::Moved) {
      cameraRotSide += input->axis(InputAxis::MouseX);
      cameraRotUp -= input->axis(InputAxis::MouseY);
    }
    if (pointerButtonDrives(input->platform()) && input->getMouseButton(0)) {
      cameraRotSide += input->axis(InputAxis::MouseX) * speed;
      cameraRotUp -= input->axis(InputAxis::MouseY) * speed;
    }
    if (keySpeed != 0.0f) {
      // Right turns like a drag to the right; up tilts like a drag upward.
      cameraRotSide += input->axis(InputAxis::Horizontal) * keySpeed * deltaTime;
      cameraRotUp -= input->axis(InputAxis::Vertical) * keySpeed * deltaTime;
    }
  }

  if (isRistrictRoteSide) cameraRotSide = clampRange(cameraRotSide, minRoteSide, maxRoteSide);
  if (isRistrictRoteUp) cameraRotUp = clampRange(cameraRotUp, minRoteUp, maxRoteUp);

  const float t = clamp01(deltaTime * speed);
  cameraRotSideCur = lerpAngle(cameraRotSideCur, cameraRotSide, t);
  cameraRotUpCur = lerp(cameraRotUpCur, cameraRotUp, t);

  // A target destroyed since start leaves nothing to turn.
  if (Transform* tr = target.get()) tr->setLocalEulerAngles({cameraRotUpCur, cameraRotSideCur, 0.0f});
}

void ObjectOrbitClamped::describe(TypeBuilder<ObjectOrbitClamped>& t) {
  using C = ObjectOrbitClamped;
  t.name("Vendrake.ObjectOrbitClamped").base<Component>()
      .staticField("instance", &C::instance)
      .field<&C::target>("target")
      .field<&C::cameraRotSide>("cameraRotSide").finite()
      .field<&C::cameraRotUp>("cameraRotUp").finite()
      .field<&C::cameraRotSideCur>("cameraRotSideCur").finite()
      .field<&C::cameraRotUpCur>("cameraRotUpCur").finite()
      .field<&C::orbitPaused>("orbitPaused")
      .field<&C::count>("count").finite()
      .staticField("stoporbit", &C::stoporbit)
      .field<&C::ItsOneFingure>("ItsOneFingure")
      .field<&C::isRistrictRoteSide>("isRistrictRoteSide")
      .field<&C::minRoteSide>("minRoteSide").finite()
      .field<&C::maxRoteSide>("maxRoteSide").finite()
      .field<&C::isRistrictRoteUp>("isRistrictRoteUp")
      .field<&C::minRoteUp>("minRoteUp").finite()
      .field<&C::maxRoteUp>("maxRoteUp").finite()
      .field<&C::speed>("speed").finite()
      .field<&C::keySpeed>("keySpeed").finite()
      .op<&C::ResetView>("ResetView");
}

}  // namespace exhibit
