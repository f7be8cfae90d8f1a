#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/timeline/director_enums.h"
#include "engine/timeline/exposed_resolver.h"
#include "engine/timeline/timeline_asset.h"

namespace exhibit {

class PlayableGraph;
class TimelineInstance;

// Plays a timeline asset on the scene ("engine.Director"). Game-time
// directors advance once per frame, after the updates (DirectorService); a
// manual director moves only when told to.
//
// Time and state: play starts from the current time (a time set just before
// holds); pause keeps the time; stop tears the graph down, leaves the state
// paused and the time at the initial time. Until something sets it, the time
// reads as the initial time. At the end of the duration Hold keeps playing at
// the end, Loop wraps, None stops as stop does.
class Director : public Component, public ExposedResolver {
 public:
  TimelineAsset* timeline = nullptr;
  bool playOnAwake = false;
  DirectorWrapMode wrapMode = DirectorWrapMode::Hold;
  DirectorUpdateMode updateMode = DirectorUpdateMode::GameTime;
  double initialTime = 0.0;
  // Exposed references of the timeline's clip assets: key -> "#id" or "#id:Type".
  std::map<std::string, SceneBinding> bindings;
  // Track name -> the object its clips and mixer receive as player data.
  std::map<std::string, SceneBinding> trackBindings;

  Director();
  ~Director() override;

  // Builds the graph if there is none and plays from the current time:
  // clips under the playhead get behaviour play at once; the first frame is
  // processed by the next advance (or an evaluate). Playing already: nothing.
  void play();
  // Playing behaviours get pause; the graph and the time are kept.
  void pause();
  // Continues a paused director, as play does (a stopped one starts).
  void resume();
  void stop();
  // Processes the current time once, building the graph if needed. A paused
  // director gives no behaviour play; a playing one gives play and pause for
  // the clips entered and left since its last frame, as a seek.
  void evaluate();
  // Moves the playhead without evaluating; the next frame (or evaluate)
  // takes it from there, as a seek.
  void setTime(double time);
  double time() const { return timeSet_ ? time_ : initialTime; }
  double duration() const { return timeline ? timeline->duration : 0.0; }
  PlayState state() const { return state_; }
  // A new timeline: the old graph is torn down; a playing director goes on
  // playing the new one from the current time.
  void setTimeline(TimelineAsset* asset);

  // Bindings for code; they take effect when the graph is next built.
  void setBinding(const std::string& key, GameObject* object) { bindings[key] = SceneBinding::of(object); }
  void setBinding(const std::string& key, Component* component) { bindings[key] = SceneBinding::of(component); }
  void setTrackBinding(const std::string& track, GameObject* object) { trackBindings[track] = SceneBinding::of(object); }
  void setTrackBinding(const std::string& track, Component* component) {
    trackBindings[track] = SceneBinding::of(component);
  }
  const SceneBinding* exposedBinding(const std::string& key) const override;

  // The graph of the current run, or null when stopped.
  PlayableGraph* graph() const;
  // One step of the clock this director follows (DirectorService).
  void advance(double deltaTime);
  // It started playing during the director pass of frame `frame`, so that
  // pass leaves it for the next one (DirectorService).
  bool startedInPass(long frame) const { return startedInPass_ == frame; }

  void Play() { play(); }
  void Pause() { pause(); }
  void Resume() { resume(); }
  void Stop() { stop(); }
  void Evaluate() { evaluate(); }

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  static void describe(TypeBuilder<Director>& t);

 private:
  // Keeps the graph in step with `timeline` (code may assign the field).
  void syncTimeline();
  bool ensureInstance();
  void teardown();
  void retire(std::unique_ptr<TimelineInstance> instance);
  // The time at which the graph is evaluated for a director time `t`.
  double evaluationTime(double t) const;
  void warnUnknownTracks() const;

  struct Busy {
    explicit Busy(Director& d);
    ~Busy();
    Director& director;
  };

  std::unique_ptr<TimelineInstance> instance_;
  std::vector<std::unique_ptr<TimelineInstance>> retired_;
  int busy_ = 0;
  // Counts the operations that move or restart the director (play, setTime,
  // evaluate, stop), so that a caller can tell when a hook took it over.
  unsigned serial_ = 0;
  long startedInPass_ = -1;
  double time_ = 0.0;
  bool timeSet_ = false;
  bool seeked_ = false;
  bool everEnabled_ = false;
  bool resumeOnEnable_ = false;
  PlayState state_ = PlayState::Paused;
};

}  // namespace exhibit
