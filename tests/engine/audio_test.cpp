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
