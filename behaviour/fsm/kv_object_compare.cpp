#include "behaviour/fsm/kv_object_compare.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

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
  // A one-off comparison judges an answer: the owner (a dragged name tag) is
  // the question, the object it was dropped on the response.
  if (!everyFrame) {
    GameObject& o = owner();
    const GameObject* held = gameObjectVariable.object();
    const GameObject* group = o.parent();
    scene().learning().answered(group ? group->name : o.name, o.name, held ? held->name : "",
                                held == compareTo.object());
  }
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
  t.name("KVObjectCompare").base<FsmAction>()
      .field<&A::gameObjectVariable>("gameObjectVariable")
          .about("the object to judge")
      .field<&A::compareTo>("compareTo")
          .about("the object it should be")
      .field<&A::equalEvent>("equalEvent")
          .about("the event sent when the two objects are the same")
      .field<&A::notEqualEvent>("notEqualEvent")
          .about("the event sent when they differ")
      .field<&A::storeResult>("storeResult")
          .about("receives the answer")
      .field<&A::everyFrame>("everyFrame")
          .about("compare on enter and on every update, never finishing");
}

}  // namespace exhibit
