#pragma once
#include "engine/fsm/fsm_action.h"
#include "engine/timeline/director.h"

namespace exhibit {

// The timeline control actions: each drives or reads the director on the
// object `gameObject` names, by one operation (`timelineAction`).
//
// On enter the director is looked up on that object and kept in `timeline`.
// With `everyFrame` false the action acts once, there, and finishes; with it
// true it does not act on enter but on every later update, and never
// finishes. Each act re-resolves `gameObject` only to test that the object
// still exists and then uses the director found on enter; no object, or no
// director, does nothing. Times are doubles on the director and are narrowed
// to float when stored in float variables (widened when read from them).
class TimelineControlAction : public FsmAction {
 public:
  FsmOwnerDefault gameObject;
  // (each action's value fields follow here in its field order)
  FsmBool everyFrame = FsmBool(false);
  Ref<Director> timeline;

  void reset() override;
  void onEnter() override;
  void onUpdate() override;
  void timelineAction();

 protected:
  // The action's own values to their defaults.
  virtual void resetValues() {}
  virtual void apply(Director& director) = 0;

  // Registers the shared frame around the action's own fields.
  template <class C, class Own>
  static void describeFrame(TypeBuilder<C>& t, const char* name, Own own) {
    t.name(name).template base<FsmAction>().template field<&C::gameObject>("gameObject")
        .about("the object whose director the action works on (owner or a chosen object)");
    own(t);
    t.template field<&C::everyFrame>("everyFrame")
        .about("run again every frame while the state is active")
        .template field<&C::timeline>("timeline")
        .about("the director found on gameObject when the state is entered");
  }
};

// Sets the director component's enabled flag to `enable`.
class enableTimeline : public TimelineControlAction {
 public:
  FsmBool enable = FsmBool(true);
  static void describe(TypeBuilder<enableTimeline>& t);

 protected:
  void resetValues() override { enable = FsmBool(true); }
  void apply(Director& d) override { d.setEnabled(enable.value()); }
};

// Stores the director's time, narrowed to float.
class getTimelineCurrentTime : public TimelineControlAction {
 public:
  FsmFloat currentTime;
  static void describe(TypeBuilder<getTimelineCurrentTime>& t);

 protected:
  void resetValues() override { currentTime.clear(); }
  void apply(Director& d) override { currentTime.set(static_cast<float>(d.time())); }
};

// Stores the wrap mode (a DirectorWrapMode value).
class getTimelineDirectorWrapMode : public TimelineControlAction {
 public:
  FsmEnum wrapMode = FsmEnum::noneOf<DirectorWrapMode>();
  static void describe(TypeBuilder<getTimelineDirectorWrapMode>& t);

 protected:
  void apply(Director& d) override { wrapMode.set(FsmEnumValue::of(d.wrapMode)); }
};

// Stores the duration: the full double in `_duration`, the float nearest it
// in `duration`.
class getTimelineDuration : public TimelineControlAction {
 public:
  FsmFloat duration;
  double _duration = 0.0;
  static void describe(TypeBuilder<getTimelineDuration>& t);

 protected:
  void resetValues() override { duration.clear(); }
  void apply(Director& d) override {
    _duration = d.duration();
    duration.set(static_cast<float>(_duration));
  }
};

// Stores the initial time, narrowed to float.
class getTimelineIntialTime : public TimelineControlAction {
 public:
  FsmFloat time;
  static void describe(TypeBuilder<getTimelineIntialTime>& t);

 protected:
  void resetValues() override { time.clear(); }
  void apply(Director& d) override { time.set(static_cast<float>(d.initialTime)); }
};

// Stores the director's timeline asset in an object variable (none without one).
class getTimelinePlayableAsset : public TimelineControlAction {
 public:
  FsmObject playableObject;
  TimelineAsset* playable = nullptr;  // kept for scene data; not used
  static void describe(TypeBuilder<getTimelinePlayableAsset>& t);

 protected:
  void resetValues() override { playableObject.clear(); }
  void apply(Director& d) override;
};

// Stores the play state in `_playstate` and sets `playing` exactly when it
// is playing (a delayed director is not).
class getTimelineState : public TimelineControlAction {
 public:
  // The two director states the action tells apart.
  enum class Playstate { Paused = 0, Playing = 1 };

  FsmBool playing = FsmBool(false);
  PlayState _playstate = PlayState::Paused;
  static void describe(TypeBuilder<getTimelineState>& t);

 protected:
  void resetValues() override { playing = FsmBool(false); }
  void apply(Director& d) override {
    _playstate = d.state();
    playing.set(_playstate == PlayState::Playing);
  }
};

// Stores the update mode (a DirectorUpdateMode value).
class getTimelineUpdateMode : public TimelineControlAction {
 public:
  FsmEnum updateMode = FsmEnum::noneOf<DirectorUpdateMode>();
  static void describe(TypeBuilder<getTimelineUpdateMode>& t);

 protected:
  void apply(Director& d) override { updateMode.set(FsmEnumValue::of(d.updateMode)); }
};

class pauseTimeline : public TimelineControlAction {
 public:
  static void describe(TypeBuilder<pauseTimeline>& t);

 protected:
  void apply(Director& d) override { d.pause(); }
};

class playTimeline : public TimelineControlAction {
 public:
  static void describe(TypeBuilder<playTimeline>& t);

 protected:
  void apply(Director& d) override { d.play(); }
};

// Evaluates at the current time first, so that the scene shows that time on
// the frame the director resumes.
class resumeTimeline : public TimelineControlAction {
 public:
  static void describe(TypeBuilder<resumeTimeline>& t);

 protected:
  void apply(Director& d) override {
    d.evaluate();
    d.resume();
  }
};

// Sets the time and evaluates, so that the scene shows it at once (paused or not).
class setTimelineCurrentTime : public TimelineControlAction {
 public:
  FsmFloat time;
  static void describe(TypeBuilder<setTimelineCurrentTime>& t);

 protected:
  void resetValues() override { time.clear(); }
  void apply(Director& d) override {
    d.setTime(static_cast<double>(time.value()));
    d.evaluate();
  }
};

// Sets the wrap mode; a value of another enumeration (or none) sets nothing.
class setTimelineDirectorWrapMode : public TimelineControlAction {
 public:
  FsmEnum wrapMode = FsmEnum::noneOf<DirectorWrapMode>();
  static void describe(TypeBuilder<setTimelineDirectorWrapMode>& t);

 protected:
  void apply(Director& d) override {
    if (auto mode = wrapMode.as<DirectorWrapMode>()) d.wrapMode = *mode;
  }
};

// Sets the initial time without evaluating: nothing shows until the director
// next plays from its start.
class setTimelineIntialTime : public TimelineControlAction {
 public:
  FsmFloat time;
  static void describe(TypeBuilder<setTimelineIntialTime>& t);

 protected:
  void resetValues() override { time.clear(); }
  void apply(Director& d) override { d.initialTime = static_cast<double>(time.value()); }
};

// Gives the director the timeline asset held in `playableObject`; anything
// else (none, a clip, a scene object) sets nothing.
class setTimelinePlayableAsset : public TimelineControlAction {
 public:
  FsmObject playableObject;
  TimelineAsset* playable = nullptr;  // kept for scene data; not used
  static void describe(TypeBuilder<setTimelinePlayableAsset>& t);

 protected:
  void resetValues() override { playableObject.clear(); }
  void apply(Director& d) override {
    if (auto* asset = playableObject.as<TimelineAsset>()) d.setTimeline(asset);
  }
};

// Sets the update mode; a value of another enumeration (or none) sets nothing.
class setTimelineUpdateMode : public TimelineControlAction {
 public:
  FsmEnum updateMode = FsmEnum::noneOf<DirectorUpdateMode>();
  static void describe(TypeBuilder<setTimelineUpdateMode>& t);

 protected:
  void apply(Director& d) override {
    if (auto mode = updateMode.as<DirectorUpdateMode>()) d.updateMode = *mode;
  }
};

class stopTimeline : public TimelineControlAction {
 public:
  static void describe(TypeBuilder<stopTimeline>& t);

 protected:
  void apply(Director& d) override { d.stop(); }
};

template <>
struct EnumTraits<getTimelineState::Playstate> {
  static inline const std::vector<EnumMember> members = {{"Paused", 0}, {"Playing", 1}};
};

}  // namespace exhibit
