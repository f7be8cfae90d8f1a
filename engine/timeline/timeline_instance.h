#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/timeline/frame_data.h"
#include "engine/timeline/playable_graph.h"

namespace exhibit {

class TimelineAsset;
struct TimelineClip;

// One run of a timeline on a director: the playable graph built from the
// asset (a playable per clip, a mixer per track, the clips connected to their
// track's mixer in clip order) and the bookkeeping that turns playhead moves
// into behaviour hooks. The director owns it from play (or evaluate) to stop.
//
// Hooks may call back into the director (a clip that pauses its own
// timeline). Every entry point counts as a new step; a hook that starts
// another step, or tears the instance down, ends the step it was called from.
class TimelineInstance {
 public:
  TimelineInstance(const TimelineAsset& timeline, const ExposedResolver& resolver, GameObject* owner, Scene* scene,
                   const std::map<std::string, SceneBinding>& trackBindings);
  TimelineInstance(const TimelineInstance&) = delete;
  TimelineInstance& operator=(const TimelineInstance&) = delete;

  const TimelineAsset& timeline() const { return *timeline_; }
  PlayableGraph& graph() { return graph_; }
  bool playing() const { return playing_; }
  bool alive() const { return alive_; }

  enum class Move {
    Jump,      // a seek or an evaluation: clips passed over get no hooks
    Advance,   // playback from `from` to `to`: a clip entered and left on the way gets play then pause
    ToEnd,     // playback that reaches the timeline's end `to`: like Advance, and a clip that starts
               // right at the end (of no duration) is passed too
    LeaveAll,  // playback up to a loop's end: like ToEnd, then every playing clip pauses
  };

  // Graph start hooks of every behaviour (each track's clips, then its mixer).
  void start();
  // The graph plays: mixers, then the clips under the playhead, get play.
  void play(double time);
  // The graph pauses: playing clips, then mixers, get pause.
  void pause(double time);
  // Pauses, then graph stop hooks; the instance is dead afterwards.
  void stop(double time);
  // Moves the playhead. While the graph plays, clips left get pause and clips
  // entered get play (in order of their start); then every active clip and
  // every mixer processes the frame at `to`.
  void move(double from, double to, const FrameData& frame, Move how);

 private:
  struct RuntimeClip {
    const TimelineClip* clip = nullptr;
    Playable playable;
    int track = 0;
    unsigned leftInStep = 0;
  };
  struct RuntimeTrack {
    Playable mixer;
    SceneBinding binding;
    int firstClip = 0;
    int clipCount = 0;
  };
  PlayableGraph::Node& nodeOf(Playable p) { return graph_.nodes_[p.index()]; }
  bool interrupted(unsigned step) const { return !alive_ || step != step_; }
  void setClipTime(RuntimeClip& rc, double time);
  FrameData clipFrame(const RuntimeClip& rc, double time, const FrameData& frame) const;
  bool playClip(RuntimeClip& rc, double time, const FrameData& frame, unsigned step);
  bool pauseClip(RuntimeClip& rc, double time, const FrameData& frame, unsigned step);
  void process(double time, const FrameData& frame, unsigned step);

  const TimelineAsset* timeline_;
  PlayableGraph graph_;
  std::vector<RuntimeClip> clips_;
  std::vector<RuntimeTrack> tracks_;
  std::vector<int> order_;  // clips by start, then track, then position
  bool playing_ = false;
  bool alive_ = true;
  unsigned step_ = 0;
};

}  // namespace exhibit
