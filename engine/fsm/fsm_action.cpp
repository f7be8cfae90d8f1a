/*
 * Connects an action to the machine that runs it, forwarding events, lookups and the news that it
 * has finished.
 */
#include "engine/fsm/fsm_action.h"

#include "engine/fsm/state_machine.h"

namespace exhibit {

void FsmAction::finish() {
  if (finished_) return;
  finished_ = true;
  // The flag is already set, so a repeated call cannot notify twice; outside an active state the
  // machine is not told.
  if (entered_) machine_->actionFinished();
}

GameObject& FsmAction::owner() const { return machine_->gameObject(); }

Scene& FsmAction::scene() const { return machine_->scene(); }

void FsmAction::sendEvent(const FsmEvent& event) const {
  if (!event.isNone()) machine_->sendEvent(event.name());
}

void FsmAction::sendEvent(std::string_view event) const { machine_->sendEvent(event); }

const std::string& FsmAction::stateName() const { return machine_->stateName(state_); }

void FsmAction::describe(TypeBuilder<FsmAction>& t) {
  t.name("engine.fsm.Action").category(kActionCategory).abstract();
}

}  // namespace exhibit
