#pragma once
#include "engine/fsm/fsm_action.h"

namespace exhibit {

// simpleLoopCounter: on every enter adds `loopAdd` to `currentCount` (32-bit
// wrapping) and branches by comparing the new count with `maxCount`: `equal`,
// `lessThan` or `greaterThan` goes to the owning machine. It never finishes
// by itself; the state leaves through the event it sent. `everyFrame` is kept
// for scene data but read by no hook: the count moves once per enter.
class simpleLoopCounter : public FsmAction {
 public:
  FsmInt maxCount = FsmInt(0);
  FsmInt currentCount = FsmInt(0);
  FsmInt loopAdd = FsmInt(1);
  FsmEvent equal;
  FsmEvent lessThan;
  FsmEvent greaterThan;
  bool everyFrame = false;

  void reset() override;
  void onEnter() override;
  std::string errorCheck() const override;

  static void describe(TypeBuilder<simpleLoopCounter>& t);
};

}  // namespace exhibit
