#include "behaviour/timeline/fsm_timeline_event.h"

#include "engine/core/scene.h"
#include "engine/timeline/playable_graph.h"

namespace exhibit {

namespace {

void debugLine(Playable playable, const std::string& text) {
  if (Scene* scene = playable.graph().scene()) scene->log().info(text);
}

}  // namespace

void fsmTimelineEvent::onGraphStart(Playable playable) {
  fsm = Ref<StateMachine>(fsmObject.resolve(playable.graph().resolver()));
}

void fsmTimelineEvent::onBehaviourPlay(Playable playable, const FrameData&) {
  // An event that has no name at all cannot be sent; saying it was would be
  // a lie, so the debug line names what is missing instead.
  if (!eventName) {
    if (enableDebug) debugLine(playable, "You are missing an event name.");
    return;
  }
  if (broadcastAll) {
    if (Scene* scene = playable.graph().scene()) broadcastEvent(*scene, *eventName);
    if (enableDebug) debugLine(playable, "The event: " + *eventName + " has been sent broadcast to all");
  } else if (StateMachine* machine = fsm.get()) {
    const std::string machineName = machine->name;  // the event may destroy the machine
    machine->sendEvent(*eventName);
    if (enableDebug) debugLine(playable, "The event: " + *eventName + " has been sent to FSM: " + machineName);
  } else if (enableDebug) {
    debugLine(playable, "You are missing a FSM name.");
  }
}

void fsmTimelineEvent::processFrame(Playable playable, const FrameData&, Object*) {
  if (playable.time() > 0.0 && eventName && eventName->empty() && enableDebug)
    debugLine(playable, "You are missing an event name.");
}

void fsmTimelineEvent::describe(TypeBuilder<fsmTimelineEvent>& t) {
  using C = fsmTimelineEvent;
  t.name("fsmTimelineEvent")
      .category(TypeCategory::ClipAsset)
      .base<BasicPlayableBehaviour>()
      .field<&C::fsmObject>("fsmObject")
      .field<&C::eventName>("eventName")
      .field<&C::broadcastAll>("broadcastAll")
      .field<&C::enableDebug>("enableDebug")
      .property("fsm", [](const C& c) {
        StateMachine* m = c.fsm.get();
        return m ? Json(m->gameObject().refText()) : Json(nullptr);
      });
}

}  // namespace exhibit
