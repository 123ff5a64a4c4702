// Questions 41 to 45 played through the command protocol, as a player would: taps and drags where the objects
// are on screen, read back from the dump.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/globals.h"
#include "question_fixture.h"

namespace {

using namespace qtest;

// Plays each question by sending text commands to the game and checking the JSON that dump() gives
// back. A fixture per question holds the screen positions and gestures, a base class adds the run
// modes and the continue after a video, and a final fixture covers drags in mirror runs. A run has
// to be started first, in SetUp or in the test body, because the gestures act on the current
// scene. The sounds in a dump are those since the dump before it, so the place of a dump call
// decides what heard() can find. Checks straight after a gesture see an animation beginning, and
// "wait" commands carry the game on to its result.
class LastQuestions : public QuestionRun {
 protected:
  LastQuestions() : QuestionRun(41) {}

  // A run of the given mode, as mode selection sets it up, on the scene.
  void startRunIn(const std::string& mode, const std::string& scene, int lives = 10) {
    // Both mode globals are set before startRunAt builds the scene, so that the scene is already
    // built in the wanted mode. Any mode but "mirror" clears wantsMirrorMode, which keeps a
    // flipped picture from carrying over from an earlier run.
    playerMode = mode;
    wantsMirrorMode = mode == "mirror";
    startRunAt(scene, lives);
  }

  // With no lives left and a video to offer: watch it to the end, and the scene is built again.
  void continueAfterVideo() {
    // An ASSERT in a helper ends only the helper. If the offer is missing, the failure is recorded
    // and the calling test still goes on to its own checks.
    ASSERT_EQ(dump()["continueOffer"], true);
    tapOn("Watch Video Ad");
    game.run("video completed\nwait 100");
    ASSERT_EQ(dump()["continueOffer"], false);
  }

  void dragFromTo(float x1, float y1, float x2, float y2) { game.run("drag " + at(x1, y1) + " " + at(x2, y2)); }
};

// ---------------- Question 41: nested candles ----------------

class NestedCandles : public LastQuestions {
 protected:
  void SetUp() override { startRunAt("Question41"); }

  // The centre and full size of the big candle, in screen units. It covers x from 168 to 312 and y
  // from 83 to 247.
  static constexpr float kCentreX = 240, kCentreY = 165;
  static constexpr float kW = 144, kH = 164;
  // Factors on kW and kH, largest candle first; the index is the order in which the candles come
  // up. The second one is 144 * 0.9 = 129.6 wide, the ninth 144 * 0.3 = 43.2.
  static constexpr float kScales[9] = {1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.35f, 0.3f};
  // Where each of the eight larger candles is put down, off the centre where the smaller ones wait.
  struct Spot {
    float x, y;
  };
  // Each spot has to keep its candle's box off the centre point, or the next drag from there would
  // pick up the larger candle again. The third candle, 164 * 0.8 = 131.2 high and put down at y
  // 82, ends at 147.6, short of 165. The fourth, 114.8 high at y 238, begins at 180.6.
  static constexpr Spot kAside[8] = {{72, 165}, {408, 165}, {240, 82},  {240, 238},
                                     {120, 82}, {360, 82},  {120, 238}, {360, 238}};

  // The list runs in drawing order from the back, so index 0 is the smallest candle showing and
  // the last is the big one.
  std::vector<json> candles() { return objectsShowing(dump(), "Candle.png"); }
};

TEST_F(NestedCandles, OnlyTheBigCandleShowsAtEntry) {
  const std::vector<json> shown = candles();
  ASSERT_EQ(shown.size(), 1u) << "the eight smaller ones are unseen";
  EXPECT_EQ(shown[0]["x"], kCentreX);
  EXPECT_EQ(shown[0]["y"], kCentreY);
  EXPECT_EQ(shown[0]["w"], kW);
  EXPECT_EQ(shown[0]["h"], kH);
  EXPECT_EQ(shown[0]["touchable"], true);
}

TEST_F(NestedCandles, DraggingEachCandleOffTheNextUncoversTheNinthWhoseTapMovesOn) {
  for (int i = 0; i < 8; ++i) {
    // The drag can start from the centre in each round because the candle revealed by the previous
    // release lies there, uncovered once the larger ones are aside.
    dragFromTo(kCentreX, kCentreY, kAside[i].x, kAside[i].y);
    const json d = dump();
    EXPECT_TRUE(heard(d, "click")) << "release of candle " << i + 1;
    const std::vector<json> shown = objectsShowing(d, "Candle.png");
    // After the first release (i = 0) two candles show, after the eighth (i = 7) all nine. A fatal
    // check, as the next lines index into the list.
    ASSERT_EQ(shown.size(), static_cast<size_t>(i + 2)) << "the next smaller candle comes up";
    // The new one is drawn beneath every larger one, at the centre, popping.
    const json& revealed = shown[0];
    EXPECT_EQ(revealed["x"], kCentreX);
    EXPECT_EQ(revealed["y"], kCentreY);
    EXPECT_LT(revealed["w"].get<float>(), kW * kScales[i + 1]) << "it pops";
    // The width was below its resting value straight after the release; 250 ms let the pop finish
    // before the final size is measured. The tolerance of 0.5 absorbs rounding in the scaling.
    game.run("wait 250");
    EXPECT_NEAR(objectsShowing(dump(), "Candle.png")[0]["w"].get<float>(), kW * kScales[i + 1], 0.5)
        << "candle " << i + 2 << " at " << kScales[i + 1] * 100 << " %";
    EXPECT_EQ(scene(), "Question41");
  }

  // With the eight larger candles aside, the ninth is the one under the finger. Its tap leaves the
  // scene instead of revealing another.
  game.run("tap " + at(kCentreX, kCentreY));
  const json d = dump();
  EXPECT_TRUE(heard(d, "click"));
  EXPECT_EQ(d["scene"], "Question42") << "at once";
  EXPECT_EQ(d["lives"], 10);
}

TEST_F(NestedCandles, ATapOnTheBigCandleRevealsTheNextUnseenBeneathIt) {
  // A tap is a press and a release without movement, so the release reveals the next candle just
  // as the end of a drag does, while the big one keeps its place.
  game.run("tap " + at(kCentreX, kCentreY));
  json d = dump();
  EXPECT_TRUE(heard(d, "click"));
  std::vector<json> shown = objectsShowing(d, "Candle.png");
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1]["w"], kW) << "the big candle stays on top, where it was";
  EXPECT_EQ(shown[1]["x"], kCentreX);

  // Released again, it reveals the same candle again: the sound and pop repeat, nothing further comes up.
  game.run("wait 300\ntap " + at(kCentreX, kCentreY));
  d = dump();
  EXPECT_TRUE(heard(d, "click"));
  // The second candle had 300 ms to settle at 129.6 wide, so a smaller width now can only come
  // from a new pop.
  shown = objectsShowing(d, "Candle.png");
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_LT(shown[0]["w"].get<float>(), kW * kScales[1]) << "the pop again";
  EXPECT_EQ(d["lives"], 10);
  EXPECT_EQ(d["scene"], "Question41");
}

TEST_F(NestedCandles, ACoveredSmallCandleCannotBeTapped) {
  // Down to the 35 % candle; a tap on it brings up the smallest beneath it, where no tap can reach it yet.
  for (int i = 0; i < 7; ++i) dragFromTo(kCentreX, kCentreY, kAside[i].x, kAside[i].y);
  // Seven candles are aside and the eighth, at index 7, lies on the centre. Its release brings the
  // count to nine with the last one still underneath.
  game.run("tap " + at(kCentreX, kCentreY) + "\nwait 300");
  ASSERT_EQ(candles().size(), 9u);
  game.run("tap " + at(kCentreX, kCentreY) + "\nwait 300");
  EXPECT_EQ(scene(), "Question41") << "the tap met the 35 % candle on top of it";
  // Moving the eighth candle away is what makes the difference: the same tap on the centre now
  // reaches the ninth and moves on.
  dragFromTo(kCentreX, kCentreY, kAside[7].x, kAside[7].y);
  game.run("tap " + at(kCentreX, kCentreY));
  EXPECT_EQ(scene(), "Question42");
}

TEST_F(NestedCandles, TouchesOffTheCandlesCostALifeEach) {
  int expected = 10;
  // Points above, left of and below, right of, and below the big candle's box. For instance, y 35
  // is above its top edge at 83 and x 460 is beyond its right edge at 312.
  for (const char* point : {"240 35", "20 300", "460 160", "240 300"}) {
    game.run(std::string("tap ") + point);
    const json d = dump();
    EXPECT_EQ(d["lives"], --expected) << point;
    EXPECT_TRUE(heard(d, "incorrect")) << point;
  }
  EXPECT_EQ(candles().size(), 1u) << "a miss reveals nothing";
}

TEST_F(NestedCandles, AContinueBuildsTheCandlesAfresh) {
  // Starts over with a single life, so that one miss is enough to bring up the continue offer. The
  // run made by SetUp is replaced.
  startRunAt("Question41", 1);
  // The video has to be available before the last life goes, since continueAfterVideo expects the
  // offer to be there already.
  game.run("ads available");
  dragFromTo(kCentreX, kCentreY, kAside[0].x, kAside[0].y);
  game.run("tap 460 200");
  continueAfterVideo();
  // Two candles were showing when the life was lost. A single one on the centre proves that the
  // scene was built again and not merely resumed.
  const std::vector<json> shown = candles();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]["x"], kCentreX) << "the big candle is back on the centre";
  EXPECT_EQ(dump()["lives"], 10);
}

// ---------------- Question 42: egg in the carton ----------------

class EggnogCarton : public LastQuestions {
 protected:
  void SetUp() override { startRunAt("Question42"); }

  static constexpr float kWordX = 280, kWordY = 35;  // over the start of the title's "eggnog"
  static constexpr float kCartonX = 240, kCartonY = 180;

  // Pressing at the word's centre makes the grip offset zero, so the word's centre ends exactly on
  // the carton's.
  void putWordInCarton() { dragFromTo(kWordX, kWordY, kCartonX, kCartonY); }
};

TEST_F(EggnogCarton, TheWordFromTheTitleOpensTheCartonAndTheArrowMovesOn) {
  // Taken before any gesture. An object can be listed with alpha 0 and still take touches, which
  // is how the word is found here although the player can't see it.
  const json before = dump();
  EXPECT_EQ(objectShowing(before, "Drink some eggnog!")["touchable"], false);
  const json word = objectShowing(before, "egg");
  ASSERT_FALSE(word.is_null());
  EXPECT_EQ(word["alpha"], 0) << "the word lies unseen on the title";
  EXPECT_EQ(word["touchable"], true);
  EXPECT_TRUE(objectShowing(before, "BackButton.png").is_null()) << "no arrow yet";

  putWordInCarton();
  json d = dump();
  EXPECT_TRUE(d["sounds"].empty()) << "no sound";
  EXPECT_TRUE(objectShowing(d, "EggNog_one.png").is_null());
  EXPECT_EQ(alphaOf(d, "EggNog_two.png"), 1);
  EXPECT_TRUE(objectShowing(d, "egg").is_null()) << "the word went into the carton";
  const json arrow = objectShowing(d, "BackButton.png");
  ASSERT_FALSE(arrow.is_null());
  EXPECT_EQ(arrow["x"], 400);
  EXPECT_EQ(arrow["y"], 160);
  EXPECT_EQ(arrow["rotation"], 180) << "turned round, it points forward";
  EXPECT_EQ(d["lives"], 10);

  tapAt(arrow);
  d = dump();
  EXPECT_TRUE(heard(d, "click"));
  EXPECT_EQ(d["scene"], "Question43") << "at once";
  EXPECT_EQ(d["lives"], 10);
}

TEST_F(EggnogCarton, TheWordFollowsTheFingerAtItsGripAndStaysWhereItIsDropped) {
  // Pressed off centre, at (286, 37), to show that the word keeps its distance from the finger
  // instead of jumping under it.
  game.run("down " + at(kWordX + 6, kWordY + 2));
  json d = dump();
  json word = objectShowing(d, "egg");
  ASSERT_FALSE(word.is_null()) << "taken, the word shows";
  EXPECT_EQ(word["alpha"], 1);
  EXPECT_EQ(d["lives"], 10) << "the word lies above the title and the miss catcher";

  // Held 6 right and 2 below its centre, and carried beyond the bottom right corner: nothing holds it in.
  game.run("move 300 200\nmove 476 330\nup 476 330");
  // The finger let go at (476, 330), so the centre is at 476 - 6 = 470 and 330 - 2 = 328. On the
  // way the word's centre passed (294, 198), touching the carton's right edge at 293.5; only the
  // release counts, so nothing opened.
  word = objectShowing(dump(), "egg");
  ASSERT_FALSE(word.is_null());
  EXPECT_NEAR(word["x"].get<float>(), 470, 0.01);
  EXPECT_NEAR(word["y"].get<float>(), 328, 0.01);

  game.run("tap 200 150\nwait 300");
  d = dump();
  EXPECT_EQ(d["lives"], 9) << "away from the word, a touch meets the miss catcher";
  EXPECT_NEAR(objectShowing(d, "egg")["x"].get<float>(), 470, 0.01) << "the word did not follow";

  // The drag has to begin where the word now lies, not at its first place on the title.
  dragFromTo(470, 328, kCartonX, kCartonY);
  d = dump();
  EXPECT_FALSE(objectShowing(d, "BackButton.png").is_null()) << "taken up again, it opens the carton";
  EXPECT_EQ(d["lives"], 9);
}

TEST_F(EggnogCarton, TheClosedCartonCostsALifeEveryTime) {
  // Two rounds show that the penalty isn't limited to the first touch. The wait at the end lets
  // the flash finish, so the narrower width in the second round belongs to a flash of its own.
  for (int expected : {9, 8}) {
    tapOn("EggNog_one.png");
    const json d = dump();
    EXPECT_EQ(d["lives"], expected);
    EXPECT_TRUE(heard(d, "incorrect"));
    EXPECT_LT(objectShowing(d, "EggNog_one.png")["w"].get<float>(), 107) << "it flashes";
    game.run("wait 300");
  }
  EXPECT_EQ(scene(), "Question42");
}

TEST_F(EggnogCarton, TheArrowTakesNoTouchBeforeTheWordIsIn) {
  // The spot where the arrow will stand once the word is in the carton.
  game.run("tap 400 160\nwait 200");
  const json d = dump();
  EXPECT_EQ(d["scene"], "Question42");
  EXPECT_EQ(d["lives"], 9) << "the touch fell through to the miss catcher";
  EXPECT_FALSE(heard(d, "click"));
}

TEST_F(EggnogCarton, OnceChangedTheCartonTakesNoTouchesAndTheMissCatcherDoes) {
  putWordInCarton();
  const json changed = objectShowing(dump(), "EggNog_two.png");
  // The life lost below is therefore taken by what lies behind the carton, unlike with the closed
  // one, which takes the touch itself.
  EXPECT_EQ(changed["touchable"], false);
  tapAt(changed);
  const json d = dump();
  EXPECT_EQ(d["lives"], 9);
  EXPECT_EQ(d["scene"], "Question42");
  EXPECT_TRUE(objectShowing(d, "egg").is_null()) << "the word stays in the carton";
}

TEST_F(EggnogCarton, TheRestOfTheTitleCostsALife) {
  game.run("tap 160 35");  // "Drink"
  EXPECT_EQ(lives(), 9);
}

TEST_F(EggnogCarton, AWordDroppedBesideTheCartonLeavesItShut) {
  // The centre is 186.5 - 120 = 66.5 from the carton's edge, more than half the width of the word.
  dragFromTo(kWordX, kWordY, 120, 180);  // its box clear of the carton's left edge at 186.5
  const json d = dump();
  EXPECT_EQ(alphaOf(d, "EggNog_one.png"), 1);
  EXPECT_TRUE(objectShowing(d, "EggNog_two.png").is_null());
  EXPECT_TRUE(objectShowing(d, "BackButton.png").is_null());
  EXPECT_EQ(d["lives"], 10) << "a drop elsewhere costs nothing";
}

// ---------------- Question 43: the right gift ----------------

struct GiftCase {
  const char* mode;
  // In screen coordinates, after any flip: the gift at 390 appears at 480 - 390 = 90 in a mirror
  // run.
  float winningX;  // where the right gift is seen on screen
};

class RightGift : public LastQuestions, public testing::WithParamInterface<GiftCase> {
 protected:
  // Runs before each parameterised test, so each mode gets a fresh scene and ten lives.
  void SetUp() override { startRunIn(GetParam().mode, "Question43"); }
};

TEST_P(RightGift, TheGiftOnTheRightMovesOnAndTheOthersCostALifeEveryTime) {
  const std::vector<json> gifts = objectsShowing(dump(), "Gift.png");
  ASSERT_EQ(gifts.size(), 3u);
  std::vector<json> wrong;
  for (const json& g : gifts) {
    EXPECT_EQ(g["y"], 165);
    EXPECT_EQ(g["w"], 110);
    // Sorting by position leaves the two wrong gifts in each mode: 90 and 240 when 390 wins, 240
    // and 390 when 90 does.
    if (g["x"] != GetParam().winningX) wrong.push_back(g);
  }
  ASSERT_EQ(wrong.size(), 2u) << "three gifts, 150 apart, one of them at " << GetParam().winningX;

  int expected = 10;
  // The first wrong gift comes round again to show that a gift already tried still costs a life:
  // 10 to 9, 8 and 7.
  for (const json& g : {wrong[0], wrong[1], wrong[0]}) {
    tapAt(g);
    const json d = dump();
    EXPECT_EQ(d["lives"], --expected) << "gift at " << g["x"];
    EXPECT_TRUE(heard(d, "click"));
    EXPECT_TRUE(heard(d, "incorrect"));
    EXPECT_EQ(d["scene"], "Question43");
    game.run("wait 300");
  }

  game.run("tap " + at(GetParam().winningX, 165));
  const json d = dump();
  EXPECT_TRUE(heard(d, "click"));
  EXPECT_EQ(d["scene"], "Question44") << "at once";
  EXPECT_EQ(d["lives"], 7);
}

TEST_P(RightGift, TouchesBesideTheGiftsDoNothing) {
  // A gift is 110 wide, so the middle one covers x 185 to 295 and its neighbours 35 to 145 and 335
  // to 445. The points at 165 and 315 fall in the gaps, 20 and 460 outside the row. The gifts lie
  // symmetrically about 240, so the same points serve the mirror run.
  game.run("tap 240 35\ntap 165 165\ntap 315 165\ntap 20 200\ntap 460 60\nwait 300");
  const json d = dump();
  EXPECT_EQ(d["lives"], 10);
  EXPECT_TRUE(d["sounds"].empty());
  EXPECT_EQ(d["scene"], "Question43");
}

// The mode doubles as the test name's suffix, so it must stay unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Modes, RightGift,
                         testing::Values(GiftCase{"normal", 390}, GiftCase{"mirror", 90}, GiftCase{"endurance", 390}),
                         [](const auto& info) { return std::string(info.param.mode); });

// ---------------- Question 44: lights of the log cabin ----------------

class CabinLights : public LastQuestions {
 protected:
  void SetUp() override { startRunAt("Question44"); }

  struct Place {
    float x, y;
  };
  // Two rows of four, over the cabin centred at (240, 163).
  static constexpr Place kWindows[8] = {{110, 171}, {197, 171}, {283, 171}, {370, 171},
                                        {110, 225}, {197, 225}, {283, 225}, {370, 225}};

  void touchWindow(int i) { game.run("tap " + at(kWindows[i].x, kWindows[i].y)); }
  // Whether the window at place i shows lit (true), dark (false).
  bool isLit(const json& d, int i) {
    for (const json& o : objectsShowing(d, "LogCabin_windowon.png"))
      if (o["x"] == kWindows[i].x && o["y"] == kWindows[i].y) return true;
    return false;
  }
};

TEST_F(CabinLights, EightLitWindowsInTwoRowsOverTheCabin) {
  const json d = dump();
  const json cabin = objectShowing(d, "LogCabin_house.png");
  ASSERT_FALSE(cabin.is_null());
  EXPECT_EQ(cabin["x"], 240);
  EXPECT_EQ(cabin["y"], 163);
  EXPECT_EQ(objectsShowing(d, "LogCabin_windowon.png").size(), 8u);
  EXPECT_TRUE(objectsShowing(d, "LogCabin_windowoff.png").empty());
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(isLit(d, i)) << "window " << i;
}

TEST_F(CabinLights, AllEightDarkAtOnceMovesOn) {
  // No wait stands between the touches, so the first window is still dark when the last one is
  // touched. Seven dark windows must not be enough.
  for (int i = 0; i < 7; ++i) {
    touchWindow(i);
    const json d = dump();
    EXPECT_TRUE(heard(d, "click"));
    EXPECT_FALSE(isLit(d, i));
    EXPECT_EQ(d["scene"], "Question44");
  }
  touchWindow(7);
  const json d = dump();
  EXPECT_EQ(d["scene"], "Question45") << "at once";
  EXPECT_EQ(d["lives"], 10);
}

TEST_F(CabinLights, AWindowComesBackOn1200msAfterItsTouch) {
  touchWindow(2);
  json d = dump();
  const json dark = objectShowing(d, "LogCabin_windowoff.png");
  ASSERT_FALSE(dark.is_null());
  EXPECT_LT(dark["w"].get<float>(), 76) << "it flashes";
  // The two waits fall on either side of the 1200 ms: still dark after 1150, lit again after 1250.
  game.run("wait 1150");
  EXPECT_FALSE(isLit(dump(), 2));
  game.run("wait 100");
  d = dump();
  EXPECT_TRUE(isLit(d, 2));
  // The click of the touch went out with the first dump, so an empty list here means that the
  // relighting itself made no sound.
  EXPECT_TRUE(d["sounds"].empty()) << "silently";
}

TEST_F(CabinLights, ADarkWindowTouchedAgainStaysDarkAFull1200msFromThatTouch) {
  touchWindow(0);
  game.run("wait 1000");
  // The second touch has to replace the return set by the first. By the waits alone, the first
  // would light the window at 1200 ms and the second does so at 2200, so it must be dark at 2100
  // and lit at 2250.
  touchWindow(0);
  EXPECT_TRUE(heard(dump(), "click"));
  game.run("wait 1100");
  EXPECT_FALSE(isLit(dump(), 0)) << "2100 ms after the first touch";
  game.run("wait 150");
  EXPECT_TRUE(isLit(dump(), 0));
}

TEST_F(CabinLights, EightTouchesSpreadOverMoreThan1200msNeverPass) {
  for (int i = 0; i < 8; ++i) {
    touchWindow(i);
    game.run("wait 160");
  }
  json d = dump();
  EXPECT_EQ(d["scene"], "Question44");
  EXPECT_TRUE(isLit(d, 0)) << "the first came back on before the last went off";
  EXPECT_FALSE(isLit(d, 7));
  // Longer than the 1200 ms of the last window touched, so the whole cabin is lit again and no
  // life has been lost.
  game.run("wait 1300");
  d = dump();
  EXPECT_EQ(objectsShowing(d, "LogCabin_windowon.png").size(), 8u);
  EXPECT_EQ(d["lives"], 10);
}

// A window is 76 wide: the columns at 110 and 197 reach to 148 and from 159, which leaves x 153 on
// bare wall.
TEST_F(CabinLights, TouchesBesideTheWindowsCostNothing) {
  // Between the windows on the wall, the roof, the title and the snow.
  game.run("tap 153 205\ntap 240 120\ntap 240 35\ntap 20 300\nwait 300");
  const json d = dump();
  EXPECT_EQ(d["lives"], 10);
  EXPECT_TRUE(d["sounds"].empty());
  EXPECT_EQ(objectsShowing(d, "LogCabin_windowon.png").size(), 8u);
}

// ---------------- Question 45: feeding Rudolph ----------------

class FeedingRudolph : public LastQuestions {
 protected:
  // This fixture has no SetUp; each test starts its own run, because the mode and the number of
  // lives differ between them.
  static constexpr float kDeerX = 350, kDeerY = 165;
  static constexpr float kNoseX = 350, kNoseY = 230;
  static constexpr float kCarrotXs[3] = {70, 120, 170};

  void touchNose() { game.run("tap " + at(kNoseX, kNoseY)); }
  // Takes the carrot from its first place, so it works only for one that hasn't been moved. A
  // carrot dropped elsewhere has to be dragged from where it lies.
  void feedCarrot(int i) { dragFromTo(kCarrotXs[i], kDeerY, kDeerX, kDeerY); }
};

TEST_F(FeedingRudolph, AnOrdinaryReindeerAndThreeCarrotsAtEntry) {
  startRunAt("Question45");
  const json d = dump();
  const json deer = objectShowing(d, "Reindeer_generic.png");
  ASSERT_FALSE(deer.is_null());
  EXPECT_EQ(deer["x"], kDeerX);
  EXPECT_EQ(deer["y"], kDeerY);
  // The picture is 142 wide and drawn at 1.3, which gives 184.6.
  EXPECT_NEAR(deer["w"].get<float>(), 142 * 1.3, 0.01);
  EXPECT_TRUE(objectShowing(d, "Reindeer_rudolph.png").is_null());
  const std::vector<json> carrots = objectsShowing(d, "Carrot.png");
  ASSERT_EQ(carrots.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(carrots[static_cast<size_t>(i)]["x"], kCarrotXs[i]);
    EXPECT_EQ(carrots[static_cast<size_t>(i)]["y"], kDeerY);
  }
}

TEST_F(FeedingRudolph, BeforeTheNoseEveryDropOfACarrotCostsALifeAndTheCarrotStays) {
  startRunAt("Question45");
  feedCarrot(0);
  json d = dump();
  EXPECT_EQ(d["lives"], 9) << "the ordinary reindeer does not eat";
  EXPECT_FALSE(heard(d, "click"));
  EXPECT_EQ(objectsShowing(d, "Carrot.png")[0]["x"], kDeerX) << "it stays where it was dropped";

  // The second carrot hasn't been moved, so its release is away from the reindeer and costs a life
  // too.
  game.run("tap " + at(kCarrotXs[1], kDeerY));
  d = dump();
  EXPECT_EQ(d["lives"], 8) << "a tap is a drop where it lies";
  game.run("tap 240 300\ntap 240 35");
  EXPECT_EQ(lives(), 8) << "no miss catcher";
}

TEST_F(FeedingRudolph, TheNoseMakesItRudolphOnce) {
  startRunAt("Question45");
  touchNose();
  json d = dump();
  EXPECT_TRUE(heard(d, "click"));
  EXPECT_TRUE(objectShowing(d, "Reindeer_generic.png").is_null());
  const json rudolph = objectShowing(d, "Reindeer_rudolph.png");
  ASSERT_FALSE(rudolph.is_null());
  EXPECT_EQ(rudolph["alpha"], 1);
  EXPECT_LT(rudolph["w"].get<float>(), 142 * 1.3) << "he flashes";

  // Lets the flash end and follows the dump that took the first click, so a sound found next could
  // only come from the second touch.
  game.run("wait 300");
  touchNose();
  d = dump();
  EXPECT_TRUE(d["sounds"].empty()) << "the nose no longer reacts";
  EXPECT_EQ(d["lives"], 10);
}

// A carrot's box against Rudolph's (his left edge at 350 - 92.3): a touch of the boxes is enough.
struct CarrotDrop {
  // Where the carrot's centre is let go, at the height of Rudolph's centre. His left edge is at
  // 257.7: from 230 the gap is 27.7, wider than half a carrot, and from 240 it is 17.7, narrower,
  // so the boxes meet.
  float x;
  bool eaten;
};

class CarrotDrops : public FeedingRudolph, public testing::WithParamInterface<CarrotDrop> {};

TEST_P(CarrotDrops, OnlyADropOnRudolphFeedsHim) {
  startRunAt("Question45");
  touchNose();
  game.run("wait 300");
  // Called only to take the nose's click out of the list; otherwise heard() below would be true
  // even for a carrot that isn't eaten.
  dump();
  dragFromTo(kCarrotXs[0], kDeerY, GetParam().x, kDeerY);
  // An eaten carrot stays in the scene while it flies, so the count is right only after its 300 ms
  // are over.
  game.run("wait 300");
  const json d = dump();
  const std::vector<json> carrots = objectsShowing(d, "Carrot.png");
  EXPECT_EQ(carrots.size(), GetParam().eaten ? 2u : 3u);
  EXPECT_EQ(d["lives"], GetParam().eaten ? 10 : 9);
  EXPECT_EQ(heard(d, "click"), GetParam().eaten);
}

// The cast to int keeps the decimal point that std::to_string writes for a float out of the test
// name, where it isn't allowed. The names become At230, At240 and At350.
INSTANTIATE_TEST_SUITE_P(Edges, CarrotDrops,
                         testing::Values(CarrotDrop{230, false}, CarrotDrop{240, true}, CarrotDrop{350, true}),
                         [](const auto& info) { return "At" + std::to_string(static_cast<int>(info.param.x)); });

TEST_F(FeedingRudolph, AnEatenCarrotFliesIntoRudolphAndIsGone) {
  startRunAt("Question45");
  touchNose();
  game.run("wait 300");
  // Dropped on Rudolph but off his centre at (350, 165), so that the flight has a distance to
  // cover and can be seen in x.
  dragFromTo(kCarrotXs[2], kDeerY, 300, 200);
  json d = dump();
  EXPECT_TRUE(heard(d, "click"));
  EXPECT_LT(objectShowing(d, "Reindeer_rudolph.png")["w"].get<float>(), 142 * 1.3) << "Rudolph flashes";
  game.run("wait 200");
  const std::vector<json> carrots = objectsShowing(dump(), "Carrot.png");
  ASSERT_EQ(carrots.size(), 3u) << "still on its way";
  EXPECT_LT(carrots[2]["h"].get<float>(), 107) << "shrinking";
  EXPECT_LT(carrots[2]["alpha"].get<float>(), 1) << "fading";
  EXPECT_GT(carrots[2]["x"].get<float>(), 300) << "towards Rudolph's centre";
  // Together with the 200 ms before it this completes the 300 ms flight, and the carrot leaves the
  // scene.
  game.run("wait 100");
  EXPECT_EQ(objectsShowing(dump(), "Carrot.png").size(), 2u);

  // Where it was eaten, nothing is left to drag.
  game.run("tap 300 200\ntap 350 165\nwait 300");
  EXPECT_EQ(lives(), 10);
}

TEST_F(FeedingRudolph, TheThirdCarrotEndsANormalRunOnTheGameCompleteScreenWithTheGreeting) {
  startRunAt("Question45");
  // The run jumped straight to the last question, so the count of the 44 before it is set by hand.
  numberOfQuestions = 44;
  // Puts some seconds on the clock, so that the stopped time checked later isn't just zero.
  game.run("wait 2000");
  touchNose();
  for (int i = 0; i < 3; ++i) feedCarrot(i);
  // Checks on both sides of the 300 ms delay: nothing has changed at 250, and the scene has at
  // 350.
  game.run("wait 250");
  ASSERT_EQ(scene(), "Question45") << "the end follows 300 ms after the third carrot";
  game.run("wait 100");
  json d = dump();
  ASSERT_EQ(d["scene"], "gamecomplete");
  EXPECT_FALSE(d["hud"]["visible"].get<bool>());
  ASSERT_EQ(d["alerts"].size(), 1u);
  EXPECT_EQ(d["alerts"][0]["title"], "Woot!");
  EXPECT_EQ(d["alerts"][0]["message"], "Happy Holidays from everyone at MARDOCK STUDIOS :)");
  EXPECT_EQ(d["alerts"][0]["buttons"], json::array({"Dismiss"}));
  // The label is looked up with the time from the same dump, so it is found only if the screen and
  // the clock agree to the second.
  EXPECT_FALSE(objectShowing(d, "Time: " + std::to_string(d["time"].get<int>()) + " seconds").is_null())
      << "the screen was built with the clock already stopped";
  const int stoppedAt = d["time"];
  game.run("wait 2000");
  EXPECT_EQ(dump()["time"], stoppedAt) << "the clock stands still";

  game.run("alert Dismiss");
  d = dump();
  EXPECT_TRUE(d["alerts"].empty());
  EXPECT_EQ(d["scene"], "gamecomplete") << "the button does nothing more";
}

TEST_F(FeedingRudolph, TheThirdCarrotInEnduranceStartsTheNextLapWithTheClockRunning) {
  startRunIn("endurance", "Question45");
  numberOfQuestions = 44;
  feedCarrot(0);  // on the ordinary reindeer: a life
  // The carrot dropped on the reindeer doesn't cover the nose: at y 165 and 107 high it ends at
  // 218.5, below 230.
  touchNose();
  // The first carrot lies on the reindeer since the failed feeding, so it is taken from kDeerX;
  // the other two are still in their first places.
  for (int i = 0; i < 3; ++i) dragFromTo(i == 0 ? kDeerX : kCarrotXs[i], kDeerY, kDeerX, kDeerY);
  game.run("wait 350");
  json d = dump();
  ASSERT_EQ(d["scene"], "Question1");
  EXPECT_EQ(d["numberOfQuestions"], 45) << "Question1 of the next lap counts the Question45 before it";
  EXPECT_EQ(d["lives"], 9) << "the same lives";
  EXPECT_TRUE(d["hud"]["visible"].get<bool>());
  EXPECT_TRUE(d["alerts"].empty());
  const int t = d["time"];
  // The time is in whole seconds, so the wait is longer than one of them to make the number rise
  // for certain.
  game.run("wait 1100");
  EXPECT_GT(dump()["time"].get<int>(), t) << "the clock runs on";
}

TEST_F(FeedingRudolph, AContinueAfterTheLastLifeBringsBackTheOrdinaryReindeerAndAllThreeCarrots) {
  startRunAt("Question45", 1);
  game.run("ads available");
  touchNose();
  feedCarrot(0);
  game.run("wait 300");
  // The first carrot was eaten and cost nothing. This release away from Rudolph takes the only
  // life and brings up the offer.
  game.run("tap " + at(kCarrotXs[1], kDeerY));
  continueAfterVideo();
  const json d = dump();
  EXPECT_FALSE(objectShowing(d, "Reindeer_generic.png").is_null());
  EXPECT_TRUE(objectShowing(d, "Reindeer_rudolph.png").is_null());
  const std::vector<json> carrots = objectsShowing(d, "Carrot.png");
  ASSERT_EQ(carrots.size(), 3u);
  EXPECT_EQ(carrots[1]["x"], kCarrotXs[1]);
}

// ---------------- Mirror runs: the drags follow the finger on the flipped picture ----------------

class MirroredDrags : public LastQuestions {};

TEST_F(MirroredDrags, Question42TheWordIsTakenFromTheFlippedTitleAndKeepsItsGripOnScreen) {
  startRunIn("mirror", "Question42");
  const json word = objectShowing(dump(), "egg");
  ASSERT_FALSE(word.is_null());
  // The picture is flipped across a width of 480: 480 - 280 = 200.
  EXPECT_EQ(word["x"], 200) << "over the flipped title's \"eggnog\"";
  // Held 6 right of its centre as the player sees it, and carried to the right of the screen, clear of the carton.
  game.run("down 206 35\nmove 300 100\nmove 420 40\nup 420 40");
  json d = dump();
  ASSERT_FALSE(objectShowing(d, "egg").is_null()) << "dropped beside the carton, the word stays in sight";
  // Held at 206, 6 right of the centre, and let go at 420: 420 - 6 = 414. A grip offset taken in
  // unflipped coordinates would put the word on the wrong side of the finger, at 426.
  EXPECT_NEAR(objectShowing(d, "egg")["x"].get<float>(), 414, 0.01);
  EXPECT_NEAR(objectShowing(d, "egg")["y"].get<float>(), 40, 0.01);
  dragFromTo(414, 40, 240, 180);
  d = dump();
  const json arrow = objectShowing(d, "BackButton.png");
  ASSERT_FALSE(arrow.is_null()) << "the carton is changed";
  // The arrow's place in a normal run is x 400, and 480 - 400 = 80.
  EXPECT_EQ(arrow["x"], 80) << "the arrow comes up on the left of the flipped picture";
  tapAt(arrow);
  EXPECT_EQ(scene(), "Question43");
  EXPECT_EQ(lives(), 10);
}

TEST_F(MirroredDrags, Question45TheCarrotsGoFromTheRightOfTheScreenToRudolphOnTheLeft) {
  startRunIn("mirror", "Question45");
  const std::vector<json> carrots = objectsShowing(dump(), "Carrot.png");
  ASSERT_EQ(carrots.size(), 3u);
  // The carrots' 70, 120 and 170 become 410, 360 and 310, and the reindeer's 350 becomes 130. The
  // gestures below use these flipped values, as the finger works on the screen.
  EXPECT_EQ(carrots[0]["x"], 410);
  EXPECT_EQ(objectShowing(dump(), "Reindeer_generic.png")["x"], 130);
  game.run("tap 130 230\nwait 300");
  for (const float x : {410.0f, 360.0f, 310.0f}) dragFromTo(x, 165, 130, 165);
  // Past the 300 ms after the third carrot, so the run has ended; a mirror run finishes on the
  // same screen as a normal one.
  game.run("wait 350");
  const json d = dump();
  EXPECT_EQ(d["scene"], "gamecomplete");
  EXPECT_EQ(d["lives"], 10);
}

}  // namespace
