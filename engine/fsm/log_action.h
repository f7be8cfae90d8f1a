#pragma once
#include "engine/fsm/fsm_action.h"

namespace exhibit {

// engine.fsm.LogAction: writes `text` to the engine log (information) on
// enter, and with `everyFrame` on every update as well; finishes at once
// without it. A text that is none logs nothing.
class LogAction : public FsmAction {
 public:
  FsmString text;
  FsmBool everyFrame;

  void reset() override;
  void onEnter() override;
  void onUpdate() override;
  std::string errorCheck() const override;

  static void describe(TypeBuilder<LogAction>& t);

 private:
  void write() const;
};

}  // namespace exhibit
