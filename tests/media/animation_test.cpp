/*
 * Checks how Animation advances its clip states and writes their poses to the target objects,
 * frame by frame. Tests set a state's time and speed, start it with Play() or CrossFade(), run a
 * Scene for some simulated time, then compare the state with the target's transform. The usual
 * clip moves its target from y 0 to y 2 in one second, so an unblended pose has y equal to twice
 * the state's time. Wrap modes, fades, disabling, automatic play and destroyed targets are covered
 * on this footing.
 */
#include <gtest/gtest.h>

#include "engine/animation/animation.h"
#include "engine/core/scene.h"
#include "player/tools/path_access.h"

namespace exhibit {
namespace {

constexpr float kFrame = 1.0f / 60;

// One object moved by one or more clips of length 1 whose position track
// runs from (0, 0, 0) to (0, 2, 0).
struct AnimationFixture : testing::Test {
  // Must stay the first member: the next two are created from it, and members are initialized in
  // the order they are declared.
  Scene scene;
  GameObject* part = scene.createObject("part");
  Animation* anim = scene.createObject("rig")->addComponent<Animation>();

  // The scene's assets take ownership of the clip, and anim only lists it. The returned pointer
  // stays usable for later changes, such as a different length.
  AnimationClip* addClip(const std::string& name, WrapMode wrap, glm::vec3 to = {0, 2, 0}) {
    auto clip = std::make_unique<AnimationClip>();
    clip->length = 1.0f;
    clip->wrapMode = wrap;
    AnimationTrack track;
    track.target = Ref<GameObject>(part);
    track.keys = {{0.0f, glm::vec3(0.0f)}, {1.0f, to}};
    clip->tracks.push_back(track);
    auto* c = static_cast<AnimationClip*>(scene.assets().add(AnimationClip::kKind, name, std::move(clip)));
    anim->clips.push_back(c);
    return c;
  }
  // Rounds to the nearest whole number of frames, since 1/60 is not exact in binary and cutting
  // off could lose a frame. For example 0.25 s runs 15 frames and 0.1 s runs 6.
  void seconds(float s) {
    for (int i = 0, n = static_cast<int>(std::lround(s / kFrame)); i < n; ++i) scene.frame(kFrame);
  }
  float y() const { return part->transform().localPosition.y; }
};

TEST_F(AnimationFixture, WrapModesEndAndTime) {
  struct Case {
    WrapMode wrap;
    float speed;
    double startTime;
    float seconds;
    double time;
    bool playing;
  };
  // Expected times follow from start + speed * seconds, then the wrap. Loop backward gives 0.5 -
  // 0.75 = -0.25, which wraps to 0.75. PingPong at 1.25 has turned at 1 and come back to 0.75; at
  // 2.25 it is in its second round, at 0.25; at speed 2 it covers 1.5 and stands at 0.5. Once and
  // ClampForever both hold the end they reach, but only Once stops playing.
  const Case cases[] = {
      {WrapMode::Once, 1, 0, 1.5f, 1.0, false},        {WrapMode::Once, -1, 1, 1.5f, 0.0, false},
      {WrapMode::Once, 1, 0, 0.5f, 0.5, true},         {WrapMode::Loop, 1, 0, 1.25f, 0.25, true},
      {WrapMode::Loop, -1, 0.5, 0.75f, 0.75, true},    {WrapMode::ClampForever, 1, 0, 1.5f, 1.0, true},
      {WrapMode::ClampForever, -1, 1, 2.0f, 0.0, true}, {WrapMode::PingPong, 1, 0, 1.25f, 0.75, true},
      {WrapMode::PingPong, 1, 0, 2.25f, 0.25, true},   {WrapMode::PingPong, 2, 0, 0.75f, 0.5, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "wrap " << static_cast<int>(c.wrap) << " speed " << c.speed << " for "
                                    << c.seconds << " s");
    // A new name for each case gives it a state of its own, with no time or speed left from the
    // case before.
    const std::string name = "clip" + std::to_string(n++);
    anim->clips.clear();
    addClip(name, c.wrap);
    AnimationState* s = anim->state(name);
    ASSERT_NE(s, nullptr);
    s->speed = c.speed;
    // Set before Play(), which starts from the time it finds in the state and does not rewind it.
    s->time = c.startTime;
    ASSERT_TRUE(anim->Play(name));
    seconds(c.seconds);
    EXPECT_NEAR(s->time, c.time, 1e-4);
    EXPECT_EQ(s->playing, c.playing);
    EXPECT_EQ(anim->IsPlaying(name), c.playing);
    EXPECT_NEAR(y(), 2 * c.time, 1e-3) << "the pose of the time reached is applied";
  }
}

TEST_F(AnimationFixture, PlayStartsFromTheCurrentTimeAndStopRewindsEveryState) {
  addClip("a", WrapMode::Once);
  addClip("b", WrapMode::Loop);
  anim->state("a")->time = 0.5;
  anim->Play("a");
  seconds(0.25f);
  EXPECT_NEAR(anim->state("a")->time, 0.75, 1e-4);
  EXPECT_NEAR(y(), 1.5f, 1e-3);

  anim->Play("b");
  EXPECT_FALSE(anim->IsPlaying("a")) << "playing one clip stops the others";
  EXPECT_EQ(anim->state("a")->time, 0.0);
  seconds(0.5f);
  anim->Stop();
  for (const AnimationState& s : anim->states()) {
    EXPECT_FALSE(s.playing) << s.name;
    EXPECT_EQ(s.time, 0.0) << s.name;
  }
  // b had run for 0.5 s, which put the part at y 1. Stop() sets the times to 0 but applies no pose
  // for them.
  EXPECT_NEAR(y(), 1.0f, 1e-3) << "Stop leaves the pose where it was";
  seconds(0.5f);
  EXPECT_NEAR(y(), 1.0f, 1e-3);
}

TEST_F(AnimationFixture, PlayOfAnUnknownClipIsLoggedAndChangesNothing) {
  addClip("a", WrapMode::Once);
  EXPECT_FALSE(anim->Play("missing"));
  EXPECT_FALSE(anim->isPlaying());
  ASSERT_EQ(scene.log().lines().size(), 1u);
  EXPECT_EQ(scene.log().lines()[0].text, "Animation on 'rig': Play found no clip 'missing'");
}

TEST_F(AnimationFixture, CrossFadeBlendsAndStopsTheOldState) {
  addClip("up", WrapMode::ClampForever, {0, 2, 0});
  addClip("down", WrapMode::ClampForever, {0, -2, 0});
  // Both clips are set to their end, where ClampForever holds them. Their poses then stay at y 2
  // and y -2, and only the weights change during the fade.
  anim->state("up")->time = 1.0;
  anim->Play("up");
  seconds(0.1f);
  EXPECT_NEAR(y(), 2.0f, 1e-3);

  anim->state("down")->time = 1.0;
  anim->CrossFade("down", 0.5f);
  // Half of the 0.5 s fade gives each state weight 0.5, so y is 0.5 * 2 + 0.5 * -2 = 0.
  seconds(0.25f);
  EXPECT_NEAR(anim->state("down")->weight, 0.5f, 1e-3);
  EXPECT_NEAR(anim->state("up")->weight, 0.5f, 1e-3);
  EXPECT_NEAR(y(), 0.0f, 1e-2) << "half of each end pose";
  EXPECT_TRUE(anim->IsPlaying("up")) << "still fading out";

  // Brings the total to 0.55 s, just past the end of the fade.
  seconds(0.3f);
  EXPECT_FALSE(anim->IsPlaying("up"));
  EXPECT_EQ(anim->state("up")->time, 0.0) << "faded-out states stop and rewind";
  EXPECT_NEAR(anim->state("down")->weight, 1.0f, 1e-6);
  EXPECT_NEAR(y(), -2.0f, 1e-3);
}

TEST_F(AnimationFixture, TracksSampleEveryPropertyOfTheirTarget) {
  auto clip = std::make_unique<AnimationClip>();
  clip->length = 2.0f;
  auto track = [&](TrackProperty p, glm::vec3 a, glm::vec3 b) {
    AnimationTrack t;
    t.target = Ref<GameObject>(part);
    t.property = p;
    t.keys = {{0.0f, a}, {2.0f, b}};
    return t;
  };
  // At 1 s each fading track is halfway between its keys: x 2, 45 degrees, scale 2. The Active
  // keys differ in x alone, 1 for on and 0 for off; the first one holds until the second is
  // reached at 2 s.
  clip->tracks = {track(TrackProperty::Position, {0, 0, 0}, {4, 0, 0}),
                  track(TrackProperty::Rotation, {0, 0, 0}, {0, 90, 0}),
                  track(TrackProperty::Scale, {1, 1, 1}, {3, 3, 3}),
                  track(TrackProperty::Active, {1, 0, 0}, {0, 0, 0})};
  anim->clips.push_back(static_cast<AnimationClip*>(scene.assets().add(AnimationClip::kKind, "all", std::move(clip))));
  anim->Play("all");
  seconds(1.0f);
  Transform& t = part->transform();
  EXPECT_NEAR(t.localPosition.x, 2.0f, 1e-3);
  EXPECT_NEAR(t.localEulerAngles().y, 45.0f, 1e-2);
  EXPECT_NEAR(t.localScale.x, 2.0f, 1e-3);
  EXPECT_TRUE(part->activeSelf()) << "active switches at its keys, it does not fade";
  seconds(1.0f);
  EXPECT_FALSE(part->activeSelf());
  EXPECT_NEAR(t.localPosition.x, 4.0f, 1e-3);
}

TEST_F(AnimationFixture, StatesReadAndWriteThroughPaths) {
  // The paths below find the object by this id, which is separate from its name.
  scene.setObjectId(&anim->gameObject(), "rig");
  addClip("EXLOAD", WrapMode::Once);
  auto path = [&](const std::string& text) {
    ValuePath p;
    std::string why;
    // An EXPECT is needed here, because the ASSERT macros return without a value and this lambda
    // returns one.
    EXPECT_TRUE(parseValuePath(text, p, why)) << why;
    return p;
  };
  std::string why;
  // Speed -1 from time 1 leaves the state at 0.75 after a quarter of a second, which shows that
  // the written values drive the playback. The length belongs to the clip and refuses the write.
  ASSERT_TRUE(writeValuePath(scene, path("#rig:engine.Animation.states.EXLOAD.speed"), -1.0, why)) << why;
  ASSERT_TRUE(writeValuePath(scene, path("#rig:engine.Animation.states.EXLOAD.time"), 1.0, why)) << why;
  EXPECT_FALSE(writeValuePath(scene, path("#rig:engine.Animation.states.EXLOAD.length"), 3.0, why));
  EXPECT_NE(why.find("can only be read"), std::string::npos) << why;
  anim->Play("EXLOAD");
  seconds(0.25f);
  Json v;
  // Without a field name at its end, the path reads the whole state as one JSON object.
  ASSERT_TRUE(readValuePath(scene, path("#rig:engine.Animation.states.EXLOAD"), v, why)) << why;
  EXPECT_NEAR(v["time"].get<double>(), 0.75, 1e-4);
  EXPECT_EQ(v["speed"], -1.0);
  EXPECT_EQ(v["length"], 1.0);
  EXPECT_EQ(v["playing"], true);
}

// The exploded view plays forward from 0, then backward from its end with
// speed -1; a Once clip stops at the end it reached, pose applied.
TEST_F(AnimationFixture, OnceBackwardFromTheEndStopsAtZeroWithThatPose) {
  addClip("EXLOAD", WrapMode::Once);
  AnimationState* s = anim->state("EXLOAD");
  anim->Play("EXLOAD");
  seconds(1.5f);
  ASSERT_FALSE(anim->IsPlaying("EXLOAD"));
  // Compared exactly, since the time must land on the clip's end and not a fraction of a frame
  // beside it.
  EXPECT_EQ(s->time, 1.0);
  EXPECT_NEAR(y(), 2.0f, 1e-4);

  s->speed = -1;
  s->time = s->length();
  anim->Play("EXLOAD");
  EXPECT_TRUE(anim->IsPlaying("EXLOAD")) << "playing from the call on, before any frame";
  seconds(0.5f);
  EXPECT_TRUE(anim->IsPlaying("EXLOAD"));
  EXPECT_NEAR(y(), 1.0f, 1e-3);
  // Only 0.5 s of the clip is left, so the state passes 0 during this run and ends there.
  seconds(0.6f);
  EXPECT_FALSE(anim->IsPlaying("EXLOAD"));
  EXPECT_EQ(s->time, 0.0);
  EXPECT_EQ(y(), 0.0f) << "the pose of time 0 is applied exactly";
  EXPECT_EQ(s->speed, -1.0f) << "speed stays as set";

  // A view switch rewinds it: time 0 and speed 1, neither played nor stopped.
  s->time = 0;
  s->speed = 1;
  seconds(0.2f);
  EXPECT_FALSE(anim->IsPlaying("EXLOAD"));
  EXPECT_EQ(y(), 0.0f);
}

TEST_F(AnimationFixture, TimeWrittenWhileStoppedAppliesNoPoseUntilPlayed) {
  addClip("a", WrapMode::Once);
  // 7 lies outside the clip's range of 0 to 2, so any pose written by the clip would show.
  part->transform().localPosition = {0, 7, 0};
  anim->state("a")->time = 0.5;
  seconds(0.1f);
  EXPECT_EQ(y(), 7.0f) << "a stopped state writes nothing";
  EXPECT_EQ(anim->state("a")->time, 0.5);
  anim->Play("a");
  scene.frame(kFrame);
  // The first frame after Play() already advances the state, so the pose belongs to 0.5 s plus one
  // frame.
  EXPECT_NEAR(y(), 2 * (0.5f + kFrame), 1e-4);
}

TEST_F(AnimationFixture, ClipOfLengthZero) {
  // With no length there is no range to wrap a time into, so each mode must settle on time 0 in
  // both directions.
  for (WrapMode wrap : {WrapMode::Once, WrapMode::Loop, WrapMode::PingPong, WrapMode::ClampForever}) {
    SCOPED_TRACE(static_cast<int>(wrap));
    anim->clips.clear();
    AnimationClip* c = addClip("zero" + std::to_string(static_cast<int>(wrap)), wrap);
    // Set before the state is asked for. The second key stays at 1 s, out of reach, so only the
    // key at 0 can supply the pose.
    c->length = 0.0f;
    part->transform().localPosition = {0, 7, 0};
    for (float speed : {1.0f, -1.0f}) {
      AnimationState* s = anim->state(c->name);
      s->speed = speed;
      anim->Play(c->name);
      scene.frame(kFrame);
      EXPECT_EQ(s->time, 0.0);
      EXPECT_EQ(y(), 0.0f) << "the pose at time 0";
      EXPECT_EQ(s->playing, wrap != WrapMode::Once) << "a Once clip of no length ends in its first frame";
      anim->Stop();
    }
  }
}

TEST_F(AnimationFixture, TimeOutsideTheClipStartsFromTheNearerEnd) {
  addClip("once", WrapMode::Once);
  AnimationState* s = anim->state("once");
  // A time of 5 counts as the end of the clip, 1. Running backward for 0.25 s then gives 0.75,
  // where counting down from 5 would give 4.75.
  s->time = 5.0;
  s->speed = -1;
  anim->Play("once");
  seconds(0.25f);
  EXPECT_NEAR(s->time, 0.75, 1e-4) << "backward from past the end runs from the end at once";
  EXPECT_NEAR(y(), 1.5f, 1e-3);

  s->time = 5.0;
  s->speed = 1;
  anim->Play("once");
  // Forward from the end there is nothing left to play, so the Once clip finishes within this one
  // frame.
  scene.frame(kFrame);
  EXPECT_EQ(s->time, 1.0);
  EXPECT_FALSE(s->playing);

  // A time before the start counts as 0, so after one frame the state stands at exactly that
  // frame's length.
  s->time = -3.0;
  anim->Play("once");
  scene.frame(kFrame);
  EXPECT_NEAR(s->time, kFrame, 1e-6);

  anim->clips.clear();
  addClip("loop", WrapMode::Loop);
  AnimationState* l = anim->state("loop");
  l->time = 3.25;
  anim->Play("loop");
  scene.frame(kFrame);
  EXPECT_NEAR(l->time, 0.25 + kFrame, 1e-5) << "a loop wraps a time past its length";
}

TEST_F(AnimationFixture, LoopAndPingPongWithNegativeSpeed) {
  addClip("loop", WrapMode::Loop);
  AnimationState* l = anim->state("loop");
  l->speed = -3;
  anim->Play("loop");
  seconds(2.5f);  // 0 - 7.5 wraps to 0.5
  EXPECT_NEAR(l->time, 0.5, 1e-4);
  EXPECT_NEAR(y(), 1.0f, 1e-3);
  EXPECT_TRUE(l->playing);

  anim->clips.clear();
  addClip("pp", WrapMode::PingPong);
  AnimationState* p = anim->state("pp");
  p->speed = -1;
  p->time = 0.75;
  anim->Play("pp");
  seconds(0.5f);  // down to 0, then back up to 0.25
  EXPECT_NEAR(p->time, 0.25, 1e-4);
  seconds(1.0f);  // up to 1 and down to 0.75
  EXPECT_NEAR(p->time, 0.75, 1e-4);
  EXPECT_NEAR(y(), 1.5f, 1e-3);
  EXPECT_TRUE(p->playing);
}

// A heart clip set to speed 1 and time = its length, then cross-faded to,
// shows its last frame in full, not a sliver of it.
TEST_F(AnimationFixture, CrossFadeToAOnceClipAtItsEndShowsTheEndPoseInFull) {
  addClip("idle", WrapMode::Loop, {0, -2, 0});
  addClip("Take 001", WrapMode::Once);
  // Puts the idle pose at y -1, so any share of it left in the blend would pull the result visibly
  // below 2.
  anim->state("idle")->time = 0.5;
  anim->Play("idle");
  scene.frame(kFrame);
  AnimationState* take = anim->state("Take 001");
  take->speed = 1;
  take->time = take->length();
  // The target state is already at its end and finishes in the next frame, long before a fade
  // could run its course. It must then take full weight at once, or the pose would freeze partly
  // blended.
  anim->CrossFade("Take 001");
  scene.frame(kFrame);
  EXPECT_FALSE(take->playing);
  EXPECT_EQ(take->time, 1.0);
  EXPECT_EQ(take->weight, 1.0f);
  EXPECT_FALSE(anim->IsPlaying("idle")) << "the fade is over, so the state fading out stops";
  EXPECT_EQ(anim->state("idle")->time, 0.0);
  EXPECT_NEAR(y(), 2.0f, 1e-5);
  seconds(0.5f);
  EXPECT_NEAR(y(), 2.0f, 1e-5) << "and nothing moves it afterwards";
}

TEST_F(AnimationFixture, CrossFadeFromNothingBlendsWithThePoseAsItIs) {
  addClip("drag and drop", WrapMode::ClampForever);
  part->transform().localPosition = {0, 1, 0};
  anim->state("drag and drop")->time = 1.0;  // pose (0, 2, 0) throughout
  anim->CrossFade("drag and drop");
  EXPECT_TRUE(anim->IsPlaying("drag and drop"));
  // Weight 0.5 after 0.15 s means that CrossFade() without a duration fades over 0.3 s. The
  // further 0.2 s below runs past that.
  seconds(0.15f);
  EXPECT_NEAR(anim->state("drag and drop")->weight, 0.5f, 1e-3);
  // Nothing else is playing, so the blend starts from the part's own y of 1. Only the range is
  // checked, not how fast the value rises within it.
  EXPECT_GT(y(), 1.0f);
  EXPECT_LT(y(), 2.0f);
  seconds(0.2f);
  EXPECT_NEAR(y(), 2.0f, 1e-4);
  anim->CrossFade("drag and drop");
  EXPECT_EQ(anim->state("drag and drop")->weight, 1.0f) << "cross-fading to the full state changes nothing";
  // Play() with an unknown name writes a log line, so the empty log below also shows that this
  // query takes a different way.
  EXPECT_FALSE(anim->IsPlaying("other"));
  EXPECT_TRUE(scene.log().lines().empty()) << "is-playing of an unknown name answers false silently";
}

TEST_F(AnimationFixture, DisabledOrDeactivatedComponentsKeepTheirStatesStill) {
  addClip("a", WrapMode::Once);
  anim->Play("a");
  seconds(0.25f);
  anim->setEnabled(false);
  // No time is made up afterwards: the state waits at 0.25, and the 0.25 s after enabling bring it
  // to 0.5.
  seconds(0.5f);
  EXPECT_TRUE(anim->IsPlaying("a")) << "a disabled Animation keeps its states";
  EXPECT_NEAR(anim->state("a")->time, 0.25, 1e-4);
  EXPECT_NEAR(y(), 0.5f, 1e-3);
  anim->setEnabled(true);
  seconds(0.25f);
  EXPECT_NEAR(anim->state("a")->time, 0.5, 1e-4);

  anim->gameObject().setActive(false);
  // The write must survive the inactive time without moving the part, which stays at y 1. Once
  // active again the state goes on from 0.9 and reaches its end within 0.1 s.
  anim->state("a")->time = 0.9;  // written while inactive
  seconds(0.5f);
  EXPECT_TRUE(anim->IsPlaying("a"));
  EXPECT_NEAR(y(), 1.0f, 1e-3);
  anim->gameObject().setActive(true);
  seconds(0.25f);
  EXPECT_FALSE(anim->IsPlaying("a"));
  EXPECT_EQ(anim->state("a")->time, 1.0);
  EXPECT_NEAR(y(), 2.0f, 1e-4);

  anim->gameObject().setActive(false);
  anim->Stop();
  EXPECT_EQ(anim->state("a")->time, 0.0) << "Stop rewinds on an inactive object too";
}

TEST_F(AnimationFixture, PlayAutomaticallyStartsFromTheStateTimeAndReplaysAnEndedOnceClip) {
  GameObject* rig = &anim->gameObject();
  // Switched off while the clip and the flag are set, so that switching it on again is what starts
  // the clip.
  rig->setActive(false);
  addClip("Alphaanim", WrapMode::Once);
  anim->playAutomatically = true;
  rig->setActive(true);
  EXPECT_TRUE(anim->IsPlaying("Alphaanim")) << "the first enable plays the first clip";
  seconds(1.25f);
  EXPECT_FALSE(anim->IsPlaying("Alphaanim"));

  // The clip ended by itself at time 1. Being shown again plays it from 0, where going on from 1
  // would end it at once.
  rig->setActive(false);
  rig->setActive(true);
  EXPECT_TRUE(anim->IsPlaying("Alphaanim"));
  EXPECT_EQ(anim->state("Alphaanim")->time, 0.0) << "a Once clip that ran out starts over when shown again";
  seconds(0.5f);

  // Label selection freezes hidden highlights on their last frame: speed 0, time = length.
  rig->setActive(false);
  AnimationState* s = anim->state("Alphaanim");
  // The state was hidden at 0.5 while still playing, so it has not run out. With speed 0 its time
  // of 1 is a place to hold and not an end reached, so showing it neither rewinds nor stops it.
  s->speed = 0;
  s->time = s->length();
  rig->setActive(true);
  seconds(0.5f);
  EXPECT_TRUE(s->playing);
  EXPECT_EQ(s->time, 1.0);
  EXPECT_NEAR(y(), 2.0f, 1e-5) << "shown again frozen on its last frame";

  // Stop() has already rewound the state, so the next enable finds time 0 and plays from there.
  anim->Stop();
  rig->setActive(false);
  s->speed = 1;
  rig->setActive(true);
  EXPECT_EQ(s->time, 0.0);
  seconds(0.25f);
  EXPECT_NEAR(s->time, 0.25, 1e-4) << "after Stop it plays from 0";
}

TEST_F(AnimationFixture, ATrackWhoseTargetIsDestroyedIsSkipped) {
  GameObject* other = scene.createObject("other");
  AnimationClip* c = addClip("a", WrapMode::Loop);
  AnimationTrack t;
  t.target = Ref<GameObject>(other);
  t.keys = {{0.0f, glm::vec3(0.0f)}, {1.0f, glm::vec3(4, 0, 0)}};
  // The clip now moves two objects. At 0.25 s the second one is at x 4 * 0.25 = 1.
  c->tracks.push_back(t);
  anim->Play("a");
  seconds(0.25f);
  EXPECT_NEAR(other->transform().localPosition.x, 1.0f, 1e-3);
  scene.destroy(other);
  seconds(0.5f);
  EXPECT_NEAR(y(), 1.5f, 1e-3) << "the other track goes on";
  // Both targets are gone now, yet the loop keeps running. y() must not be used from here on, as
  // it reads the destroyed part.
  scene.destroy(part);
  seconds(0.5f);
  EXPECT_TRUE(anim->IsPlaying("a"));

  // A clip whose target is gone before the states are first built.
  Animation* late = scene.createObject("late")->addComponent<Animation>();
  // Shares the clip whose two targets no longer exist, so this component meets the dead references
  // when it first uses them.
  late->clips = {c};
  EXPECT_TRUE(late->Play("a"));
  seconds(0.1f);
  EXPECT_TRUE(late->IsPlaying("a"));
}

}  // namespace
}  // namespace exhibit
