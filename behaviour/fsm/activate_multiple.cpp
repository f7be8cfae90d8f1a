#include "behaviour/fsm/activate_multiple.h"

#include "behaviour/common/collider_switch.h"

namespace exhibit {

namespace {

// By index: a hook run by an activation may add children to the object.
void setActiveRecursively(GameObject& object, bool state) {
  // The parent goes first, so children added by its own hook are already in the list when the loop
  // starts and get the same state.
  object.setActive(state);
  for (size_t i = 0; i < object.children().size(); ++i) setActiveRecursively(*object.children()[i], state);
}

}  // namespace

void ActivateMultiple::reset() {
  gameObjects.assign(1, FsmOwnerDefault());
  activate = FsmBool(true);
  recursive = FsmBool(true);
  resetOnExit = false;
  activatedgameObjects = {};
}

void ActivateMultiple::onEnter() {
  DoActivateObject();
  finish();
}

void ActivateMultiple::DoActivateObject() {
  // Forget the previous enter's object, so that a walk that switches nothing
  // resets nothing on exit.
  activatedgameObjects = {};
  const bool state = activate.value();
  for (const FsmOwnerDefault& entry : gameObjects) {
    GameObject* object = resolve(entry);
    if (!object) break;
    setState(*object, state);
    activatedgameObjects = Ref<GameObject>(object);
  }
}

void ActivateMultiple::onExit() {
  if (!resetOnExit) return;
  if (GameObject* object = activatedgameObjects.get()) setState(*object, !activate.value());
}

void ActivateMultipleObjects::setState(GameObject& object, bool state) const {
  if (recursive.value()) setActiveRecursively(object, state);
  else object.setActive(state);
}

// A collider has no descendants to switch: `recursive` is not read.
void ActivateMultipleColliders::setState(GameObject& object, bool state) const {
  setColliderEnabled(object, state);
}

}  // namespace exhibit
