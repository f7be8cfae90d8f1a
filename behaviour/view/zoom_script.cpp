#include "behaviour/view/zoom_script.h"

#include "behaviour/common/clamps.h"
#include "behaviour/common/instance.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"

namespace exhibit {

namespace {

// The wheel zooms only in the desktop editors and the Windows player; phones,
// tablets and the web build ignore it.
bool wheelZooms(RuntimePlatform p) {
  switch (p) {
    case RuntimePlatform::WindowsEditor:
    case RuntimePlatform::OSXEditor:
    case RuntimePlatform::WindowsPlayer:
      return true;
    default:
      return false;
  }
}

}  // namespace

ZoomScript* ZoomScript::Instance(Scene& scene) { return instanceOf(scene, instance); }

void ZoomScript::awake() {
  if (Transform* t = targetObject.get()) {
    originalScale = t->localScale;
    captured_ = true;
  }
}

void ZoomScript::onEnable() { ResetZoom(); }

void ZoomScript::start() { input_ = scene().service<Input>(); }

void ZoomScript::lateUpdate() { zoomStep(input_, scene().time().deltaTime); }

void ZoomScript::ResetZoom() {
  Transform* t = targetObject.get();
  // A target given only after creation has its scale taken at the first
  // reset instead, so the reset never shrinks it to a scale never captured.
  if (t && !captured_) {
    originalScale = t->localScale;
    captured_ = true;
  }
  initialFingersDistance = 0.0f;
  initialScale = originalScale;
  if (t) t->localScale = originalScale;
}

void ZoomScript::clampToBox(Transform& target) const {
  target.localScale = minEach(maxEach(target.localScale, minScale), maxScale);
}

void ZoomScript::zoomStep(const Input* input, float deltaTime) {
  if (!input) return;
  Transform* target = targetObject.get();

  if (wheelZooms(input->platform()) || (wheelInBrowser && input->platform() == RuntimePlatform::WebGLPlayer)) {
    const float w = input->axis(InputAxis::MouseScrollWheel);
    if (target) {
      target->localScale += glm::vec3(w * deltaTime * zoomSpeed);
      clampToBox(*target);
    }
  }

  fingersOnScreen = 0;
  for (const Touch& touch : input->touches()) {
    ++fingersOnScreen;
    if (fingersOnScreen != 2) continue;
    const float d = glm::distance(input->getTouch(0).position, input->getTouch(1).position);
    // A pinch needs something to scale; without a target the measure is kept.
    if (touch.phase == TouchPhase::Began) {
      initialFingersDistance = d;
      if (target) initialScale = target->localScale;
    } else {
      currentFingersDistance = d;
      scaleFactor = d / initialFingersDistance;
      if (target) {
        target->localScale = initialScale * scaleFactor;
        clampToBox(*target);
      }
    }
  }
}

bool ZoomScript::CursorOnMe() {
  const Collider* own = gameObject().getComponent<Collider>();
  // A query may come before the first frame's start hooks.
  const Input* input = input_ ? input_ : scene().service<Input>();
  if (!own || !input) return false;
  Camera* cam = Camera::main(scene());
  if (!cam) return false;
  raycastAll(scene(), cam->screenPointToRay(input->mousePosition()), hits_);
  for (const RaycastHit& hit : hits_)
    if (hit.collider.get() == own) return true;
  return false;
}

void ZoomScript::describe(TypeBuilder<ZoomScript>& t) {
  using C = ZoomScript;
  t.name("ZoomScript").base<Component>()
      .staticField("instance", &C::instance)
      .field<&C::isSotpZoom>("isSotpZoom")
      .field<&C::initialFingersDistance>("initialFingersDistance")
      .field<&C::initialScale>("initialScale")
      .field<&C::originalScale>("originalScale")
      .field<&C::minScale>("minScale")
      .field<&C::maxScale>("maxScale")
      .field<&C::fingersOnScreen>("fingersOnScreen")
      .field<&C::currentFingersDistance>("currentFingersDistance")
      .field<&C::scaleFactor>("scaleFactor")
      .field<&C::zoomSpeed>("zoomSpeed")
      .field<&C::targetObject>("targetObject")
      .field<&C::wheelInBrowser>("wheelInBrowser")
      .op<&C::ResetZoom>("ResetZoom")
      .op<&C::CursorOnMe>("CursorOnMe");
}

}  // namespace exhibit
