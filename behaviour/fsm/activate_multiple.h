#pragma once
#include <vector>

#include "engine/fsm/fsm_action.h"

namespace exhibit {

// Shows or hides a list of objects (ActivateMultipleObjects), or switches
// their colliders (ActivateMultipleColliders), on enter, then finishes.
//
// The list is walked in order and the walk stops at the first entry that
// names no object: later entries are not processed. `activatedgameObjects`
// keeps the last object of the walk, and with `resetOnExit` only that object
// gets the opposite state again when the state is left. `recursive` sets the
// object and every descendant (objects only; colliders read it without effect).
class ActivateMultiple : public FsmAction {
 public:
  std::vector<FsmOwnerDefault> gameObjects = std::vector<FsmOwnerDefault>(1);
  FsmBool activate = FsmBool(true);
  FsmBool recursive = FsmBool(true);
  bool resetOnExit = false;
  Ref<GameObject> activatedgameObjects;

  void reset() override;
  void onEnter() override;
  void onExit() override;
  void DoActivateObject();

 protected:
  virtual void setState(GameObject& object, bool state) const = 0;

  template <class C>
  static void describeFields(TypeBuilder<C>& t, const char* name) {
    t.name(name)
        .category(kActionCategory)
        .template base<FsmAction>()
        .template field<&C::gameObjects>("gameObjects")
        .about("the objects to switch")
        .template field<&C::activate>("activate")
        .about("the state to set")
        .template field<&C::recursive>("recursive")
        .about("objects: set the state on each object and all its descendants; colliders: read but without effect")
        .template field<&C::resetOnExit>("resetOnExit")
        .about("on exit, set the opposite state again")
        .template field<&C::activatedgameObjects>("activatedgameObjects")
        .about("the last object switched on enter; the only one reset on exit");
  }
};

class ActivateMultipleObjects : public ActivateMultiple {
 public:
  static void describe(TypeBuilder<ActivateMultipleObjects>& t) { describeFields(t, "ActivateMultipleObjects"); }

 protected:
  void setState(GameObject& object, bool state) const override;
};

// The same walk, switching the enabled flag of each object's collider (the
// first collider component); an object without one is passed over.
class ActivateMultipleColliders : public ActivateMultiple {
 public:
  static void describe(TypeBuilder<ActivateMultipleColliders>& t) { describeFields(t, "ActivateMultipleColliders"); }

 protected:
  void setState(GameObject& object, bool state) const override;
};

}  // namespace exhibit
