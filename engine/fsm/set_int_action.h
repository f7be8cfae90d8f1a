#pragma once
#include "engine/fsm/fsm_action.h"

namespace exhibit {

// engine.fsm.SetIntAction: writes `intValue` into `intVariable` on enter (and
// with `everyFrame` on every update, never finishing).
class SetIntAction : public FsmAction {
 public:
  FsmInt intVariable;
  FsmInt intValue;
  FsmBool everyFrame;

  void reset() override;
  void onEnter() override;
  void onUpdate() override;
  std::string errorCheck() const override;

  static void describe(TypeBuilder<SetIntAction>& t) {
    t.name("engine.fsm.SetIntAction").base<FsmAction>()
        .field<&SetIntAction::intVariable>("intVariable")
            .about("the int variable to set")
        .field<&SetIntAction::intValue>("intValue")
            .about("the value it gets")
        .field<&SetIntAction::everyFrame>("everyFrame")
            .about("set again every frame while the state is active");
  }
};

}  // namespace exhibit
