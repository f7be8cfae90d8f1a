/*
 * Takes one of three routes on enter: to every machine, to its own machine, or to one found by
 * name and remembered by handle.
 */
#include "engine/fsm/send_event_action.h"

#include "engine/core/scene.h"
#include "engine/fsm/state_machine.h"

namespace exhibit {

void SendEventAction::reset() {
  event.clear();
  toMachine.clear();
  broadcast = FsmBool(false);
}

void SendEventAction::onEnter() {
  // Comes first so that each early return below leaves the action finished.
  finish();
  if (event.isNone()) return;
  if (broadcast.value()) {
    broadcastEvent(scene(), event.name());
    return;
  }
  // Also taken when toMachine is bound to a variable that holds none.
  if (!toMachine.hasValue()) {
    sendEvent(event);
    return;
  }
  // Looked up once and kept while that machine lives and keeps its name.
  auto* machine = static_cast<StateMachine*>(ObjectTable::get().find(target_));
  // The name test also catches a changed toMachine variable: with "door" kept and "lamp" now
  // wanted, the scene is searched again.
  if (!machine || machine->name != toMachine.value()) {
    machine = findMachine(scene(), toMachine.value());
    target_ = machine ? machine->handle() : Handle{};
  }
  // If this is the action's own machine, it is busy running this hook, so the event is queued
  // until onEnter returns.
  if (machine) machine->sendEvent(event.name());
  else scene().log().warning("SendEventAction in the state '" + stateName() + "': no state machine named '" +
                             toMachine.value() + "'");
}

std::string SendEventAction::errorCheck() const { return event.isNone() ? "This action requires an event!" : ""; }

void SendEventAction::describe(TypeBuilder<SendEventAction>& t) {
  t.name("engine.fsm.SendEventAction").base<FsmAction>()
      .field<&SendEventAction::event>("event")
          .about("the event to send")
      .field<&SendEventAction::toMachine>("toMachine")
          .about("the machine that receives it (none: this machine)")
      .field<&SendEventAction::broadcast>("broadcast")
          .about("send it to every machine of the scene");
}

}  // namespace exhibit
