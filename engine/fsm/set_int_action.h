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

  static void describe(TypeBuilder<SetIntAction>& t);
};

}  // namespace exhibit
