#pragma once
#include "engine/fsm/fsm_action.h"

namespace exhibit {

// engine.fsm.WaitAction: finishes `time` seconds of scaled time after the
// state was entered (on the first update at which that much has passed, as a
// routine's wait does), sending `finishEvent` if one is set. A time of 0 or
// less finishes on enter.
class WaitAction : public FsmAction {
 public:
  FsmFloat time;
  FsmEvent finishEvent;

  void reset() override;
  void onEnter() override;
  void onUpdate() override;

  static void describe(TypeBuilder<WaitAction>& t);

 private:
  void done();
  double enteredAt_ = 0.0;
};

}  // namespace exhibit
