/*
 * Supplies timeline types that record what a playing graph does to them, plus helpers that build
 * timelines in code. Assets and tracks create playables in the graph; hooks call note, which
 * appends to the vector that journal points at, and the mixer has further static outputs of its
 * own. These pointers are shared state, so a vector must outlive the time it is pointed at.
 * registerProbes has to run before addTrack and addClip, which read the registered type.
 */
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/timeline/basic_playable_behaviour.h"
#include "engine/timeline/director.h"
#include "engine/timeline/exposed_ref.h"
#include "engine/timeline/playable_asset.h"
#include "engine/timeline/playable_graph.h"
#include "engine/timeline/timeline_asset.h"

namespace exhibit::testing_timeline {

// Every hook a probe receives, in order: "<tag>.<hook>" with the playable's
// local time and the frame's weight.
struct Hook {
  std::string what;
  double localTime = 0.0;
  float weight = 0.0f;
  Object* player = nullptr;
  // A copy, so it stays readable after the hook returns. Hooks noted without frame data, such as
  // the mixer's, hold a default one.
  FrameData frame;
};
// Not owned, and null means that nothing is recorded. Being inline, it is one variable across the
// test sources that include this header.
inline std::vector<Hook>* journal = nullptr;

inline void note(const std::string& what, Playable p, float weight = 0.0f, Object* player = nullptr,
                 const FrameData& frame = {}) {
  if (journal) journal->push_back({what, p.time(), weight, player, frame});
}

// A clip behaviour made fresh by its asset (the asset-plus-behaviour pattern).
class ProbeBehaviour : public PlayableBehaviour {
 public:
  std::string tag;
  Ref<GameObject> target;
  void onGraphStart(Playable p) override { note(tag + ".start", p); }
  void onGraphStop(Playable p) override { note(tag + ".stop", p); }
  void onBehaviourPlay(Playable p, const FrameData& f) override { note(tag + ".play", p, f.weight, nullptr, f); }
  void onBehaviourPause(Playable p, const FrameData& f) override { note(tag + ".pause", p, f.weight, nullptr, f); }
  void processFrame(Playable p, const FrameData& f, Object* player) override {
    note(tag + ".frame", p, f.weight, player, f);
  }
  static void describe(TypeBuilder<ProbeBehaviour>& t) { t.name("test.ProbeBehaviour").base<PlayableBehaviour>(); }
};

class ProbeAsset : public PlayableAsset {
 public:
  std::string tag;
  ExposedRef<GameObject> target;
  // Makes a new behaviour per call and fills it afterwards, so playables from one asset do not
  // share state. The tag has to be set before the graph starts, because the start hook already
  // uses it.
  Playable createPlayable(PlayableGraph& graph, GameObject*) override {
    Playable p = graph.create<ProbeBehaviour>();
    auto* b = p.behaviour<ProbeBehaviour>();
    b->tag = tag;
    // The exposed reference is looked up here, once, through the graph's resolver; the behaviour
    // then keeps the result.
    b->target = Ref<GameObject>(target.resolve(graph.resolver()));
    return p;
  }
  static void describe(TypeBuilder<ProbeAsset>& t) {
    t.name("test.ProbeAsset")
        .category(kClipAssetCategory)
        .base<PlayableAsset>()
        .field<&ProbeAsset::tag>("tag")
        .field<&ProbeAsset::target>("target");
  }
};

// A mixer that writes down every input's weight on each frame (and, when
// `hooks` is set, its other hooks to the journal as "mixer.<hook>").
class ProbeMixer : public PlayableBehaviour {
 public:
  // Static because the graph creates the mixer, out of a test's reach. Each of the three outputs
  // works on its own and is off by default.
  static inline std::vector<std::vector<float>>* weights = nullptr;
  static inline std::vector<Object*>* players = nullptr;
  static inline bool hooks = false;
  void onGraphStart(Playable p) override {
    if (hooks) note("mixer.start", p);
  }
  void onGraphStop(Playable p) override {
    if (hooks) note("mixer.stop", p);
  }
  void onBehaviourPlay(Playable p, const FrameData& f) override {
    if (hooks) note("mixer.play", p, f.weight);
  }
  void onBehaviourPause(Playable p, const FrameData& f) override {
    if (hooks) note("mixer.pause", p, f.weight);
  }
  void processFrame(Playable p, const FrameData&, Object* player) override {
    if (weights) {
      std::vector<float> w;
      for (int i = 0; i < p.inputCount(); ++i) w.push_back(p.inputWeight(i));
      weights->push_back(w);
    }
    if (players) players->push_back(player);
    if (hooks) note("mixer.frame", p, 0.0f, player);
  }
  static void describe(TypeBuilder<ProbeMixer>& t) { t.name("test.ProbeMixer").base<PlayableBehaviour>(); }
};

class ProbeTrack : public TrackAsset {
 public:
  Playable createMixer(PlayableGraph& graph, GameObject*, int inputCount) override {
    return graph.create<ProbeMixer>(inputCount);
  }
  // Null until registerProbes has run. The loader compares clips with this type and so refuses an
  // engine.LogClip on this track.
  const TypeInfo* clipType() const override { return TypeOf<ProbeAsset>::info; }
  static void describe(TypeBuilder<ProbeTrack>& t) {
    t.name("test.ProbeTrack").category(kTrackCategory).base<TrackAsset>();
  }
};

// A clip that is its own asset; `plays` counts in the graph's copy only.
class CountingClip : public BasicPlayable<CountingClip> {
 public:
  int plays = 0;
  std::string tag;
  void onBehaviourPlay(Playable p, const FrameData&) override {
    // The count becomes part of the hook name, so a second play of the same playable is noted as
    // play2, while a new copy of an asset whose count is 0 starts at play1.
    ++plays;
    note(tag + ".play" + std::to_string(plays), p);
  }
  static void describe(TypeBuilder<CountingClip>& t) {
    t.name("test.CountingClip")
        .category(kClipAssetCategory)
        .base<BasicPlayableBehaviour>()
        .field<&CountingClip::plays>("plays")
        .field<&CountingClip::tag>("tag");
  }
};

// Calls back into a director from its play hook (or, with `onPause`, its
// pause hook), as a clip that pauses or stops its own timeline does, or one
// that plays another director. Restart is a timeline restart: time 0,
// evaluate, time 0, play.
class ControlClip : public BasicPlayable<ControlClip> {
 public:
  enum class Act { Pause, Stop, Evaluate, Play, Restart };
  Act act = Act::Pause;
  bool onPause = false;
  Ref<Director> director;
  void onBehaviourPlay(Playable p, const FrameData&) override {
    // Noted before perform(), so hooks that the nested director call sets off come after this
    // entry in the journal.
    note("control.play", p);
    if (!onPause) perform();
  }
  void onBehaviourPause(Playable p, const FrameData&) override {
    note("control.pause", p);
    if (onPause) perform();
  }
  void perform() {
    Director* d = director.get();
    if (!d) return;
    switch (act) {
      case Act::Pause: d->pause(); break;
      case Act::Stop: d->stop(); break;
      case Act::Evaluate: d->evaluate(); break;
      case Act::Play: d->play(); break;
      case Act::Restart:
        d->setTime(0.0);
        d->evaluate();
        d->setTime(0.0);
        d->play();
        break;
    }
  }
  static void describe(TypeBuilder<ControlClip>& t) {
    // No fields are registered, so the action, the moment and the director are set in code, for
    // instance through the reference that addClip returns.
    t.name("test.ControlClip").category(kClipAssetCategory).base<BasicPlayableBehaviour>();
  }
};

// A clip whose asset holds a behaviour template ("template": {...}) and
// plays a copy of it, as a track with a mixer usually wants.
class TemplateBehaviour : public PlayableBehaviour {
 public:
  std::string label;
  int count = 0;
  static void describe(TypeBuilder<TemplateBehaviour>& t) {
    t.name("test.TemplateBehaviour")
        .base<PlayableBehaviour>()
        .field<&TemplateBehaviour::label>("label")
        .field<&TemplateBehaviour::count>("count");
  }
};

class TemplateClip : public PlayableAsset {
 public:
  // The data key is "template", which is a C++ keyword, so the member cannot share that name.
  TemplateBehaviour templ;
  Playable createPlayable(PlayableGraph& graph, GameObject*) override { return graph.create(templ); }
  static void describe(TypeBuilder<TemplateClip>& t) {
    t.name("test.TemplateClip").category(kClipAssetCategory).base<PlayableAsset>().field<&TemplateClip::templ>("template");
  }
};

inline void registerProbes() {
  // ProbeAsset stands for the whole list, which lets a test call this again without adding types
  // twice. Registering it elsewhere first would make this return early and leave the other types
  // unknown.
  if (TypeOf<ProbeAsset>::info) return;
  Registry& r = Registry::global();
  r.add<ProbeBehaviour>();
  r.add<ProbeAsset>();
  r.add<ProbeMixer>();
  r.add<ProbeTrack>();
  r.add<CountingClip>();
  r.add<ControlClip>();
  r.add<TemplateBehaviour>();
  r.add<TemplateClip>();
}

template <class Track = PlayableTrack>
Track& addTrack(TimelineAsset& timeline, const std::string& name = "") {
  auto track = std::make_unique<Track>();
  // A track built in code gets its type by hand; before registerProbes this would be null.
  track->setType(TypeOf<Track>::info);
  track->name = name;
  // Taken before the move, which empties the pointer. The track itself lives on the heap, so the
  // reference stays valid as the vector grows.
  Track& t = *track;
  timeline.tracks.push_back(std::move(track));
  return t;
}

inline ProbeAsset& addProbe(TrackAsset& track, const std::string& tag, double start, double duration, double easeIn = 0,
                            double easeOut = 0) {
  auto asset = std::make_unique<ProbeAsset>();
  asset->tag = tag;
  ProbeAsset& a = *asset;
  TimelineClip& clip = track.clips.emplace_back();
  clip.start = start;
  clip.duration = duration;
  clip.easeIn = easeIn;
  clip.easeOut = easeOut;
  clip.setAsset(std::move(asset));
  return a;
}

template <class Clip>
Clip& addClip(TrackAsset& track, double start, double duration) {
  auto asset = std::make_unique<Clip>();
  asset->setType(TypeOf<Clip>::info);
  Clip& a = *asset;
  TimelineClip& clip = track.clips.emplace_back();
  clip.start = start;
  clip.duration = duration;
  clip.setAsset(std::move(asset));
  return a;
}

inline std::vector<std::string> names(const std::vector<Hook>& hooks) {
  std::vector<std::string> out;
  // Keeps the names and drops times and weights, so a test can compare the order of hooks with a
  // plain list.
  for (auto& h : hooks) out.push_back(h.what);
  return out;
}

}  // namespace exhibit::testing_timeline
