#include <gtest/gtest.h>

#include "engine/animation/animation.h"
#include "engine/core/scene.h"
#include "engine/data/path_access.h"

namespace exhibit {
namespace {

constexpr float kFrame = 1.0f / 60;

// One object moved by one or more clips of length 1 whose position track
// runs from (0, 0, 0) to (0, 2, 0).
struct AnimationFixture : testing::Test {
  Scene scene;
  GameObject* part = scene.createObject("part");
  Animation* anim = scene.createObject("rig")->addComponent<Animation>();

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
    const std::string name = "clip" + std::to_string(n++);
    anim->clips.clear();
    addClip(name, c.wrap);
    AnimationState* s = anim->state(name);
    ASSERT_NE(s, nullptr);
    s->speed = c.speed;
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
  anim->state("up")->time = 1.0;
  anim->Play("up");
  seconds(0.1f);
  EXPECT_NEAR(y(), 2.0f, 1e-3);

  anim->state("down")->time = 1.0;
  anim->CrossFade("down", 0.5f);
  seconds(0.25f);
  EXPECT_NEAR(anim->state("down")->weight, 0.5f, 1e-3);
  EXPECT_NEAR(anim->state("up")->weight, 0.5f, 1e-3);
  EXPECT_NEAR(y(), 0.0f, 1e-2) << "half of each end pose";
  EXPECT_TRUE(anim->IsPlaying("up")) << "still fading out";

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
  scene.setObjectId(&anim->gameObject(), "rig");
  addClip("EXLOAD", WrapMode::Once);
  auto path = [&](const std::string& text) {
    ValuePath p;
    std::string why;
    EXPECT_TRUE(parseValuePath(text, p, why)) << why;
    return p;
  };
  std::string why;
  ASSERT_TRUE(writeValuePath(scene, path("#rig:engine.Animation.states.EXLOAD.speed"), -1.0, why)) << why;
  ASSERT_TRUE(writeValuePath(scene, path("#rig:engine.Animation.states.EXLOAD.time"), 1.0, why)) << why;
  EXPECT_FALSE(writeValuePath(scene, path("#rig:engine.Animation.states.EXLOAD.length"), 3.0, why));
  EXPECT_NE(why.find("can only be read"), std::string::npos) << why;
  anim->Play("EXLOAD");
  seconds(0.25f);
  Json v;
  ASSERT_TRUE(readValuePath(scene, path("#rig:engine.Animation.states.EXLOAD"), v, why)) << why;
  EXPECT_NEAR(v["time"].get<double>(), 0.75, 1e-4);
  EXPECT_EQ(v["speed"], -1.0);
  EXPECT_EQ(v["length"], 1.0);
  EXPECT_EQ(v["playing"], true);
}

}  // namespace
}  // namespace exhibit
