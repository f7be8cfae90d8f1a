#pragma once
#include "engine/fsm/fsm_action.h"

namespace exhibit {

// engine.fsm.AddIntAction: adds `add` to `intVariable` on enter (and with
// `everyFrame` on every update, never finishing); the sum wraps like a 32-bit int.
class AddIntAction : public FsmAction {
 public:
  FsmInt intVariable;
  FsmInt add;
  FsmBool everyFrame;

  void reset() override;
  void onEnter() override;
  void onUpdate() override;
  std::string errorCheck() const override;

  static void describe(TypeBuilder<AddIntAction>& t);

 private:
  void apply();
};

}  // namespace exhibit
