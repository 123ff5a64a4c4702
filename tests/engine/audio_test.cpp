// Sound effects and music are recorded as played, with a device or silently, so the protocol reports the same.

#include <gtest/gtest.h>

#include "eng.h"
#include "internal.h"

namespace eng {
namespace {

class AudioTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    detail::resetForTests();
    // With the parameter set, try to open a device (the tests run with SDL's dummy driver; without one the
    // engine runs silent, and everything below must hold all the same).
    if (GetParam()) audio::init();
  }
  void TearDown() override {
    audio::quit();
    detail::resetForTests();
  }
};

TEST_P(AudioTest, EffectsAreRecordedByLabelInTheOrderPlayed) {
  const audio::SoundId click = audio::loadSound("click.wav", "click");
  const audio::SoundId missing = audio::loadSound("no-such-file.wav", "yay");  // kept, with nothing to play
  EXPECT_NE(click, 0);
  EXPECT_NE(missing, 0);
  EXPECT_NE(click, missing);
  audio::play(click);
  audio::play(missing);
  audio::play(click);
  audio::play(0);      // none
  audio::play(12345);  // never loaded
  EXPECT_EQ(audio::takePlayed(), (std::vector<std::string>{"click", "yay", "click"}));
  EXPECT_TRUE(audio::takePlayed().empty()) << "taking drains the record";
}

TEST_P(AudioTest, OneMusicTrackAtATime) {
  EXPECT_EQ(audio::musicPlaying(), std::nullopt);
  audio::playMusic("BackgroundMusic.mp3");
  EXPECT_EQ(audio::musicPlaying(), "BackgroundMusic.mp3");
  audio::playMusic("Other.mp3");
  EXPECT_EQ(audio::musicPlaying(), "Other.mp3");
  audio::stopMusic();
  EXPECT_EQ(audio::musicPlaying(), std::nullopt);
  audio::stopMusic();  // nothing playing: harmless
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutDevice, AudioTest, ::testing::Bool());

// A desktop window opens the device only once its first frame is shown, after start-up has loaded the effects and
// perhaps asked for music: from that moment they must sound; a file that cannot be read stays silent, harmlessly.
TEST(AudioOpenedLate, WhatWasAskedForBeforeTheDeviceOpenedSoundsOnceItDoes) {
  detail::resetForTests();
  const audio::SoundId click = audio::loadSound("ButtonClick.wav", "click");
  const audio::SoundId missing = audio::loadSound("no-such-file.wav", "yay");
  audio::playMusic("BackgroundMusic.mp3");
  EXPECT_FALSE(audio::readyToSound(click)) << "no device yet";
  EXPECT_FALSE(audio::musicStreaming());
  audio::init();
  if (!audio::hasDevice()) GTEST_SKIP() << "no sound device, not even SDL's dummy one";
  EXPECT_TRUE(audio::readyToSound(click));
  EXPECT_FALSE(audio::readyToSound(missing));
  EXPECT_TRUE(audio::musicStreaming());
  EXPECT_EQ(audio::musicPlaying(), "BackgroundMusic.mp3");
  const audio::SoundId later = audio::loadSound("SoundYay.wav", "yay");
  EXPECT_TRUE(audio::readyToSound(later)) << "loaded straight onto an open device";
  audio::play(click);
  audio::play(missing);
  EXPECT_EQ(audio::takePlayed(), (std::vector<std::string>{"click", "yay"}));
  audio::stopMusic();
  EXPECT_FALSE(audio::musicStreaming());
  audio::quit();
  EXPECT_FALSE(audio::readyToSound(click)) << "the device closed takes the samples with it";
  detail::resetForTests();
}

TEST(AudioReset, ForgetsSoundsMusicAndWhatWasPlayed) {
  detail::resetForTests();
  const audio::SoundId s = audio::loadSound("click.wav", "click");
  audio::play(s);
  audio::playMusic("BackgroundMusic.mp3");
  detail::resetForTests();
  EXPECT_TRUE(audio::takePlayed().empty());
  EXPECT_EQ(audio::musicPlaying(), std::nullopt);
  audio::play(s);
  EXPECT_TRUE(audio::takePlayed().empty()) << "ids of an earlier test name nothing";
}

}  // namespace
}  // namespace eng
