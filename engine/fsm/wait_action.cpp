/*
 * Waits by comparing the scene's time with the time noted on entry, so entering the state again
 * restarts the wait.
 */
#include "engine/fsm/wait_action.h"

#include "engine/core/scene.h"

namespace exhibit {

void WaitAction::reset() {
  time = FsmFloat(1.0f);
  finishEvent.clear();
}

void WaitAction::onEnter() {
  enteredAt_ = scene().time().time;
  if (time.value() <= 0.0f) done();
}

void WaitAction::onUpdate() {
  // The 1e-9 absorbs rounding in the sums; the wait length is read afresh here, so changing it
  // mid-wait moves the end.
  if (scene().time().time + 1e-9 >= enteredAt_ + time.value()) done();
}

void WaitAction::done() {
  finish();
  sendEvent(finishEvent);
}

void WaitAction::describe(TypeBuilder<WaitAction>& t) {
  t.name("engine.fsm.WaitAction").base<FsmAction>()
      .field<&WaitAction::time>("time")
          .about("how long to wait").unit("seconds").field<&WaitAction::finishEvent>("finishEvent")
          .about("the event sent when the time is up");
}

}  // namespace exhibit
