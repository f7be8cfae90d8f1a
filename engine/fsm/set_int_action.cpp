/*
 * Copies one int binding into another on enter, and again on each update while the action stays
 * unfinished.
 */
#include "engine/fsm/set_int_action.h"

namespace exhibit {

void SetIntAction::reset() {
  intVariable.clear();
  intValue = FsmInt(0);
  everyFrame = FsmBool(false);
}

void SetIntAction::onEnter() {
  // An intValue that is none reads as 0, so 0 is written.
  intVariable.set(intValue.value());
  if (!everyFrame.value()) finish();
}

void SetIntAction::onUpdate() { intVariable.set(intValue.value()); }

// A literal would accept set() too, but only the action's own constant would change, so a variable
// binding is required.
std::string SetIntAction::errorCheck() const {
  return intVariable.usesVariable() ? "" : "intVariable should name an int variable: {\"var\": \"name\"}";
}

void SetIntAction::describe(TypeBuilder<SetIntAction>& t) {
  t.name("engine.fsm.SetIntAction").base<FsmAction>()
      .field<&SetIntAction::intVariable>("intVariable")
          .about("the int variable to set")
      .field<&SetIntAction::intValue>("intValue")
          .about("the value it gets")
      .field<&SetIntAction::everyFrame>("everyFrame")
          .about("set again every frame while the state is active");
}

}  // namespace exhibit
