#pragma once
#include "engine/core/object.h"
#include "engine/fsm/fsm_action.h"

namespace exhibit {

// engine.fsm.SendEventAction: on enter, sends `event` to this machine, to the
// machine named `toMachine` (the first in scene order on an active object), or
// with `broadcast` to every machine; then finishes. A `toMachine` that names no
// machine sends nothing and logs a warning.
class SendEventAction : public FsmAction {
 public:
  FsmEvent event;
  FsmString toMachine;  // none: this machine
  FsmBool broadcast;

  void reset() override;
  void onEnter() override;
  std::string errorCheck() const override;

  static void describe(TypeBuilder<SendEventAction>& t);

 private:
  Handle target_;  // the machine `toMachine` named when last looked up
};

}  // namespace exhibit
