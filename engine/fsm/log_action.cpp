/*
 * Logs a text through one helper shared by the enter and update hooks; the helper skips a text
 * without a value, so neither hook checks.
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

std::string LogAction::errorCheck() const { return text.isNone() ? "This action needs a text to log." : ""; }

}  // namespace exhibit
