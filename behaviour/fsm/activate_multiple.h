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
class ActivateMultipleObjects : public FsmAction {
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

  static void describe(TypeBuilder<ActivateMultipleObjects>& t);

 private:
  void setState(GameObject& object, bool state) const;
};

// The same walk, switching the enabled flag of each object's collider (the
// first collider component); an object without one is passed over.
class ActivateMultipleColliders : public FsmAction {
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

  static void describe(TypeBuilder<ActivateMultipleColliders>& t);
};

}  // namespace exhibit
