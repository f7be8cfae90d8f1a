/*
 * Runs a timeline by building a TimelineInstance on demand and moving it along the director's
 * clock. play and evaluate build the graph through ensureInstance, advance moves it by one step
 * according to the wrap mode, and teardown stops it. Clip hooks may call back into the director
 * during any of these, so state is updated before the instance is called and checked again
 * afterwards. Busy guards keep replaced instances in memory until the outermost operation ends,
 * and serial_ reveals that a hook moved or restarted the director.
 */
#include "engine/timeline/director.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_builder.h"
#include "engine/timeline/director_service.h"
#include "engine/timeline/timeline_instance.h"

namespace exhibit {

// Guards nest. When syncTimeline calls teardown, the count goes to 2 and back to 1, so the old
// instance is freed only when syncTimeline returns.
Director::Busy::Busy(Director& d) : director(d) { ++director.busy_; }

Director::Busy::~Busy() {
  // Instances torn down by a hook are freed only once no hook of theirs can
  // still be running.
  if (--director.busy_ == 0 && !director.retired_.empty()) {
    // Moved to a local first, so the list is already empty while the instances are being
    // destroyed.
    auto done = std::move(director.retired_);
    director.retired_.clear();
  }
}

Director::Director() = default;

Director::~Director() {
  if (instance_) {
    // Detached before stopping, so a hook that asks for the graph gets null.
    auto instance = std::move(instance_);
    instance->stop(evaluationTime(time()));
  }
}

const SceneBinding* Director::exposedBinding(const std::string& key) const {
  auto it = bindings.find(key);
  return it == bindings.end() ? nullptr : &it->second;
}

PlayableGraph* Director::graph() const { return instance_ ? &instance_->graph() : nullptr; }

// Hold caps t at the duration and None passes it through. Loop folds it into the range from 0 up
// to but excluding the duration: with d = 4, 9 becomes 1, 4 becomes 0, and -1 becomes 3 because
// fmod keeps the sign. A duration of zero is answered first, since fmod by zero gives NaN.
double Director::evaluationTime(double t) const {
  const double d = duration();
  switch (wrapMode) {
    case DirectorWrapMode::Hold: return t > d ? d : t;
    case DirectorWrapMode::Loop: {
      if (d <= 0.0) return 0.0;
      double w = std::fmod(t, d);
      return w < 0.0 ? w + d : w;
    }
    case DirectorWrapMode::None: return t;
  }
  return t;
}

void Director::retire(std::unique_ptr<TimelineInstance> instance) {
  // With no guard active, the instance is destroyed when this function returns.
  if (busy_ > 0) retired_.push_back(std::move(instance));
}

void Director::teardown() {
  if (!instance_) return;
  Busy busy(*this);
  // The director is already without a graph and paused when the stop hooks run, so a hook may
  // start it afresh. Nothing is written to the state after stop, which would undo that.
  auto instance = std::move(instance_);
  state_ = PlayState::Paused;
  instance->stop(evaluationTime(time()));
  retire(std::move(instance));
}

// Reports names that match no track; playback goes on regardless.
void Director::warnUnknownTracks() const {
  for (auto& [name, binding] : trackBindings) {
    bool found = false;
    for (auto& track : timeline->tracks) found = found || track->name == name;
    if (!found)
      scene().log().warning("Director on '" + gameObject().name + "': trackBindings names '" + name +
                            "', which is no track of the timeline '" + timeline->name + "'");
  }
}

bool Director::ensureInstance() {
  if (instance_) return true;
  if (!timeline) return false;
  instance_ = std::make_unique<TimelineInstance>(*timeline, *this, &gameObject(), &scene(), trackBindings);
  warnUnknownTracks();
  // Installed before start so that hooks can reach the graph. A hook may also tear it down or
  // replace it, hence the comparison afterwards. Callers must hold a Busy guard: it keeps `built`
  // allocated, so a replacement cannot reuse its address.
  TimelineInstance* built = instance_.get();
  built->start();
  return instance_.get() == built && built->alive();
}

void Director::syncTimeline() {
  if (!instance_ || &instance_->timeline() == timeline) return;
  // Read before teardown, which sets the state to Paused.
  const bool wasPlaying = state_ == PlayState::Playing;
  Busy busy(*this);
  teardown();
  if (wasPlaying && timeline && ensureInstance()) {
    state_ = PlayState::Playing;
    instance_->play(evaluationTime(time()));
  }
}

void Director::setTimeline(TimelineAsset* asset) {
  timeline = asset;
  syncTimeline();
}

void Director::play() {
  // If the timeline was swapped during playback, this already resumes the new one, and the Playing
  // check below returns.
  syncTimeline();
  resumeOnEnable_ = false;
  if (state_ == PlayState::Playing) return;
  if (!timeline) {
    scene().log().warning("Director on '" + gameObject().name + "' has no timeline to play");
    return;
  }
  Busy busy(*this);
  if (!ensureInstance()) return;
  ++serial_;
  // Fixes the start position: if no time was set, initialTime is copied into time_, and later
  // changes to initialTime no longer move the playhead.
  time_ = time();
  timeSet_ = true;
  state_ = PlayState::Playing;
  // A start outside the pass leaves the mark alone, so a pass later in the same frame can still
  // advance this director.
  if (const auto* service = scene().service<DirectorService>(); service && service->advancing())
    startedInPass_ = scene().time().frameCount;
  instance_->play(evaluationTime(time_));
}

void Director::pause() {
  resumeOnEnable_ = false;
  if (state_ != PlayState::Playing) return;
  state_ = PlayState::Paused;
  if (!instance_) return;
  Busy busy(*this);
  instance_->pause(evaluationTime(time()));
}

void Director::resume() { play(); }

void Director::stop() {
  resumeOnEnable_ = false;
  // teardown itself leaves serial_ alone, so a changed value afterwards means that a hook called
  // in.
  const unsigned serial = ++serial_;
  teardown();
  // A pause or graph-stop hook of the old graph played, seeked or evaluated
  // the director again: that call has the last word.
  if (serial != serial_) return;
  state_ = PlayState::Paused;
  // From here time() follows initialTime again, including later changes to it.
  timeSet_ = false;
  seeked_ = false;
  time_ = initialTime;
}

void Director::evaluate() {
  syncTimeline();
  if (!timeline) return;
  Busy busy(*this);
  if (!ensureInstance()) return;
  ++serial_;
  time_ = time();
  timeSet_ = true;
  // This evaluation consumes a pending seek, so the next advance does not report it again.
  seeked_ = false;
  const double t = evaluationTime(time_);
  FrameData frame;
  frame.evaluationType = EvaluationType::Evaluate;
  frame.seekOccurred = true;
  // Start and end are the same time, so the playhead stays put; the play state is not touched.
  instance_->move(t, t, frame, TimelineInstance::Move::Jump);
}

void Director::setTime(double t) {
  ++serial_;
  // Stored as given, even outside the duration; the wrap mode is applied when the time is used.
  time_ = t;
  timeSet_ = true;
  seeked_ = true;
}

void Director::advance(double deltaTime) {
  if (state_ != PlayState::Playing) return;
  syncTimeline();
  // Syncing may have torn the graph down or run hooks that paused the director.
  if (!instance_ || state_ != PlayState::Playing) return;
  Busy busy(*this);
  TimelineInstance* instance = instance_.get();
  const double d = duration();
  double from = time();
  timeSet_ = true;
  FrameData frame;
  frame.deltaTime = deltaTime;
  frame.evaluationType = EvaluationType::Playback;
  frame.seekOccurred = seeked_;
  // Cleared before the move, so a setTime made by a hook stays pending for the next step.
  seeked_ = false;
  using Move = TimelineInstance::Move;

  switch (wrapMode) {
    case DirectorWrapMode::Hold: {
      from = from > d ? d : from;
      time_ = std::min(from + deltaTime, d);
      // With d = 5, a step of 0.2 from 4.9 stops at 5 and is sent as ToEnd. Later steps run from 5
      // to 5 as Advance, so the end is reached once.
      instance->move(from, time_, frame, from < d && time_ >= d ? Move::ToEnd : Move::Advance);
      break;
    }
    case DirectorWrapMode::Loop: {
      if (d <= 0.0) {
        time_ = 0.0;
        instance->move(0.0, 0.0, frame, Move::Advance);
        break;
      }
      from = evaluationTime(from);
      const double to = from + deltaTime;
      if (to < d) {
        time_ = to;
        instance->move(from, to, frame, Move::Advance);
        break;
      }
      // Up to the end, then on from the start. Several wraps in one step
      // play the clips between once, as one wrap would.
      frame.timeLooped = true;
      // With d = 4, a step of 1 from 3.5 plays 3.5 to 4, then 0 to 0.5. A step of 9 reaches 12.5
      // and lands on 0.5 as well.
      time_ = d;
      instance->move(from, d, frame, Move::LeaveAll);
      // Skips the second half if a hook replaced the graph, paused the director or moved its time.
      if (instance_.get() != instance || state_ != PlayState::Playing || time_ != d) break;
      time_ = std::fmod(to, d);
      instance->move(0.0, time_, frame, Move::Advance);
      break;
    }
    case DirectorWrapMode::None: {
      const double to = from + deltaTime;
      if (to < d) {
        time_ = to;
        instance->move(from, to, frame, Move::Advance);
        break;
      }
      // The last step, up to the end; then stop, unless a hook took the
      // director over meanwhile (paused, stopped, seeked or replayed it).
      time_ = d;
      const unsigned serial = serial_;
      // A time set beyond the end is brought back to it, so the move never runs backwards.
      instance->move(std::min(from, d), d, frame, Move::ToEnd);
      // The state check catches a pause, which leaves serial_ unchanged; serial_ catches a seek or
      // an evaluate.
      if (instance_.get() == instance && state_ == PlayState::Playing && serial_ == serial) stop();
      break;
    }
  }
}

void Director::onEnable() {
  // playOnAwake counts only on the first enable; later ones resume only what onDisable
  // interrupted.
  if (!everEnabled_) {
    everEnabled_ = true;
    if (playOnAwake) play();
  } else if (resumeOnEnable_) {
    play();
  }
}

void Director::onDisable() {
  if (state_ != PlayState::Playing) return;
  pause();
  // Set after pause, which clears the flag. A director already paused by code returns above and
  // stays paused when enabled again.
  resumeOnEnable_ = true;
}

void Director::onDestroy() {
  teardown();
  // teardown returns early without a graph, so the state is set here as well.
  state_ = PlayState::Paused;
}

// Writing "timeline" assigns the field first and then calls setTimeline, which compares it with
// the running graph.
void Director::describe(TypeBuilder<Director>& t) {
  t.name("engine.Director")
      .base<Component>()
      .field<&Director::timeline>("timeline", [](Director* d) { d->setTimeline(d->timeline); })
          .about("`\"@Name\"` of a timeline asset")
      .field<&Director::playOnAwake>("playOnAwake")
          .about("play when the director is enabled for the first time")
      .field<&Director::wrapMode>("wrapMode")
          .about("`\"Hold\"`, `\"Loop\"`, `\"None\"` (or 0, 1, 2)")
      .field<&Director::updateMode>("updateMode")
          .about("`\"DSPClock\"`, `\"GameTime\"`, `\"UnscaledGameTime\"`, `\"Manual\"` (or 0..3)")
      .field<&Director::initialTime>("initialTime")
          .about("seconds (double)")
      .field<&Director::bindings>("bindings")
          .about("exposed-reference key → `\"#id\"` (the object) or `\"#id:Type\"` (that component of it)")
      .field<&Director::trackBindings>("trackBindings")
          .about("track name → `\"#id\"` or `\"#id:Type\"`: the player data of the track's clips and mixer")
      .property(
          "time", [](const Director& d) { return Json(d.time()); },
          [](Director& d, const Json& v, ValueIo& io) {
            double t = 0.0;
            // Parsed into a local, so a rejected value neither moves the playhead nor marks a
            // seek.
            if (!ValueTraits<double>::type().write(&t, v, io)) return false;
            d.setTime(t);
            return true;
          })
          .about("the playback position; setting it moves without evaluating").unit("seconds")
      .property("state",
                [](const Director& d) {
                  Json j;
                  ValueTraits<PlayState>::type().read(&d.state_, j);
                  return j;
                })
          .about("\"Paused\", \"Playing\" or \"Delayed\"")
      .property("duration", [](const Director& d) { return Json(d.duration()); })
          .about("the timeline length").unit("seconds")
      .op<&Director::Play>("Play")
      .op<&Director::Pause>("Pause")
      .op<&Director::Resume>("Resume")
      .op<&Director::Stop>("Stop")
      .op<&Director::Evaluate>("Evaluate");
}

}  // namespace exhibit
