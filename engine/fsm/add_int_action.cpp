/*
 * Adds an amount to an int variable once on entering a state, or on entering and again every
 * frame.
 */
#include "engine/fsm/add_int_action.h"

#include <cstdint>

namespace exhibit {

void AddIntAction::reset() {
  intVariable.clear();
  add = FsmInt(1);
  everyFrame = FsmBool(false);
}

void AddIntAction::apply() {
  // Added as unsigned because signed overflow is undefined in C++: 2147483647 + 1 gives
  // -2147483648.
  uint32_t sum = static_cast<uint32_t>(intVariable.value()) + static_cast<uint32_t>(add.value());
  intVariable.set(static_cast<int32_t>(sum));
}

void AddIntAction::onEnter() {
  apply();
  // Left unfinished, the action keeps getting onUpdate, which is what repeats the addition.
  if (!everyFrame.value()) finish();
}

void AddIntAction::onUpdate() { apply(); }

std::string AddIntAction::errorCheck() const {
  return intVariable.usesVariable() ? "" : "intVariable should name an int variable: {\"var\": \"name\"}";
}

void AddIntAction::describe(TypeBuilder<AddIntAction>& t) {
  t.name("engine.fsm.AddIntAction").base<FsmAction>()
      .field<&AddIntAction::intVariable>("intVariable")
          .about("the int variable to add to")
      .field<&AddIntAction::add>("add")
          .about("the amount added")
      .field<&AddIntAction::everyFrame>("everyFrame")
          .about("add again every frame while the state is active");
}

}  // namespace exhibit
