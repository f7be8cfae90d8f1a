/*
 * Checks that frames with 20 playing animations and 20 audio sources make no heap allocation once
 * a short warm-up is over.
 */
#include <gtest/gtest.h>

#include "engine/animation/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "test_support/allocation_counter.h"

namespace exhibit {
namespace {

TEST(MediaAllocation, PlayingAnimationsAndSourcesAllocateNothingPerFrame) {
  Scene scene;
  auto clip = std::make_unique<AnimationClip>();
  clip->length = 1.0f;
  clip->wrapMode = WrapMode::PingPong;
  for (TrackProperty p : {TrackProperty::Position, TrackProperty::Rotation, TrackProperty::Scale, TrackProperty::Active}) {
    AnimationTrack t;
    // The track acts on the object its Animation sits on, so one clip can drive all 20 objects.
    t.targetsOwner = true;
    t.property = p;
    t.keys = {{0.0f, glm::vec3(1.0f)}, {1.0f, glm::vec3(1.0f, 2.0f, 3.0f)}};
    clip->tracks.push_back(t);
  }
  auto* c = static_cast<AnimationClip*>(scene.assets().add(AnimationClip::kKind, "spin", std::move(clip)));
  auto sound = std::make_unique<AudioClip>();
  sound->length = 0.3f;
  auto* s = static_cast<AudioClip*>(scene.assets().add(AudioClip::kKind, "hum", std::move(sound)));
  for (int i = 0; i < 20; ++i) {
    GameObject* o = scene.createObject("o");
    auto* a = o->addComponent<Animation>();
    a->clips = {c};
    a->Play("spin");
    auto* src = o->addComponent<AudioSource>();
    src->setClip(s);
    src->loop = i % 2 == 0;
    src->Play();
  }
  // Ten frames let first-use allocations happen outside the count. The 120 counted frames last 2
  // s, twice the length of the ping-pong clip, so its turns are counted too.
  for (int i = 0; i < 10; ++i) scene.frame(1.0f / 60);
  long allocations = testing_support::countDuring([&] {
    for (int i = 0; i < 120; ++i) scene.frame(1.0f / 60);
  });
  EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace exhibit
