#pragma once
#include "engine/fsm/fsm_action.h"

namespace exhibit {

// KVObjectCompare: branches a state machine on which scene object a variable
// holds, such as the object a drag-and-drop action stored as its drop
// result. On enter (and on every update with `everyFrame`) the object of
// `gameObjectVariable` is compared with `compareTo`: the same object, or none
// on both sides, is equal. `storeResult` (if bound) takes the answer and
// `equalEvent` or `notEqualEvent` (if set) goes to the owning machine.
// Without `everyFrame` the action finishes after its one comparison.
class KVObjectCompare : public FsmAction {
 public:
  FsmGameObject gameObjectVariable;
  FsmGameObject compareTo;
  FsmEvent equalEvent;
  FsmEvent notEqualEvent;
  FsmBool storeResult;
  bool everyFrame = false;

  void reset() override;
  void onEnter() override;
  void onUpdate() override;

  static void describe(TypeBuilder<KVObjectCompare>& t);

 private:
  void compare();
};

}  // namespace exhibit
