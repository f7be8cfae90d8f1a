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
  // The name goes out without a test of its own: "" is an event like any
  // other. A name left out (none) is no event, so nothing is delivered, but
  // the clip takes the same path and its debug line shows the name as empty.
  static const std::string kNoName;
  const std::string& name = eventName ? *eventName : kNoName;
  if (broadcastAll) {
    if (Scene* scene = playable.graph().scene(); scene && eventName) broadcastEvent(*scene, name);
    if (enableDebug) debugLine(playable, "The event: " + name + " has been sent broadcast to all");
  } else if (StateMachine* machine = fsm.get()) {
    const std::string machineName = machine->name;  // the event may destroy the machine
    if (eventName) machine->sendEvent(name);
    if (enableDebug) debugLine(playable, "The event: " + name + " has been sent to FSM: " + machineName);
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
      .base<BasicPlayableBehaviour>()
      .field<&C::fsmObject>("fsmObject")
          .about("the machine that receives the event when `broadcastAll` is false")
      .field<&C::eventName>("eventName")
          .about("name of the event to send")
      .field<&C::broadcastAll>("broadcastAll")
          .about("true: broadcast the event to all state machines instead")
      .field<&C::enableDebug>("enableDebug")
          .about("true: write log lines about what was sent or missing")
      .property("fsm", [](const C& c) {
        StateMachine* m = c.fsm.get();
        return m ? Json(m->gameObject().refText()) : Json(nullptr);
      })
          .about("`fsmObject` resolved at graph start; not set in scene data");
}

}  // namespace exhibit
