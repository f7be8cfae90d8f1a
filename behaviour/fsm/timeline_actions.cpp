/*
 * Lets state machine states read and drive a timeline director. The actions share one frame:
 * entering resolves the target object and caches its director, then timelineAction passes that
 * director to the action's own apply. This happens once, followed by finish, or on every update
 * when everyFrame is set. The describe functions register each action through describeFrame, with
 * a callback that adds the fields particular to that action.
 */
#include "behaviour/fsm/timeline_actions.h"

namespace exhibit {

// The cached director is dropped along with the settings, so none from an earlier run survives.
// resetValues runs last, once the shared fields are back at their defaults.
void TimelineControlAction::reset() {
  gameObject.clear();
  everyFrame = FsmBool(false);
  timeline = {};
  resetValues();
}

// The director is looked up once per enter, and one added to the object later is not noticed until
// the next enter. The reference is assigned even when no object resolves, which clears the
// director of the previous enter.
void TimelineControlAction::onEnter() {
  GameObject* object = resolve(gameObject);
  timeline = Ref<Director>(object ? object->getComponent<Director>() : nullptr);
  // With everyFrame the enter only caches, and the first apply comes with the first update.
  // Without it the action finishes even if no director was found, so a missing target does not
  // block the state.
  if (everyFrame.value()) return;
  timelineAction();
  finish();
}

// The flag is read afresh on each update. Switching it off while the action runs stops the
// applying but does not finish the action.
void TimelineControlAction::onUpdate() {
  if (everyFrame.value()) timelineAction();
}

// Resolving again is only a check that the target still exists. The director used is the cached
// one, so a target that now names another object does not redirect the action before the next
// enter.
void TimelineControlAction::timelineAction() {
  if (!resolve(gameObject)) return;
  // A director destroyed since the enter reads as none.
  if (Director* director = timeline.get()) apply(*director);
}

// A director with no timeline sets the variable to none, so an asset stored by an earlier read
// does not linger.
void getTimelinePlayableAsset::apply(Director& d) {
  if (d.timeline) playableObject.set(FsmObjectValue::of(static_cast<Asset*>(d.timeline)));
  else playableObject.setNone();
}

// Registration: the frame (gameObject, own fields, everyFrame, timeline).

void enableTimeline::describe(TypeBuilder<enableTimeline>& t) {
  // Since b is a generic parameter, the word template is needed before field; without it the
  // compiler would read the following angle bracket as less-than.
  describeFrame(t, "enableTimeline", [](auto& b) { b.template field<&enableTimeline::enable>("enable").about("true enables the director, false disables it"); });
}
void getTimelineCurrentTime::describe(TypeBuilder<getTimelineCurrentTime>& t) {
  describeFrame(t, "getTimelineCurrentTime",
                [](auto& b) { b.template field<&getTimelineCurrentTime::currentTime>("currentTime").about("the variable that receives the director's time (seconds)"); });
}
void getTimelineDirectorWrapMode::describe(TypeBuilder<getTimelineDirectorWrapMode>& t) {
  describeFrame(t, "getTimelineDirectorWrapMode",
                [](auto& b) { b.template field<&getTimelineDirectorWrapMode::wrapMode>("wrapMode").about("the director's wrap mode (Hold, Loop, None): the variable that receives it, or the mode to set"); });
}
void getTimelineDuration::describe(TypeBuilder<getTimelineDuration>& t) {
  // The object returned by about depends on b as well, so each further field in the chain repeats
  // the word template.
  describeFrame(t, "getTimelineDuration", [](auto& b) {
    b.template field<&getTimelineDuration::duration>("duration").about("the variable that receives the timeline's length (seconds)")
        .template field<&getTimelineDuration::_duration>("_duration").about("the length read, kept by the action");
  });
}
void getTimelineIntialTime::describe(TypeBuilder<getTimelineIntialTime>& t) {
  describeFrame(t, "getTimelineIntialTime", [](auto& b) { b.template field<&getTimelineIntialTime::time>("time").about("the initial or current time to set (seconds), or the variable that receives it"); });
}
void getTimelinePlayableAsset::describe(TypeBuilder<getTimelinePlayableAsset>& t) {
  describeFrame(t, "getTimelinePlayableAsset", [](auto& b) {
    b.template field<&getTimelinePlayableAsset::playableObject>("playableObject").about("the timeline asset as an object variable")
        .template field<&getTimelinePlayableAsset::playable>("playable").about("the timeline asset read or set");
  });
}
void getTimelineState::describe(TypeBuilder<getTimelineState>& t) {
  describeFrame(t, "getTimelineState", [](auto& b) {
    b.template field<&getTimelineState::playing>("playing").about("the variable that receives whether the director plays").template field<&getTimelineState::_playstate>("_playstate").about("the director's state read, kept by the action");
  });
}
void getTimelineUpdateMode::describe(TypeBuilder<getTimelineUpdateMode>& t) {
  describeFrame(t, "getTimelineUpdateMode",
                [](auto& b) { b.template field<&getTimelineUpdateMode::updateMode>("updateMode").about("the director's update mode: the variable that receives it, or the mode to set"); });
}
// Pausing takes no settings of its own, so the callback is empty and only the shared frame is
// registered; playing, resuming and stopping do the same.
void pauseTimeline::describe(TypeBuilder<pauseTimeline>& t) { describeFrame(t, "pauseTimeline", [](auto&) {}); }
void playTimeline::describe(TypeBuilder<playTimeline>& t) { describeFrame(t, "playTimeline", [](auto&) {}); }
void resumeTimeline::describe(TypeBuilder<resumeTimeline>& t) { describeFrame(t, "resumeTimeline", [](auto&) {}); }
// The description of time is word for word that of getTimelineIntialTime and
// setTimelineIntialTime, so a change of wording belongs in all three.
void setTimelineCurrentTime::describe(TypeBuilder<setTimelineCurrentTime>& t) {
  describeFrame(t, "setTimelineCurrentTime", [](auto& b) { b.template field<&setTimelineCurrentTime::time>("time").about("the initial or current time to set (seconds), or the variable that receives it"); });
}
void setTimelineDirectorWrapMode::describe(TypeBuilder<setTimelineDirectorWrapMode>& t) {
  describeFrame(t, "setTimelineDirectorWrapMode",
                [](auto& b) { b.template field<&setTimelineDirectorWrapMode::wrapMode>("wrapMode").about("the director's wrap mode (Hold, Loop, None): the variable that receives it, or the mode to set"); });
}
void setTimelineIntialTime::describe(TypeBuilder<setTimelineIntialTime>& t) {
  describeFrame(t, "setTimelineIntialTime", [](auto& b) { b.template field<&setTimelineIntialTime::time>("time").about("the initial or current time to set (seconds), or the variable that receives it"); });
}
// Registers the same two field names as getTimelinePlayableAsset, but through this class's own
// member pointers; a field renamed in one is not renamed in the other.
void setTimelinePlayableAsset::describe(TypeBuilder<setTimelinePlayableAsset>& t) {
  describeFrame(t, "setTimelinePlayableAsset", [](auto& b) {
    b.template field<&setTimelinePlayableAsset::playableObject>("playableObject").about("the timeline asset as an object variable")
        .template field<&setTimelinePlayableAsset::playable>("playable").about("the timeline asset read or set");
  });
}
void setTimelineUpdateMode::describe(TypeBuilder<setTimelineUpdateMode>& t) {
  describeFrame(t, "setTimelineUpdateMode",
                [](auto& b) { b.template field<&setTimelineUpdateMode::updateMode>("updateMode").about("the director's update mode: the variable that receives it, or the mode to set"); });
}
void stopTimeline::describe(TypeBuilder<stopTimeline>& t) { describeFrame(t, "stopTimeline", [](auto&) {}); }

}  // namespace exhibit
