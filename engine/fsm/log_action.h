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

  static void describe(TypeBuilder<LogAction>& t) {
    t.name("engine.fsm.LogAction").base<FsmAction>()
        .field<&LogAction::text>("text")
            .about("the text written to the log").field<&LogAction::everyFrame>("everyFrame")
            .about("log again every frame while the state is active");
  }

 private:
  void write() const;
};

}  // namespace exhibit
