/*
 * Drives a Director over small timelines and compares the hooks its clips fire with exact expected
 * sequences. A Rig builds a scene, a timeline and a director, and points the global journal at its
 * own list; probe clips append to that list as the director plays, steps, seeks or stops. Tests
 * act, then call take() to read and empty the list, so each expectation covers what happened since
 * the last one. The journal and the switches of ProbeMixer are shared by the whole process, so a
 * test that sets them must put them back before its locals go away.
 */
#include <gtest/gtest.h>

#include "test_support/allocation_counter.h"
#include "timeline_probe.h"

namespace exhibit {
namespace {

using namespace testing_timeline;
using Hooks = std::vector<std::string>;

// A scene with one director and an empty timeline to fill in.
struct Rig {
  // Declared before timeline and director because both are initialized from it, and members are
  // initialized in declaration order.
  Scene scene;
  // The scene's asset store takes ownership through the unique_ptr; this is a reference to the
  // stored asset, valid as long as the scene.
  TimelineAsset& timeline;
  Director* director;
  // Declared last and so destroyed first, while the scene and its playing graph still exist. That
  // is why the destructor has to detach the journal.
  std::vector<Hook> hooks;

  // Tests add tracks and clips after construction and before the first play or evaluate, since the
  // graph is built from the timeline at that point.
  explicit Rig(double duration = 2.0)
      : timeline(*static_cast<TimelineAsset*>(
            scene.assets().add(TimelineAsset::kKind, "main", std::make_unique<TimelineAsset>()))),
        director(scene.createObject("director")->addComponent<Director>()) {
    registerProbes();
    // There is one journal for the process: a second Rig in the same test takes over the
    // recording, and the earlier one receives nothing more.
    journal = &hooks;
    timeline.duration = duration;
    director->timeline = &timeline;
  }
  // Runs before the members are destroyed, so hooks fired while the scene tears its graph down do
  // not write into the dead vector.
  ~Rig() { journal = nullptr; }
  // The default step of 0.25 is exact in binary, so repeated steps land precisely on clip edges
  // such as 0.75, and times can be compared without drift.
  void frames(int n, float dt = 0.25f) {
    for (int i = 0; i < n; ++i) scene.frame(dt);
  }
  // Returns the hook names recorded since the last call and empties the list. Local times, weights
  // and frame data are lost with it, so tests that need those read hooks directly.
  Hooks take() {
    Hooks out = names(hooks);
    hooks.clear();
    return out;
  }
  // Two clips on one track: a over [0.25, 0.75), b over [1, 1.5).
  void twoClips() {
    auto& track = addTrack(timeline, "t");
    addProbe(track, "a", 0.25, 0.5);
    addProbe(track, "b", 1.0, 0.5);
  }
};

TEST(Director, ThePlayheadEntersAndLeavesClips) {
  Rig rig;
  rig.twoClips();
  rig.director->play();
  EXPECT_EQ(rig.take(), (Hooks{"a.start", "b.start"})) << "the graph starts; nothing is under the playhead at 0";
  // Entry i holds the hooks of the step to (i + 1) * 0.25. The end of a clip is exclusive: at 0.75
  // a gets its pause and no frame. The ninth step would reach 2.25 and is held at 2.0.
  const Hooks perFrame[] = {{"a.play", "a.frame"}, {"a.frame"}, {"a.pause"}, {"b.play", "b.frame"},
                            {"b.frame"},           {"b.pause"}, {},          {}, {}};
  for (size_t i = 0; i < std::size(perFrame); ++i) {
    SCOPED_TRACE(testing::Message() << "frame " << i + 1);
    rig.frames(1);
    EXPECT_EQ(rig.take(), perFrame[i]);
  }
  EXPECT_EQ(rig.director->state(), PlayState::Playing) << "Hold keeps playing at the end";
  EXPECT_DOUBLE_EQ(rig.director->time(), 2.0);

  // Local times: 0 on entry, then seconds into the clip; the pause at the end.
  Rig again;
  again.twoClips();
  again.director->play();
  again.frames(3);
  // The six are a.start, b.start, a.play, a.frame, a.frame and a.pause, so index 2 is the entry, 4
  // the frame at 0.5 and 5 the pause at 0.75. The assertion ends the test before a shorter list
  // could be indexed out of bounds.
  ASSERT_EQ(again.hooks.size(), 6u);
  EXPECT_DOUBLE_EQ(again.hooks[2].localTime, 0.0);
  EXPECT_DOUBLE_EQ(again.hooks[4].localTime, 0.25);
  EXPECT_DOUBLE_EQ(again.hooks[5].localTime, 0.5);
}

TEST(Director, PauseInsideAClipPausesItsBehaviourAndResumePlaysItAgain) {
  Rig rig;
  rig.twoClips();
  rig.director->play();
  // Two steps stop at 0.5, inside a; the one step after resume reaches 0.75, the end of a, and so
  // gives its pause.
  rig.frames(2);
  rig.take();
  rig.director->pause();
  EXPECT_EQ(rig.take(), (Hooks{"a.pause"}));
  EXPECT_EQ(rig.director->state(), PlayState::Paused);
  rig.frames(3);
  EXPECT_EQ(rig.take(), Hooks{});
  EXPECT_DOUBLE_EQ(rig.director->time(), 0.5) << "a paused director keeps its time";
  rig.director->pause();
  EXPECT_EQ(rig.take(), Hooks{}) << "pausing twice pauses nothing more";
  rig.director->resume();
  EXPECT_EQ(rig.take(), (Hooks{"a.play"}));
  rig.frames(1);
  EXPECT_EQ(rig.take(), (Hooks{"a.pause"}));
}

TEST(Director, JumpsOverClips) {
  struct Case {
    const char* name;
    void (*act)(Rig&);
    Hooks expected;
  };
  // Playback and seeking treat the clips in between differently. A step from 0 to 1.1 fires play
  // and pause for a without a frame, while setting 0.9 and stepping to 1.15 leaves a untouched. A
  // clip that was already playing gets its pause in both ways of moving on.
  const Case cases[] = {
      {"a long frame plays and pauses a clip it passes whole",
       [](Rig& r) { r.frames(1, 1.1f); }, {"a.play", "a.pause", "b.play", "b.frame"}},
      {"a time set past a clip skips it",
       [](Rig& r) {
         r.director->setTime(0.9);
         r.frames(1);
       },
       {"b.play", "b.frame"}},
      {"a time set out of a playing clip pauses it on the next frame",
       [](Rig& r) {
         r.frames(1);
         r.take();
         r.director->setTime(1.75);
         r.frames(1);
       },
       {"a.pause"}},
      {"evaluate after a time set is a seek",
       [](Rig& r) {
         r.frames(1);
         r.take();
         r.director->setTime(1.2);
         r.director->evaluate();
       },
       {"a.pause", "b.play", "b.frame"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.twoClips();
    rig.director->play();
    // Drops the two start hooks, so the expected lists begin with what the action causes.
    rig.take();
    c.act(rig);
    EXPECT_EQ(rig.take(), c.expected);
  }
}

TEST(Director, WrapModesAtTheEnd) {
  struct Case {
    DirectorWrapMode mode;
    Hooks expected;
    PlayState state;
    double time;
  };
  // One clip over [0.5, 1) of a 1 s timeline, six frames of 0.25 s.
  const Case cases[] = {
      {DirectorWrapMode::Hold, {"a.play", "a.frame", "a.frame", "a.pause"}, PlayState::Playing, 1.0},
      {DirectorWrapMode::Loop, {"a.play", "a.frame", "a.frame", "a.pause", "a.play", "a.frame"}, PlayState::Playing, 0.5},
      {DirectorWrapMode::None, {"a.play", "a.frame", "a.frame", "a.pause", "a.stop"}, PlayState::Paused, 0.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // Play begins at 0.25, so the steps reach 0.5 (play and frame), 0.75 (frame) and 1.0 (pause).
    // Hold then stays at 1.0. Loop goes on from 0 through 0.25 to 0.5, where the clip is entered
    // again. None stops at 1.0, which adds a.stop and returns the time to 0.25.
    Rig rig(1.0);
    addProbe(addTrack(rig.timeline), "a", 0.5, 0.5);
    rig.director->wrapMode = c.mode;
    rig.director->initialTime = 0.25;
    rig.director->play();
    rig.take();
    rig.frames(5);
    EXPECT_EQ(rig.take(), c.expected);
    EXPECT_EQ(rig.director->state(), c.state);
    EXPECT_DOUBLE_EQ(rig.director->time(), c.time);
    // Reaching the end under None tears the graph down as stop does; Hold and Loop keep it.
    EXPECT_EQ(rig.director->graph() != nullptr, c.mode != DirectorWrapMode::None);
  }
}

TEST(Director, StopTearsTheGraphDownAndReturnsToTheInitialTime) {
  Rig rig;
  rig.twoClips();
  rig.director->initialTime = 0.5;
  EXPECT_DOUBLE_EQ(rig.director->time(), 0.5) << "an untouched director reads its initial time";
  rig.director->play();
  // 0.5 lies inside a, so play enters the clip at once, but its first frame hook waits for an
  // advance or an evaluation.
  EXPECT_EQ(rig.take(), (Hooks{"a.start", "b.start", "a.play"}));
  rig.frames(3);
  rig.take();
  rig.director->stop();
  // Three steps from 0.5 lead to 1.25, inside b. The playing clip is paused first, then both clips
  // get their stop, including a, which had been left earlier.
  EXPECT_EQ(rig.take(), (Hooks{"b.pause", "a.stop", "b.stop"}));
  EXPECT_EQ(rig.director->state(), PlayState::Paused);
  EXPECT_DOUBLE_EQ(rig.director->time(), 0.5);
  EXPECT_EQ(rig.director->graph(), nullptr);
  rig.director->stop();
  EXPECT_EQ(rig.take(), Hooks{}) << "a stopped director has nothing to stop";
  rig.director->play();
  EXPECT_EQ(rig.take(), (Hooks{"a.start", "b.start", "a.play"})) << "a new graph, from the initial time";
}

TEST(Director, PlayStartsFromATimeSetJustBefore) {
  struct Case {
    const char* name;
    void (*act)(Director&);
    Hooks expected;
  };
  // Evaluating before play builds the graph and processes b without a play hook, because the
  // director is not playing yet. The later play reuses that graph, so the start hooks come once
  // and b.play follows the first b.frame.
  const Case cases[] = {
      {"set, then play",
       [](Director& d) {
         d.setTime(1.1);
         d.play();
       },
       {"a.start", "b.start", "b.play"}},
      {"set, evaluate, play, set, evaluate (a step button)",
       [](Director& d) {
         d.setTime(1.1);
         d.evaluate();
         d.play();
         d.setTime(1.1);
         d.evaluate();
       },
       {"a.start", "b.start", "b.frame", "b.play", "b.frame"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.twoClips();
    c.act(*rig.director);
    EXPECT_EQ(rig.take(), c.expected);
    EXPECT_DOUBLE_EQ(rig.director->time(), 1.1);
    // One ordinary step from 1.1 to 1.35 shows that neither sequence leaves a pending seek or an
    // extra advance behind.
    rig.frames(1);
    EXPECT_EQ(rig.take(), (Hooks{"b.frame"}));
    EXPECT_DOUBLE_EQ(rig.director->time(), 1.35);
  }
}

TEST(Director, EvaluateProcessesTheTimeWithoutPlaying) {
  Rig rig;
  rig.twoClips();
  rig.director->setTime(0.5);
  rig.director->evaluate();
  // The first evaluation builds the graph, hence the start hooks, and gives a its frame at 0.5. No
  // play hook comes while the director is paused; the play at the end of the test delivers it.
  EXPECT_EQ(rig.take(), (Hooks{"a.start", "b.start", "a.frame"}));
  EXPECT_EQ(rig.director->state(), PlayState::Paused);
  rig.frames(2);
  EXPECT_EQ(rig.take(), Hooks{}) << "a paused director does not advance";
  rig.director->evaluate();
  EXPECT_EQ(rig.take(), (Hooks{"a.frame"})) << "the graph is kept between evaluations";
  rig.director->play();
  EXPECT_EQ(rig.take(), (Hooks{"a.play"}));
}

TEST(Director, EaseInAndOutGiveTheClipWeight) {
  TimelineClip clip;
  clip.start = 1.0;
  clip.duration = 2.0;
  clip.easeIn = 0.5;
  clip.easeOut = 1.0;
  // The clip covers [1, 3). Ease-in rises over 0.5 s, so 1.25 gives 0.25 / 0.5 = 0.5. Ease-out
  // falls over the last second, so 2.75 gives (3 - 2.75) / 1 = 0.25. Before the start and at the
  // end the weight is 0.
  const std::pair<double, float> cases[] = {{0.9, 0.0f}, {1.0, 0.0f},  {1.25, 0.5f}, {1.5, 1.0f},
                                            {2.0, 1.0f}, {2.5, 0.5f},  {2.75, 0.25f}, {3.0, 0.0f}};
  for (auto [t, w] : cases) EXPECT_FLOAT_EQ(clip.weightAt(t), w) << "at " << t;
  clip.easeIn = clip.easeOut = 0.0;
  EXPECT_FLOAT_EQ(clip.weightAt(1.0), 1.0f) << "without easing a clip has full weight from its start";

  Rig rig;
  // The last two arguments are ease-in and ease-out. Steps to 0.25, 0.5 and 0.75 meet the rising
  // half, the peak and the falling half.
  addProbe(addTrack(rig.timeline), "a", 0.0, 1.0, 0.5, 0.5);
  rig.director->play();
  rig.frames(3);
  std::vector<float> weights;
  for (auto& h : rig.hooks)
    if (h.what == "a.frame") weights.push_back(h.weight);
  EXPECT_EQ(weights, (std::vector<float>{0.5f, 1.0f, 0.5f}));
}

TEST(Director, TheMixerSeesEveryInputWeightAndTheBoundObject) {
  Rig rig;
  std::vector<std::vector<float>> weights;
  std::vector<Object*> players;
  // The mixer writes through these static pointers to local vectors, which die before rig does;
  // they are cleared below so that no later mixer frame writes to them.
  ProbeMixer::weights = &weights;
  ProbeMixer::players = &players;
  auto& track = addTrack<ProbeTrack>(rig.timeline, "highlight");
  addProbe(track, "x", 0.0, 1.0, 0.0, 0.5);
  addProbe(track, "y", 0.5, 1.0, 0.5, 0.0);
  GameObject* bound = rig.scene.createObject("bound");
  // The binding is looked up by the track's name, so this string must match the one given to
  // addTrack.
  rig.director->setTrackBinding("highlight", bound);
  rig.director->play();
  rig.frames(4);
  ProbeMixer::weights = nullptr;
  ProbeMixer::players = nullptr;
  // x covers [0, 1) and fades out from 0.5; y covers [0.5, 1.5) and fades in until 1.0. At 0.5 y
  // has just begun with weight 0, at 0.75 both are at 0.5, and at 1.0 x has ended and y is full.
  // An inactive clip still has its place in the list, with weight 0.
  EXPECT_EQ(weights, (std::vector<std::vector<float>>{{1, 0}, {1, 0}, {0.5f, 0.5f}, {0, 1}}));
  EXPECT_EQ(players, std::vector<Object*>(4, bound));
  for (auto& h : rig.hooks) {
    if (h.what.ends_with(".frame")) {
      EXPECT_EQ(h.player, bound) << h.what;
    }
  }
}

// A component type used to tell apart two components of one object when references are resolved.
class Marker : public Component {
 public:
  static void describe(TypeBuilder<Marker>& t) { t.name("test.TimelineMarker").base<Component>(); }
};

TEST(Director, ExposedReferencesResolveThroughTheBindings) {
  // The registry outlives the test, so the guard keeps a repeated run in the same process from
  // adding the type twice.
  if (!TypeOf<Marker>::info) Registry::global().add<Marker>();
  Rig rig;
  GameObject* voice = rig.scene.createObject("voice");
  Marker* first = voice->addComponent<Marker>();
  Marker* second = voice->addComponent<Marker>();
  GameObject* gone = rig.scene.createObject("gone");
  Director& d = *rig.director;
  d.setBinding("object", voice);
  d.setBinding("component", second);
  d.setBinding("gone", gone);
  rig.scene.destroy(gone);
  // Carries out the destruction, so the binding named gone now refers to an object that no longer
  // exists and has to resolve to null.
  rig.scene.flushDestroyed();

  struct Case {
    const char* key;
    GameObject* object;
    Marker* marker;
  };
  // A binding may hold an object or a component, and the requested type decides the result. From
  // an object, a component request gives the first match, here first. From a component, an object
  // request gives its owner, and a request for its own type gives that very component, second and
  // not first.
  const Case cases[] = {{"object", voice, first}, {"component", voice, second}, {"gone", nullptr, nullptr},
                        {"unbound", nullptr, nullptr}, {"", nullptr, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(ExposedRef<GameObject>{c.key}.resolve(d), c.object);
    EXPECT_EQ(ExposedRef<Marker>{c.key}.resolve(d), c.marker);
    // Transform is never bound directly; it is reached through the owning object, whichever of the
    // two kinds was bound.
    EXPECT_EQ(ExposedRef<Transform>{c.key}.resolve(d), c.object ? &c.object->transform() : nullptr);
  }

  // Clip assets resolve while the graph is built.
  auto& probe = addProbe(addTrack(rig.timeline), "a", 0.0, 1.0);
  // Must be set before play, because the reference is resolved while play builds the graph and the
  // behaviour keeps the result.
  probe.target.exposedName = "object";
  rig.director->play();
  auto* behaviour = rig.director->graph()->playable(0).behaviour<ProbeBehaviour>();
  ASSERT_NE(behaviour, nullptr);
  EXPECT_EQ(behaviour->target.get(), voice);
}

TEST(Director, ABasicClipIsCopiedFromItsTemplateForEachGraph) {
  Rig rig;
  auto& stored = addClip<CountingClip>(addTrack(rig.timeline), 0.0, 1.0);
  stored.tag = "c";
  rig.director->play();
  rig.director->stop();
  rig.director->play();
  // The digit counts the plays of the copy that ran. If the second graph reused the first copy,
  // the second entry would be c.play2.
  EXPECT_EQ(rig.take(), (Hooks{"c.play1", "c.play1"})) << "each graph plays a fresh copy";
  EXPECT_EQ(stored.plays, 0) << "the stored clip is only the template";
}

TEST(Director, ClipHooksMayControlTheirOwnDirector) {
  struct Case {
    ControlClip::Act act;
    Hooks expected;
    PlayState state;
    double time;
  };
  // The clip covers [0.5, 1.5), so its play hook calls back into the director in the middle of the
  // second step. Pause keeps 0.5 through the third step, and Stop returns to 0. Evaluate must not
  // enter the clip again, hence a single control.play, and the third step goes on to 0.75.
  const Case cases[] = {
      {ControlClip::Act::Pause, {"control.play", "control.pause"}, PlayState::Paused, 0.5},
      {ControlClip::Act::Stop, {"control.play", "control.pause"}, PlayState::Paused, 0.0},
      {ControlClip::Act::Evaluate, {"control.play"}, PlayState::Playing, 0.75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.act));
    Rig rig;
    auto& clip = addClip<ControlClip>(addTrack(rig.timeline), 0.5, 1.0);
    clip.act = c.act;
    clip.director = Ref<Director>(rig.director);
    rig.director->play();
    rig.frames(3);
    EXPECT_EQ(rig.take(), c.expected);
    EXPECT_EQ(rig.director->state(), c.state);
    EXPECT_DOUBLE_EQ(rig.director->time(), c.time);
  }
}

TEST(Director, UpdateModesChooseTheClock) {
  struct Case {
    DirectorUpdateMode mode;
    double time;
  };
  const Case cases[] = {{DirectorUpdateMode::GameTime, 0.5},
                        {DirectorUpdateMode::DSPClock, 0.5},
                        {DirectorUpdateMode::UnscaledGameTime, 1.0},
                        {DirectorUpdateMode::Manual, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Rig rig;
    // With a scale of 0.5, four steps of 0.25 s make 0.5 s of scaled and 1.0 s of unscaled time,
    // which tells the clocks apart. Manual ignores scene frames altogether.
    rig.scene.time().timeScale = 0.5f;
    rig.director->updateMode = c.mode;
    rig.director->play();
    rig.frames(4);
    EXPECT_DOUBLE_EQ(rig.director->time(), c.time);
  }
}

TEST(Director, DisablingPausesAndEnablingResumes) {
  Rig rig;
  rig.twoClips();
  rig.director->play();
  rig.frames(1);
  rig.take();
  rig.director->setEnabled(false);
  EXPECT_EQ(rig.take(), (Hooks{"a.pause"}));
  EXPECT_EQ(rig.director->state(), PlayState::Paused);
  rig.frames(2);
  EXPECT_DOUBLE_EQ(rig.director->time(), 0.25);
  rig.director->setEnabled(true);
  EXPECT_EQ(rig.take(), (Hooks{"a.play"}));
  EXPECT_EQ(rig.director->state(), PlayState::Playing);

  // Enabling resumes only what disabling had paused. Without that distinction, an explicit pause
  // would be undone by a disable and enable.
  rig.director->pause();
  rig.director->setEnabled(false);
  rig.director->setEnabled(true);
  EXPECT_EQ(rig.director->state(), PlayState::Paused) << "a director paused before it was disabled stays paused";
}

TEST(Director, PlayOnAwakePlaysWhenFirstEnabled) {
  registerProbes();
  Scene scene;
  auto* timeline = static_cast<TimelineAsset*>(
      scene.assets().add(TimelineAsset::kKind, "t", std::make_unique<TimelineAsset>()));
  timeline->duration = 1.0;
  // The directors get their timeline and playOnAwake while the scene is still loading, so both
  // fields are in place when finishLoading brings the enabled one to life.
  scene.beginLoading();
  auto make = [&](const char* name, bool enabled) {
    auto* d = scene.createObject(name)->addComponent<Director>();
    d->timeline = timeline;
    d->playOnAwake = true;
    d->setEnabled(enabled);
    return d;
  };
  Director* awake = make("awake", true);
  Director* later = make("later", false);
  scene.finishLoading();
  EXPECT_EQ(awake->state(), PlayState::Playing);
  EXPECT_EQ(later->state(), PlayState::Paused);
  later->setEnabled(true);
  EXPECT_EQ(later->state(), PlayState::Playing);
  // The first enable has been used up by now, so after a stop neither disabling nor enabling may
  // start the director again.
  later->stop();
  later->setEnabled(false);
  later->setEnabled(true);
  EXPECT_EQ(later->state(), PlayState::Paused) << "only the first enable plays";
}

TEST(Director, ANewTimelineReplacesTheGraph) {
  Rig rig;
  rig.twoClips();
  // Not owned by the asset store, and destroyed before rig. The director has let go of it by then,
  // because its timeline is cleared and stepped at the end of the test.
  TimelineAsset other;
  other.duration = 3.0;
  addProbe(addTrack(other), "n", 0.0, 3.0);
  rig.director->play();
  rig.frames(1);
  rig.take();
  rig.director->setTimeline(&other);
  // The old graph is torn down in full before the new one starts. The clip n spans its whole
  // timeline, so it is under the playhead and plays at once.
  EXPECT_EQ(rig.take(), (Hooks{"a.pause", "a.stop", "b.stop", "n.start", "n.play"}));
  EXPECT_EQ(rig.director->state(), PlayState::Playing);
  EXPECT_DOUBLE_EQ(rig.director->duration(), 3.0);
  rig.director->timeline = nullptr;  // code may assign the field; the next step notices
  rig.frames(1);
  EXPECT_EQ(rig.take(), (Hooks{"n.pause", "n.stop"}));
  EXPECT_EQ(rig.director->state(), PlayState::Paused);
}

TEST(Director, SteadyFramesAllocateNothing) {
  Rig rig(2.0);
  // Recording a hook appends to a vector and would be counted as an allocation of the director.
  journal = nullptr;
  auto& mixed = addTrack<ProbeTrack>(rig.timeline, "mixed");
  // Each clip lasts 0.5 s and starts 0.25 s after the one before, so neighbours overlap and the
  // mixer has several inputs to blend.
  for (int i = 0; i < 8; ++i) addProbe(mixed, "m", i * 0.25, 0.5, 0.1, 0.1);
  addProbe(addTrack(rig.timeline, "plain"), "p", 0.3, 1.0);
  rig.director->setTrackBinding("mixed", rig.scene.createObject("bound"));
  rig.director->wrapMode = DirectorWrapMode::Loop;
  rig.director->play();
  // Warm-up: buffers that grow on first use may do so here, outside the count.
  rig.frames(10, 1.0f / 60);
  // 600 steps of 1/60 s are about 10 s, or five passes of the 2 s timeline, so clip entries, exits
  // and loop wraps are counted along with plain frames.
  long allocations = testing_support::countDuring([&] { rig.frames(600, 1.0f / 60); });
  EXPECT_EQ(allocations, 0);
}

TEST(Director, FrameDataTellsPlaybackSeeksAndEvaluations) {
  Rig rig(1.0);
  addProbe(addTrack(rig.timeline), "a", 0.0, 1.0);
  rig.director->wrapMode = DirectorWrapMode::Loop;
  // Returns the latest hook with its frame data and empties the list. An empty list fails the
  // expectation and yields a default Hook, since calling back() on an empty vector is undefined.
  auto last = [&] {
    EXPECT_FALSE(rig.hooks.empty());
    Hook h = rig.hooks.empty() ? Hook{} : rig.hooks.back();
    rig.hooks.clear();
    return h;
  };
  rig.director->play();
  Hook h = last();
  EXPECT_EQ(h.what, "a.play");
  EXPECT_DOUBLE_EQ(h.frame.deltaTime, 0.0);
  EXPECT_DOUBLE_EQ(h.localTime, 0.0) << "the play hook comes at the clip's first instant";

  rig.frames(1);
  h = last();
  EXPECT_EQ(h.what, "a.frame") << "the first frame is processed by the first advance";
  EXPECT_DOUBLE_EQ(h.localTime, 0.25);
  EXPECT_DOUBLE_EQ(h.frame.deltaTime, 0.25);
  EXPECT_EQ(h.frame.evaluationType, EvaluationType::Playback);
  EXPECT_FALSE(h.frame.seekOccurred);
  EXPECT_FALSE(h.frame.timeLooped);

  rig.director->setTime(0.1);
  rig.frames(1);
  h = last();
  EXPECT_TRUE(h.frame.seekOccurred) << "the step started from a time set";
  EXPECT_DOUBLE_EQ(h.localTime, 0.35);
  // Moves on to 0.6, the time the evaluation below reports. The seek flag belongs to the single
  // step after setTime and is gone here.
  rig.frames(1);
  EXPECT_FALSE(last().frame.seekOccurred);

  rig.director->evaluate();
  h = last();
  EXPECT_EQ(h.what, "a.frame");
  EXPECT_EQ(h.frame.evaluationType, EvaluationType::Evaluate);
  EXPECT_TRUE(h.frame.seekOccurred);
  EXPECT_DOUBLE_EQ(h.frame.deltaTime, 0.0);
  EXPECT_DOUBLE_EQ(h.localTime, 0.6) << "an evaluation does not move the time";

  rig.frames(2);  // 0.85, then 1.1 wraps to 0.1
  // Drops the a.frame of the step to 0.85, leaving just the hooks of the step that wraps.
  rig.hooks.erase(rig.hooks.begin());
  EXPECT_EQ(rig.take(), (Hooks{"a.pause", "a.play", "a.frame"})) << "the loop leaves and re-enters a clip that spans it";
  rig.frames(1);
  h = last();
  EXPECT_FALSE(h.frame.timeLooped);
}

TEST(Director, TheMixerPlaysWithTheGraphAndStopsAfterItsClips) {
  Rig rig;
  // Mixer hooks are off by default, so that other tests see clip hooks alone; the static flag has
  // to be switched off again at the end.
  ProbeMixer::hooks = true;
  auto& track = addTrack<ProbeTrack>(rig.timeline, "m");
  addProbe(track, "a", 0.0, 1.0);
  rig.director->play();
  // Starting goes through the clips and then the mixer, while playing begins with the mixer.
  // Pausing and stopping take the clips first again, so the mixer is already playing when a clip
  // enters and still playing when it leaves.
  EXPECT_EQ(rig.take(), (Hooks{"a.start", "mixer.start", "mixer.play", "a.play"}));
  rig.frames(1);
  EXPECT_EQ(rig.take(), (Hooks{"a.frame", "mixer.frame"})) << "the clips of a track, then its mixer";
  rig.director->pause();
  EXPECT_EQ(rig.take(), (Hooks{"a.pause", "mixer.pause"}));
  rig.director->evaluate();
  EXPECT_EQ(rig.take(), (Hooks{"a.frame", "mixer.frame"})) << "a paused director evaluates without play hooks";
  rig.director->resume();
  EXPECT_EQ(rig.take(), (Hooks{"mixer.play", "a.play"}));
  rig.director->stop();
  EXPECT_EQ(rig.take(), (Hooks{"a.pause", "mixer.pause", "a.stop", "mixer.stop"}));
  ProbeMixer::hooks = false;

  // A track without clips still has a mixer that processes every frame.
  Rig empty;
  ProbeMixer::hooks = true;
  addTrack<ProbeTrack>(empty.timeline, "m");
  empty.director->play();
  empty.frames(2);
  ProbeMixer::hooks = false;
  EXPECT_EQ(empty.take(), (Hooks{"mixer.start", "mixer.play", "mixer.frame", "mixer.frame"}));
}

TEST(Director, ADirectorPlayedFromAnotherDirectorsClipWaitsForTheNextFrame) {
  // Whichever of the two comes first in the scene, the played director's
  // clips under its playhead play at once and its first advance comes in the
  // next frame.
  for (bool playedFirst : {true, false}) {
    SCOPED_TRACE(playedFirst ? "the played director comes first" : "the played director comes second");
    registerProbes();
    std::vector<Hook> hooks;
    // There is no Rig here, so the journal is attached by hand and detached at the end of each
    // pass, before the scene is destroyed.
    journal = &hooks;
    Scene scene;
    auto* timeline = static_cast<TimelineAsset*>(
        scene.assets().add(TimelineAsset::kKind, "t", std::make_unique<TimelineAsset>()));
    timeline->duration = 2.0;
    auto* played = static_cast<TimelineAsset*>(
        scene.assets().add(TimelineAsset::kKind, "p", std::make_unique<TimelineAsset>()));
    played->duration = 2.0;
    addProbe(addTrack(*played), "b", 0.0, 1.0);
    Director* second = nullptr;
    Director* first = scene.createObject("first")->addComponent<Director>();
    second = scene.createObject("second")->addComponent<Director>();
    // Creation order gives the order in the scene; swapping the roles covers both. If b comes
    // second, its own update follows a's within the same frame and must not advance it yet.
    Director* b = playedFirst ? first : second;
    Director* a = playedFirst ? second : first;
    a->timeline = timeline;
    b->timeline = played;
    auto& control = addClip<ControlClip>(addTrack(*timeline), 0.25, 0.5);
    control.act = ControlClip::Act::Play;
    control.director = Ref<Director>(b);
    a->play();
    scene.frame(0.25f);
    // The step to 0.25 enters the control clip, whose hook plays b. Its start and play hooks
    // therefore nest inside that call, and its time stays at 0.
    EXPECT_EQ(names(hooks), (Hooks{"control.play", "b.start", "b.play"}));
    EXPECT_EQ(b->state(), PlayState::Playing);
    EXPECT_DOUBLE_EQ(b->time(), 0.0);
    hooks.clear();
    scene.frame(0.25f);
    EXPECT_EQ(names(hooks), (Hooks{"b.frame"}));
    EXPECT_DOUBLE_EQ(b->time(), 0.25);
    journal = nullptr;
  }
}

TEST(Director, ATimeSetPastTheDuration) {
  struct Case {
    DirectorWrapMode mode;
    Hooks onPlay;
    Hooks frame;
    PlayState state;
    double time;
  };
  // A clip over [1, 2) of a 2 s timeline; the time is set to 5.5 and the director plays one 0.25 s frame.
  const Case cases[] = {
      {DirectorWrapMode::Hold, {}, {}, PlayState::Playing, 2.0},
      {DirectorWrapMode::Loop, {"a.play"}, {"a.frame"}, PlayState::Playing, 1.75},
      {DirectorWrapMode::None, {}, {"a.stop"}, PlayState::Paused, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Rig rig;
    addProbe(addTrack(rig.timeline), "a", 1.0, 1.0);
    rig.director->wrapMode = c.mode;
    rig.director->setTime(5.5);
    EXPECT_DOUBLE_EQ(rig.director->time(), 5.5) << "the time reads as set until the director moves";
    rig.director->play();
    // The start hook is common to the three modes, so it is put in front of the hooks particular
    // to each.
    EXPECT_EQ(rig.take(), [&] {
      Hooks h{"a.start"};
      h.insert(h.end(), c.onPlay.begin(), c.onPlay.end());
      return h;
    }());
    rig.frames(1);
    EXPECT_EQ(rig.take(), c.frame);
    EXPECT_EQ(rig.director->state(), c.state);
    EXPECT_DOUBLE_EQ(rig.director->time(), c.time);
  }
}

TEST(Director, AClipOfNoDurationPlaysOnlyWhenPlaybackPassesIt) {
  struct Case {
    const char* name;
    DirectorWrapMode mode;
    double start;
    void (*act)(Rig&);
    Hooks expected;
  };
  // An empty interval contains no time, so such a clip gets no frame hook, and resting on it does
  // nothing. It fires play and pause together when a step crosses or reaches its start. At 1.0
  // that is the fourth step; the extra steps show that holding there, looping on or having stopped
  // does not fire it again.
  const Case cases[] = {
      {"playback passes it", DirectorWrapMode::Hold, 0.5, [](Rig& r) { r.frames(3); }, {"z.play", "z.pause"}},
      {"play and evaluate on it give nothing", DirectorWrapMode::Hold, 0.5,
       [](Rig& r) {
         r.director->pause();
         r.director->setTime(0.5);
         r.director->evaluate();
         r.director->play();
         r.director->evaluate();
       },
       {}},
      {"a seek over it gives nothing", DirectorWrapMode::Hold, 0.5,
       [](Rig& r) {
         r.director->setTime(0.75);
         r.frames(2);
       },
       {}},
      {"at the end of a holding timeline, once", DirectorWrapMode::Hold, 1.0, [](Rig& r) { r.frames(6); },
       {"z.play", "z.pause"}},
      {"at the end of a looping timeline, before the wrap", DirectorWrapMode::Loop, 1.0, [](Rig& r) { r.frames(5); },
       {"z.play", "z.pause"}},
      {"at the end of a timeline that stops there", DirectorWrapMode::None, 1.0, [](Rig& r) { r.frames(5); },
       {"z.play", "z.pause", "z.stop"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(1.0);
    addProbe(addTrack(rig.timeline), "z", c.start, 0.0);
    rig.director->wrapMode = c.mode;
    rig.director->play();
    EXPECT_EQ(rig.take(), (Hooks{"z.start"}));
    c.act(rig);
    EXPECT_EQ(rig.take(), c.expected);
  }
}

TEST(Director, AHookThatRestartsTheTimelineInItsLastStepKeepsItPlaying) {
  // Wrap None: the last frame (0.75 -> 1) passes a restart clip; the restart
  // wins over the stop at the end.
  Rig rig(1.0);
  // The clip covers [0.8, 0.9), between two steps, so the last one passes it whole and its hook
  // runs before the end of the timeline is handled.
  auto& clip = addClip<ControlClip>(addTrack(rig.timeline), 0.8, 0.1);
  clip.act = ControlClip::Act::Restart;
  clip.director = Ref<Director>(rig.director);
  rig.director->wrapMode = DirectorWrapMode::None;
  rig.director->play();
  rig.frames(4);
  EXPECT_EQ(rig.take(), (Hooks{"control.play", "control.pause"}));
  EXPECT_EQ(rig.director->state(), PlayState::Playing);
  EXPECT_DOUBLE_EQ(rig.director->time(), 0.0);
  ASSERT_NE(rig.director->graph(), nullptr);
  rig.frames(1);
  EXPECT_DOUBLE_EQ(rig.director->time(), 0.25);

  // A pause hook that plays the director again while stop tears it down:
  // the director plays a new graph, as that call asked.
  Rig replay;
  auto& again = addClip<ControlClip>(addTrack(replay.timeline), 0.0, 1.0);
  again.act = ControlClip::Act::Play;
  // Moves the action from the play hook to the pause hook, which stop triggers during its
  // teardown.
  again.onPause = true;
  again.director = Ref<Director>(replay.director);
  replay.director->play();
  replay.frames(1);
  replay.take();
  replay.director->stop();
  EXPECT_EQ(replay.take(), (Hooks{"control.pause", "control.play"}));
  EXPECT_EQ(replay.director->state(), PlayState::Playing);
  ASSERT_NE(replay.director->graph(), nullptr);
  // The time stays where stop found it and does not go back to the initial 0, because the nested
  // play takes precedence.
  EXPECT_DOUBLE_EQ(replay.director->time(), 0.25);
}

TEST(Director, DeactivatingOrDestroyingAPlayingDirector) {
  Rig rig;
  rig.twoClips();
  rig.director->play();
  rig.frames(1);
  rig.take();
  GameObject& owner = rig.director->gameObject();
  owner.setActive(false);
  EXPECT_EQ(rig.take(), (Hooks{"a.pause"}));
  EXPECT_EQ(rig.director->state(), PlayState::Paused);
  rig.frames(2);
  EXPECT_DOUBLE_EQ(rig.director->time(), 0.25) << "an inactive director does not advance";
  owner.setActive(true);
  EXPECT_EQ(rig.take(), (Hooks{"a.play"}));
  rig.frames(1);
  EXPECT_EQ(rig.take(), (Hooks{"a.frame"}));
  // After the flush, owner and rig.director must not be used; the test reads just the journal from
  // here on.
  rig.scene.destroy(&owner);
  rig.scene.flushDestroyed();
  EXPECT_EQ(rig.take(), (Hooks{"a.pause", "a.stop", "b.stop"})) << "destruction tears the graph down as stop does";
}

TEST(Director, OverlappingClipsOnOneTrackPlayTogether) {
  Rig rig;
  auto& track = addTrack(rig.timeline, "t");
  addProbe(track, "a", 0.0, 1.0);
  addProbe(track, "b", 0.25, 0.5);
  rig.director->play();
  EXPECT_EQ(rig.take(), (Hooks{"a.start", "b.start", "a.play"}));
  rig.frames(1);
  // In one step the play hooks of entered clips come before the frame hooks of the track, so
  // b.play precedes a.frame although a is the earlier clip.
  EXPECT_EQ(rig.take(), (Hooks{"b.play", "a.frame", "b.frame"}));
  rig.frames(2);
  // Two steps: 0.5 gives both frames, then 0.75 ends b, whose pause comes before the frame of a.
  EXPECT_EQ(rig.take(), (Hooks{"a.frame", "b.frame", "b.pause", "a.frame"}));
  rig.frames(1);
  EXPECT_EQ(rig.take(), (Hooks{"a.pause"}));
}

TEST(Director, AMissingOrDestroyedTrackBindingGivesNoPlayerData) {
  for (bool destroyed : {false, true}) {
    SCOPED_TRACE(destroyed ? "bound to a destroyed object" : "not bound");
    Rig rig;
    addProbe(addTrack(rig.timeline, "t"), "a", 0.0, 1.0);
    if (destroyed) {
      GameObject* gone = rig.scene.createObject("gone");
      rig.director->setTrackBinding("t", gone);
      // No flushDestroyed call follows here, and yet the very first frame must already see no
      // player data.
      rig.scene.destroy(gone);
    }
    rig.director->play();
    rig.frames(2);
    int frames = 0;
    for (auto& h : rig.hooks)
      if (h.what == "a.frame") {
        ++frames;
        EXPECT_EQ(h.player, nullptr);
      }
    // Without this count the loop above would pass even if no frame hook had been recorded.
    EXPECT_EQ(frames, 2) << "the clip still plays and processes its frames";
  }
}

}  // namespace
}  // namespace exhibit
