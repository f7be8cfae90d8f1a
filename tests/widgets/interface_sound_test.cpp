/*
 * Checks when playInterfaceSound starts a clip and returns true, and when it refuses because the
 * clip is unset, too quiet or started too recently. The tests build their own scenes, whose
 * InterfaceSound service holds the global volume and whose SoundLog service lists the started
 * sounds. Time passes only through scene.frame, so requests with no frame between them fall at the
 * same instant.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/sound_log.h"
#include "engine/core/scene.h"
#include "engine/widgets/interface_sound.h"

namespace exhibit {
namespace {

struct InterfaceSoundTest : testing::Test {
  AudioClip yes, no;
  void SetUp() override {
    yes.name = "yes";
    no.name = "no";
  }
  static std::vector<std::string> clips(Scene& scene) {
    std::vector<std::string> out;
    for (const SoundRecord& s : scene.service<SoundLog>()->started()) out.push_back(s.clip);
    return out;
  }
};

TEST_F(InterfaceSoundTest, VolumeIsScaledByTheGlobalVolumeAndQuietSoundsAreSkipped) {
  struct Case {
    float global, volume;
    bool plays;
  };
  // The product decides, not either factor: 0.1 x 0.11 = 0.011 plays, while 0.5 x 0.02 = 0.01 does
  // not, so the limit itself counts as too quiet.
  const Case cases[] = {
      {1.0f, 1.0f, true},  {0.5f, 0.5f, true},  {1.0f, 0.01f, false}, {0.5f, 0.02f, false},
      {0.1f, 0.11f, true}, {0.0f, 1.0f, false}, {1.0f, -1.0f, false},
  };
  for (const Case& c : cases) {
    // A fresh scene for each case, since an earlier start of the same clip would otherwise block
    // this one.
    Scene scene;
    scene.service<InterfaceSound>()->setSoundVolume(c.global);
    EXPECT_EQ(playInterfaceSound(scene, &yes, c.volume, 1.5f), c.plays) << c.global << " x " << c.volume;
    const auto& started = scene.service<SoundLog>()->started();
    // Stops the test here on a mismatch, before started[0] could be read from an empty list.
    ASSERT_EQ(started.size(), c.plays ? 1u : 0u);
    if (c.plays) {
      EXPECT_FLOAT_EQ(started[0].volume, c.global * c.volume);
      EXPECT_EQ(started[0].pitch, 1.5f);
    }
  }
  Scene scene;
  EXPECT_FALSE(playInterfaceSound(scene, nullptr, 1, 1)) << "an unset clip plays nothing";
}

TEST_F(InterfaceSoundTest, GlobalVolumeStartsAtTheSceneSetting) {
  SceneSettings quiet;
  quiet.soundVolume = 0.005f;
  Scene scene(quiet);
  EXPECT_FALSE(playInterfaceSound(scene, &yes));
  // The refused request left no guard, so the same clip can start without a frame in between.
  scene.service<InterfaceSound>()->setSoundVolume(1);
  EXPECT_TRUE(playInterfaceSound(scene, &yes));
}

TEST_F(InterfaceSoundTest, EachClipIsIgnoredWithinATenthOfASecondOfItsStart) {
  Scene scene;
  const float step = 1.0f / 32;  // exact in binary: 3 steps < 0.1 s < 4 steps
  EXPECT_TRUE(playInterfaceSound(scene, &yes));
  EXPECT_FALSE(playInterfaceSound(scene, &yes)) << "same instant";
  EXPECT_TRUE(playInterfaceSound(scene, &no)) << "another clip";
  for (int i = 0; i < 3; ++i) scene.frame(step);
  EXPECT_FALSE(playInterfaceSound(scene, &no)) << "0.094 s after it";
  EXPECT_FALSE(playInterfaceSound(scene, &yes)) << "'no' in between does not lift the guard of 'yes'";
  scene.frame(step);
  EXPECT_TRUE(playInterfaceSound(scene, &yes)) << "0.125 s after its start; the ignored request did not extend it";
  EXPECT_TRUE(playInterfaceSound(scene, &no));
  scene.frame(step);
  EXPECT_FALSE(playInterfaceSound(scene, &yes)) << "0.031 s after its new start";
  // With the frame before, this makes four steps, 0.125 s since 'yes' last started, so only the
  // volume can refuse the next request.
  for (int i = 0; i < 3; ++i) scene.frame(step);
  EXPECT_FALSE(playInterfaceSound(scene, &yes, 0.005f)) << "too quiet: not started, so no new guard";
  EXPECT_TRUE(playInterfaceSound(scene, &yes));
  EXPECT_EQ(clips(scene), (std::vector<std::string>{"yes", "no", "yes", "no", "yes"}));
}

TEST_F(InterfaceSoundTest, TwoRightAnswersSharingAClipPlayItOnce) {
  // A locate quiz: right taps on two targets within 0.1 s, a wrong one between.
  Scene scene;
  EXPECT_TRUE(playInterfaceSound(scene, &yes, 0.8f, 1.2f));
  scene.frame(1.0f / 60);
  EXPECT_TRUE(playInterfaceSound(scene, &no, 0.8f, 1.2f));
  scene.frame(1.0f / 60);
  EXPECT_FALSE(playInterfaceSound(scene, &yes, 0.8f, 1.2f));
  EXPECT_EQ(clips(scene), (std::vector<std::string>{"yes", "no"}));
}

TEST_F(InterfaceSoundTest, MoreClipsThanTheGuardFollowsGiveUpTheOldestGuard) {
  Scene scene;
  std::vector<AudioClip> many(InterfaceSound::kGuardCapacity + 1);
  for (size_t i = 0; i < many.size(); ++i) {
    many[i].name = "c" + std::to_string(i);
    EXPECT_TRUE(playInterfaceSound(scene, &many[i]));
  }
  EXPECT_TRUE(playInterfaceSound(scene, &many[0])) << "the first clip's guard was given up for the last";
  // Starts at 2: replaying clip 0 takes a guard again, which costs clip 1 its own, by then the
  // oldest.
  for (size_t i = 2; i < many.size(); ++i) EXPECT_FALSE(playInterfaceSound(scene, &many[i])) << many[i].name;
}

}  // namespace
}  // namespace exhibit
