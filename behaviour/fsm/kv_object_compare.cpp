/*
 * Compares two object variables and reports the answer twice, as a stored flag and as an event.
 * Entering and updating share one compare step.
 */
#include "behaviour/fsm/kv_object_compare.h"

namespace exhibit {

void KVObjectCompare::reset() {
  gameObjectVariable = FsmGameObject();
  compareTo = FsmGameObject();
  equalEvent.clear();
  notEqualEvent.clear();
  storeResult = FsmBool();
  everyFrame = false;
}

void KVObjectCompare::onEnter() {
  compare();
  // The event has already been sent when the action finishes.
  if (!everyFrame) finish();
}

void KVObjectCompare::onUpdate() {
  if (everyFrame) compare();
}

void KVObjectCompare::compare() {
  // A destroyed object reads as none, so it equals none and nothing else.
  const bool equal = gameObjectVariable.object() == compareTo.object();
  // Stored before the event is sent, so that whatever reacts to the event can read the new answer.
  storeResult.set(equal);
  sendEvent(equal ? equalEvent : notEqualEvent);
}

void KVObjectCompare::describe(TypeBuilder<KVObjectCompare>& t) {
  using A = KVObjectCompare;
  t.name("KVObjectCompare").category(kActionCategory).base<FsmAction>()
      .field<&A::gameObjectVariable>("gameObjectVariable")
      .field<&A::compareTo>("compareTo")
      .field<&A::equalEvent>("equalEvent")
      .field<&A::notEqualEvent>("notEqualEvent")
      .field<&A::storeResult>("storeResult")
      .field<&A::everyFrame>("everyFrame");
}

}  // namespace exhibit
