#include "behaviour/fsm/activate_multiple.h"

#include "behaviour/common/collider_switch.h"

namespace exhibit {

namespace {

// By index: a hook run by an activation may add children to the object.
void setActiveRecursively(GameObject& object, bool state) {
  object.setActive(state);
  for (size_t i = 0; i < object.children().size(); ++i) setActiveRecursively(*object.children()[i], state);
}

}  // namespace

// ---- ActivateMultipleObjects

void ActivateMultipleObjects::reset() {
  gameObjects.assign(1, FsmOwnerDefault());
  activate = FsmBool(true);
  recursive = FsmBool(true);
  resetOnExit = false;
  activatedgameObjects = {};
}

void ActivateMultipleObjects::onEnter() {
  DoActivateObject();
  finish();
}

void ActivateMultipleObjects::setState(GameObject& object, bool state) const {
  if (recursive.value()) setActiveRecursively(object, state);
  else object.setActive(state);
}

void ActivateMultipleObjects::DoActivateObject() {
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

void ActivateMultipleObjects::onExit() {
  if (!resetOnExit) return;
  if (GameObject* object = activatedgameObjects.get()) setState(*object, !activate.value());
}

void ActivateMultipleObjects::describe(TypeBuilder<ActivateMultipleObjects>& t) {
  using A = ActivateMultipleObjects;
  t.name("ActivateMultipleObjects").category(kActionCategory).base<FsmAction>()
      .field<&A::gameObjects>("gameObjects")
          .about("the objects to switch")
      .field<&A::activate>("activate")
          .about("the state to set")
      .field<&A::recursive>("recursive")
          .about("objects: set the state on each object and all its descendants; colliders: read but without effect")
      .field<&A::resetOnExit>("resetOnExit")
          .about("on exit, set the opposite state again")
      .field<&A::activatedgameObjects>("activatedgameObjects")
          .about("the last object switched on enter; the only one reset on exit");
}

// ---- ActivateMultipleColliders

void ActivateMultipleColliders::reset() {
  gameObjects.assign(1, FsmOwnerDefault());
  activate = FsmBool(true);
  recursive = FsmBool(true);
  resetOnExit = false;
  activatedgameObjects = {};
}

void ActivateMultipleColliders::onEnter() {
  DoActivateObject();
  finish();
}

void ActivateMultipleColliders::DoActivateObject() {
  activatedgameObjects = {};
  (void)recursive.value();  // read, as authored data expects, but a collider has no descendants to switch
  const bool state = activate.value();
  for (const FsmOwnerDefault& entry : gameObjects) {
    GameObject* object = resolve(entry);
    if (!object) break;
    setColliderEnabled(*object, state);
    activatedgameObjects = Ref<GameObject>(object);
  }
}

void ActivateMultipleColliders::onExit() {
  if (!resetOnExit) return;
  if (GameObject* object = activatedgameObjects.get()) setColliderEnabled(*object, !activate.value());
}

void ActivateMultipleColliders::describe(TypeBuilder<ActivateMultipleColliders>& t) {
  using A = ActivateMultipleColliders;
  t.name("ActivateMultipleColliders").category(kActionCategory).base<FsmAction>()
      .field<&A::gameObjects>("gameObjects")
          .about("the objects to switch")
      .field<&A::activate>("activate")
          .about("the state to set")
      .field<&A::recursive>("recursive")
          .about("objects: set the state on each object and all its descendants; colliders: read but without effect")
      .field<&A::resetOnExit>("resetOnExit")
          .about("on exit, set the opposite state again")
      .field<&A::activatedgameObjects>("activatedgameObjects")
          .about("the last object switched on enter; the only one reset on exit");
}

}  // namespace exhibit
