/*
 * Builds a playable graph from a timeline asset and turns playhead moves into behaviour hooks.
 * clips_ holds the clips track by track, for process and the graph start and stop hooks, while
 * order_ lists them by start for the play and pause hooks. play, pause and move each take a new
 * number from step_ and check it through interrupted() after a hook, so a hook that begins another
 * step or stops the instance makes the outer call return. stop takes no number and runs to its
 * end.
 */
#include "engine/timeline/timeline_instance.h"

#include <algorithm>

#include "engine/timeline/timeline_asset.h"

namespace exhibit {

// The instance keeps plain pointers to the timeline and its clips, so the asset must outlive it
// and its clip lists must not be resized meanwhile.
TimelineInstance::TimelineInstance(const TimelineAsset& timeline, const ExposedResolver& resolver, GameObject* owner,
                                   Scene* scene, const std::map<std::string, SceneBinding>& trackBindings)
    : timeline_(&timeline), graph_(&resolver, owner, scene) {
  const int clipCount = timeline.clipCount();
  graph_.reserve(static_cast<size_t>(clipCount) + timeline.tracks.size());
  clips_.reserve(clipCount);
  tracks_.reserve(timeline.tracks.size());
  for (size_t ti = 0; ti < timeline.tracks.size(); ++ti) {
    TrackAsset& track = *timeline.tracks[ti];
    RuntimeTrack rt;
    // Each track covers a run of clips_: after a track of 2 clips, a track of 3 gets firstClip 2
    // and covers indices 2 to 4.
    rt.firstClip = static_cast<int>(clips_.size());
    rt.clipCount = static_cast<int>(track.clips.size());
    for (const TimelineClip& clip : track.clips) {
      Playable p = clip.playableAsset() ? clip.playableAsset()->createPlayable(graph_, owner) : Playable{};
      // nodeOf() indexes this graph's nodes directly, so a missing playable, or one made in
      // another graph, is replaced by an empty node here.
      if (!p.valid() || &p.graph() != &graph_) p = graph_.createEmpty();
      nodeOf(p).duration = clip.duration;
      clips_.push_back({&clip, p, static_cast<int>(ti), 0});
    }
    Playable mixer = track.createMixer(graph_, owner, rt.clipCount);
    if (!mixer.valid() || &mixer.graph() != &graph_) mixer = graph_.createEmpty(rt.clipCount);
    if (mixer.inputCount() < rt.clipCount) graph_.setInputCount(mixer, rt.clipCount);
    nodeOf(mixer).duration = timeline.duration;
    for (int i = 0; i < rt.clipCount; ++i) graph_.connect(clips_[rt.firstClip + i].playable, mixer, i, 0.0f);
    rt.mixer = mixer;
    if (auto it = trackBindings.find(track.name); it != trackBindings.end()) rt.binding = it->second;
    tracks_.push_back(rt);
  }
  // Sorting indices leaves clips_ itself in track order, which firstClip and the mixer inputs
  // depend on.
  order_.resize(clips_.size());
  for (size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<int>(i);
  // Clips are listed by track, then position, so the index breaks ties.
  std::sort(order_.begin(), order_.end(), [this](int a, int b) {
    const double sa = clips_[a].clip->start, sb = clips_[b].clip->start;
    return sa != sb ? sa < sb : a < b;
  });
}

// Clip time is held within the clip: with start 2 and duration 3, time 4 gives 2, time 7 gives 3
// and time 1 gives 0. The duration may not be negative, as std::clamp needs ordered bounds.
void TimelineInstance::setClipTime(RuntimeClip& rc, double time) {
  nodeOf(rc.playable).time = std::clamp(time - rc.clip->start, 0.0, rc.clip->duration);
}

FrameData TimelineInstance::clipFrame(const RuntimeClip& rc, double time, const FrameData& frame) const {
  FrameData f = frame;
  f.weight = rc.clip->weightAt(time);
  return f;
}

bool TimelineInstance::playClip(RuntimeClip& rc, double time, const FrameData& frame, unsigned step) {
  setClipTime(rc, time);
  PlayableGraph::Node& n = nodeOf(rc.playable);
  // Set before the hook, so that a pause made from inside it finds this clip playing and pauses it
  // too.
  n.playing = true;
  if (n.behaviour) n.behaviour->onBehaviourPlay(rc.playable, clipFrame(rc, time, frame));
  return !interrupted(step);
}

bool TimelineInstance::pauseClip(RuntimeClip& rc, double time, const FrameData& frame, unsigned step) {
  setClipTime(rc, time);
  PlayableGraph::Node& n = nodeOf(rc.playable);
  n.playing = false;
  if (n.behaviour) n.behaviour->onBehaviourPause(rc.playable, clipFrame(rc, time, frame));
  return !interrupted(step);
}

// Takes no step number, so a play or pause from a hook does not cut the remaining start hooks
// short; a stop does, through alive_.
void TimelineInstance::start() {
  for (RuntimeTrack& rt : tracks_) {
    for (int i = 0; i < rt.clipCount; ++i) {
      Playable p = clips_[rt.firstClip + i].playable;
      if (PlayableBehaviour* b = p.behaviour()) b->onGraphStart(p);
      if (!alive_) return;
    }
    if (PlayableBehaviour* b = rt.mixer.behaviour()) b->onGraphStart(rt.mixer);
    if (!alive_) return;
  }
}

void TimelineInstance::play(double time) {
  const unsigned step = ++step_;
  playing_ = true;
  FrameData frame;
  frame.deltaTime = 0.0;
  for (RuntimeTrack& rt : tracks_) {
    PlayableGraph::Node& n = nodeOf(rt.mixer);
    if (n.playing) continue;
    n.time = time;
    n.playing = true;
    if (n.behaviour) n.behaviour->onBehaviourPlay(rt.mixer, frame);
    if (interrupted(step)) return;
  }
  for (int idx : order_) {
    RuntimeClip& rc = clips_[idx];
    if (nodeOf(rc.playable).playing || !rc.clip->contains(time)) continue;
    if (!playClip(rc, time, frame, step)) return;
  }
}

void TimelineInstance::pause(double time) {
  const unsigned step = ++step_;
  playing_ = false;
  FrameData frame;
  for (int idx : order_) {
    RuntimeClip& rc = clips_[idx];
    if (!nodeOf(rc.playable).playing) continue;
    if (!pauseClip(rc, time, frame, step)) return;
  }
  for (RuntimeTrack& rt : tracks_) {
    PlayableGraph::Node& n = nodeOf(rt.mixer);
    if (!n.playing) continue;
    n.playing = false;
    if (n.behaviour) n.behaviour->onBehaviourPause(rt.mixer, frame);
    if (interrupted(step)) return;
  }
}

void TimelineInstance::stop(double time) {
  if (!alive_) return;
  // Every playing behaviour pauses and every behaviour sees the graph stop,
  // whatever the hooks do meanwhile: the director has let go of this
  // instance already, so calls back into it cannot reach here.
  playing_ = false;
  FrameData frame;
  for (int idx : order_) {
    RuntimeClip& rc = clips_[idx];
    if (nodeOf(rc.playable).playing) pauseClip(rc, time, frame, step_);
  }
  for (RuntimeTrack& rt : tracks_) {
    PlayableGraph::Node& n = nodeOf(rt.mixer);
    if (!n.playing) continue;
    n.playing = false;
    if (n.behaviour) n.behaviour->onBehaviourPause(rt.mixer, frame);
  }
  // From here on, a start, play, pause or move further up the call stack returns as soon as its
  // hook does, and a second stop does nothing.
  alive_ = false;
  for (RuntimeTrack& rt : tracks_) {
    for (int i = 0; i < rt.clipCount; ++i) {
      Playable p = clips_[rt.firstClip + i].playable;
      if (PlayableBehaviour* b = p.behaviour()) b->onGraphStop(p);
    }
    if (PlayableBehaviour* b = rt.mixer.behaviour()) b->onGraphStop(rt.mixer);
  }
}

void TimelineInstance::move(double from, double to, const FrameData& frame, Move how) {
  const unsigned step = ++step_;
  // A step that reaches the end also passes a clip starting right there.
  const bool toEnd = how == Move::ToEnd || how == Move::LeaveAll;
  if (playing_) {
    for (int idx : order_) {
      RuntimeClip& rc = clips_[idx];
      if (!nodeOf(rc.playable).playing) continue;
      if (how != Move::LeaveAll && rc.clip->contains(to)) continue;
      // Keeps the second loop from entering the clip again: one that plays from 1.0 to 1.5 is left
      // on a move from 1.0 to 2.0, yet its start still lies in that range.
      rc.leftInStep = step;
      if (!pauseClip(rc, to, frame, step)) return;
    }
    for (int idx : order_) {
      if (!playing_) break;
      RuntimeClip& rc = clips_[idx];
      if (nodeOf(rc.playable).playing || rc.leftInStep == step) continue;
      const TimelineClip& c = *rc.clip;
      const bool inside = how != Move::LeaveAll && c.contains(to);
      if (inside) {
        // On Advance from 1.0 to 1.5, a clip with start 1.1 and duration 0.2 is passed over: it
        // plays at clip time 0 and pauses at 0.2. A backward move matches no start, as none is
        // both at or after from and before to.
        if (!playClip(rc, to, frame, step)) return;
      } else if (how != Move::Jump && c.start >= from && (c.start < to || (toEnd && c.start == to && from < to))) {
        // Entered and left within one step: it still plays, for no time.
        if (!playClip(rc, c.start, frame, step)) return;
        if (nodeOf(rc.playable).playing && !pauseClip(rc, c.end(), frame, step)) return;
      }
    }
  }
  if (how == Move::LeaveAll) return;
  process(to, frame, step);
}

void TimelineInstance::process(double time, const FrameData& frame, unsigned step) {
  for (RuntimeTrack& rt : tracks_) {
    Object* bound = rt.binding.get();
    // All weights of the track are set before its first clip runs, so clips and mixer see the
    // weights of this frame.
    for (int i = 0; i < rt.clipCount; ++i) {
      RuntimeClip& rc = clips_[rt.firstClip + i];
      // While playing, the flags set along with the hooks decide; otherwise the position alone
      // does, so an evaluation on a paused graph shows clips that got no play hook.
      const bool active = playing_ ? nodeOf(rc.playable).playing : rc.clip->contains(time);
      rt.mixer.setInputWeight(i, active ? rc.clip->weightAt(time) : 0.0f);
    }
    for (int i = 0; i < rt.clipCount; ++i) {
      RuntimeClip& rc = clips_[rt.firstClip + i];
      const bool active = playing_ ? nodeOf(rc.playable).playing : rc.clip->contains(time);
      if (!active) continue;
      setClipTime(rc, time);
      PlayableGraph::Node& n = nodeOf(rc.playable);
      if (n.behaviour) n.behaviour->processFrame(rc.playable, clipFrame(rc, time, frame), bound);
      if (interrupted(step)) return;
    }
    PlayableGraph::Node& m = nodeOf(rt.mixer);
    m.time = time;
    FrameData f = frame;
    f.weight = 1.0f;
    if (m.behaviour) m.behaviour->processFrame(rt.mixer, f, bound);
    if (interrupted(step)) return;
  }
}

}  // namespace exhibit
