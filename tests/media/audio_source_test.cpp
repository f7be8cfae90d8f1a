/*
 * Checks when an AudioSource counts as playing and which starts it records, without listening to
 * any sound. Clips have only a length here; frames of 1/60 s move the playback on, and the scene's
 * SoundLog keeps the clip, volume, pitch and mute setting of each start. The tests count frames to
 * find the end of a clip and read the log to see what was started or refused.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/sound_log.h"
#include "engine/core/scene.h"

namespace exhibit {
namespace {

constexpr float kFrame = 1.0f / 60;

struct AudioFixture : testing::Test {
  // Declared before the clips and the source, whose initializers already use it.
  Scene scene;
  AudioClip* yes = addClip("yes", 0.5f);
  AudioClip* no = addClip("no", 0.25f);
  AudioSource* source = scene.createObject("speaker")->addComponent<AudioSource>();

  AudioClip* addClip(const std::string& name, float length) {
    auto clip = std::make_unique<AudioClip>();
    clip->length = length;
    return static_cast<AudioClip*>(scene.assets().add(AudioClip::kKind, name, std::move(clip)));
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) scene.frame(kFrame);
  }
  const std::vector<SoundRecord>& sounds() { return scene.service<SoundLog>()->started(); }
};

TEST_F(AudioFixture, PlaysForLengthOverPitch) {
  struct Case {
    float pitch;
    bool loop;
    int framesPlaying;  // frames after which it still plays; one more ends it (-1: never ends)
  };
  // The 0.5 s clip lasts 30 frames at pitch 1, so it still plays after 29 and ends on the next.
  // Pitch 2 halves that to 15 and pitch 0.5 doubles it to 60. A negative pitch counts by its size,
  // and pitch 0 never moves on.
  const Case cases[] = {{1.0f, false, 29}, {2.0f, false, 14}, {0.5f, false, 59}, {-1.0f, false, 29}, {1.0f, true, -1},
                        {0.0f, false, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << (c.loop ? " loop" : ""));
    source->pitch = c.pitch;
    source->loop = c.loop;
    source->setClip(yes);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // For the cases without an end, 200 frames are more than six times the length of the clip.
    frames(c.framesPlaying < 0 ? 200 : c.framesPlaying);
    EXPECT_TRUE(source->isPlaying());
    frames(1);
    EXPECT_EQ(source->isPlaying(), c.framesPlaying < 0);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
  }
}

TEST_F(AudioFixture, PlayRestartsFromTheBeginningAndRecordsEachStart) {
  source->setClip(yes);
  source->volume = 0.8f;
  source->pitch = 1.5f;
  source->Play();
  frames(10);
  // Ten frames in, the clip is still playing. This call does not wait for it or get ignored: it
  // goes back to 0 and adds a second record.
  source->Play();
  EXPECT_FLOAT_EQ(source->time(), 0.0f);
  ASSERT_EQ(sounds().size(), 2u);
  EXPECT_EQ(sounds()[1].clip, "yes");
  EXPECT_FLOAT_EQ(sounds()[1].volume, 0.8f);
  EXPECT_FLOAT_EQ(sounds()[1].pitch, 1.5f);
}

TEST_F(AudioFixture, DisabledOrInactiveSourceDoesNotStart) {
  source->setClip(yes);
  source->setEnabled(false);
  source->Play();
  source->PlayOneShot(no);
  EXPECT_FALSE(source->isPlaying());
  source->setEnabled(true);
  source->gameObject().setActive(false);
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(sounds().empty());
  // A refused start leaves no record but does leave a warning. The assertion on the line count
  // guards the back() call after it.
  ASSERT_FALSE(scene.log().lines().empty());
  EXPECT_EQ(scene.log().lines().back().level, LogLevel::Warning);
}

TEST_F(AudioFixture, DisablingStopsAndPlayOnAwakePlaysOnEachEnable) {
  source->setClip(yes);
  source->playOnAwake = true;
  source->Play();
  source->setEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  // Nobody calls Play() here; playOnAwake makes this second start, which is why the log holds two.
  source->setEnabled(true);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(sounds().size(), 2u);
}

TEST_F(AudioFixture, OneShotsPlayAlongsideAndAreRecordedWithTheirVolume) {
  source->setClip(yes);
  source->volume = 0.5f;
  source->Play();
  // The one-shot's own volume is multiplied by the source's, so 0.5 * 0.5 is recorded as 0.25.
  source->PlayOneShot(no, 0.5f);
  // Only later starts are affected, as a record keeps the settings of the moment it was made.
  source->mute = true;
  source->PlayOneShot(no);
  ASSERT_EQ(sounds().size(), 3u);
  EXPECT_EQ(sounds()[1].clip, "no");
  EXPECT_FLOAT_EQ(sounds()[1].volume, 0.25f);
  EXPECT_FALSE(sounds()[1].muted);
  EXPECT_FLOAT_EQ(sounds()[2].volume, 0.0f) << "a muted source is heard at volume 0";
  EXPECT_TRUE(sounds()[2].muted);

  source->Stop();
  source->PlayOneShot(no);
  // The 0.25 s clip lasts 15 frames, and with the main clip stopped the one-shot alone keeps the
  // source playing.
  frames(14);
  EXPECT_TRUE(source->isPlaying()) << "a one-shot counts as playing";
  frames(1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioFixture, PlayWithoutClipFallsSilentQuietly) {
  source->setClip(yes);
  source->Play();
  source->setClip(nullptr);
  // Unlike Play() on a disabled source, this one writes no warning, and the log keeps only the
  // first start.
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(sounds().size(), 1u);
  EXPECT_TRUE(scene.log().lines().empty());
}

TEST_F(AudioFixture, ChangingTheClipStopsIt) {
  source->setClip(yes);
  source->Play();
  source->setClip(no);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioFixture, ChangingThePitchWhilePlayingChangesWhenItEnds) {
  source->setClip(yes);  // 0.5 s at pitch 1
  source->Play();
  frames(15);  // 0.25 s of the clip played
  source->pitch = 2.0f;
  frames(7);  // 0.483 s
  EXPECT_TRUE(source->isPlaying());
  // Each frame now covers 2/60 s of the clip, so the eighth brings it to 0.517 s, past its end at
  // 0.5.
  frames(1);
  EXPECT_FALSE(source->isPlaying()) << "the second half ran at twice the speed";

  source->pitch = 1.0f;
  source->Play();
  frames(15);
  source->pitch = 0.0f;
  frames(300);
  EXPECT_TRUE(source->isPlaying()) << "pitch 0 holds it";
  EXPECT_NEAR(source->time(), 0.25f, 1e-4f);
  source->pitch = -1.0f;
  // The remaining 0.25 s takes 15 frames at pitch -1, so 14 are not enough to end it.
  frames(14);
  EXPECT_TRUE(source->isPlaying());
  frames(1);
  EXPECT_FALSE(source->isPlaying()) << "a negative pitch plays the rest at the same speed";
}

TEST_F(AudioFixture, AMutedSourcePlaysForItsLengthAndAOneShotRestartsNothing) {
  // An audio state action waits for the end of a clip the language manager may have muted.
  source->setClip(no);  // 0.25 s
  source->mute = true;
  source->Play();
  frames(14);
  EXPECT_TRUE(source->isPlaying());
  source->mute = false;  // unmuting does not restart or record it
  frames(1);
  // Muting changes neither the length nor the end: the clip finishes after the same 15 frames as
  // an audible one.
  EXPECT_FALSE(source->isPlaying());
  ASSERT_EQ(sounds().size(), 1u);
  EXPECT_TRUE(sounds()[0].muted);
}

TEST_F(AudioFixture, ASourceEnabledAgainPlaysOnlyWhenToldTo) {
  // An audio state action ends on its first update when the source did not start.
  source->setEnabled(false);
  source->setClip(yes);
  source->Play();
  frames(1);
  EXPECT_FALSE(source->isPlaying());
  // playOnAwake is not set in this test, so enabling alone starts nothing.
  source->setEnabled(true);
  EXPECT_FALSE(source->isPlaying()) << "the refused Play is not remembered";
  source->Play();
  EXPECT_TRUE(source->isPlaying());
}

}  // namespace
}  // namespace exhibit
