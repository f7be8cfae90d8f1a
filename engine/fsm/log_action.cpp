/*
 * Logs through one helper that both hooks share; the enter hook decides whether updates follow,
 * since the machine skips finished actions.
 */
#include "engine/fsm/log_action.h"

#include "engine/core/scene.h"

namespace exhibit {

void LogAction::reset() {
  text = FsmString(std::string());
  everyFrame = FsmBool(false);
}

void LogAction::write() const {
  if (text.hasValue()) scene().log().info(text.value());
}

void LogAction::onEnter() {
  write();
  if (!everyFrame.value()) finish();
}

void LogAction::onUpdate() { write(); }

// Reports only an unbound text; one bound to a variable that holds none passes here, and write()
// then logs nothing.
std::string LogAction::errorCheck() const { return text.isNone() ? "This action needs a text to log." : ""; }

void LogAction::describe(TypeBuilder<LogAction>& t) {
  t.name("engine.fsm.LogAction").base<FsmAction>()
      .field<&LogAction::text>("text")
          .about("the text written to the log").field<&LogAction::everyFrame>("everyFrame")
          .about("log again every frame while the state is active");
}

}  // namespace exhibit
