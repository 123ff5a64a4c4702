// Questions 31 to 35 played through the command protocol, as a player would: taps and drags where the objects
// are on screen, read back from the dump.

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "question_fixture.h"

namespace {

using namespace qtest;

class QuestionsThirtyOneToThirtyFive : public QuestionRun {
 protected:
  explicit QuestionsThirtyOneToThirtyFive(uint32_t seed = 31) : QuestionRun(seed) { ensureScenes(32, 36); }

  // With no lives left and a video to offer: watch it to the end, and the scene is built again.
  void continueAfterVideo() {
    ASSERT_EQ(dump()["continueOffer"], true);
    tapOn("Watch Video Ad");
    game.run("video completed\nwait 100");
    ASSERT_EQ(dump()["continueOffer"], false);
  }
};

// ---------------- Question 31: the odd holly ----------------

class OddHolly : public QuestionsThirtyOneToThirtyFive {
 protected:
  void SetUp() override { startRunAt("Question31"); }

  // The slot (0 to 5, across the top row, then the bottom one) of a sprig, from where it stands.
  static int slotOf(const json& sprig) {
    const int column = static_cast<int>(std::lround((sprig["x"].get<float>() - 120) / 120));
    const int row = static_cast<int>(std::lround((sprig["y"].get<float>() - 120) / 110));
    return row * 3 + column;
  }
  int oddSlot() { return slotOf(objectShowing(dump(), "Holly2.png")); }
};

TEST_F(OddHolly, SixSprigsInTwoRowsAndOneOfThemIsOdd) {
  const json d = dump();
  const std::vector<json> odd = objectsShowing(d, "Holly2.png"), plain = objectsShowing(d, "Holly1.png");
  ASSERT_EQ(odd.size(), 1u);
  ASSERT_EQ(plain.size(), 5u);
  std::set<std::pair<float, float>> places;
  for (const json& sprig : {odd[0], plain[0], plain[1], plain[2], plain[3], plain[4]}) {
    places.insert({sprig["x"].get<float>(), sprig["y"].get<float>()});
    EXPECT_EQ(sprig["w"], 95);
    EXPECT_EQ(sprig["h"], 98);
    EXPECT_EQ(sprig["touchable"], true);
  }
  const std::set<std::pair<float, float>> slots = {{120, 120}, {240, 120}, {360, 120},
                                                   {120, 230}, {240, 230}, {360, 230}};
  EXPECT_EQ(places, slots) << "three across, 120 apart; two down, 110 apart; about (240, 175)";
}

TEST_F(OddHolly, TheOddSprigMovesOnAtOnce) {
  tapOn("Holly2.png");
  const json d = dump();
  EXPECT_TRUE(heard(d, "click"));
  EXPECT_FALSE(heard(d, "incorrect"));
  EXPECT_EQ(d["scene"], "Question32");
  EXPECT_EQ(d["lives"], 10);
}

TEST_F(OddHolly, EveryTouchOnAPlainSprigClicksFlashesAndCostsALife) {
  const std::vector<json> plain = objectsShowing(dump(), "Holly1.png");
  // Each plain sprig once, then the first one again: it keeps reacting.
  std::vector<json> touches(plain.begin(), plain.end());
  touches.push_back(plain[0]);
  int expected = 10;
  for (const json& sprig : touches) {
    tapAt(sprig);
    const json d = dump();
    EXPECT_EQ(d["lives"], --expected) << "sprig at " << sprig["x"] << ", " << sprig["y"];
    EXPECT_TRUE(heard(d, "click"));
    EXPECT_TRUE(heard(d, "incorrect"));
    bool popped = false;
    for (const json& o : objectsShowing(d, "Holly1.png"))
      if (o["x"] == sprig["x"] && o["y"] == sprig["y"]) popped = o["w"].get<float>() < 95;
    EXPECT_TRUE(popped) << "the touched sprig flashes";
    game.run("wait 300");
  }
  EXPECT_EQ(scene(), "Question31");
}

TEST_F(OddHolly, TouchesBesideTheSprigsCostNothing) {
  game.run("tap 240 35\ntap 20 300\ntap 180 175\ntap 460 175\nwait 300");
  const json d = dump();
  EXPECT_EQ(d["lives"], 10);
  EXPECT_TRUE(d["sounds"].empty());
  EXPECT_EQ(d["scene"], "Question31");
}

TEST_F(OddHolly, OverManyEntriesTheOddSprigTurnsUpInEverySlot) {
  std::set<int> seen = {oddSlot()};
  for (int entry = 0; entry < 200 && seen.size() < 6; ++entry) {
    enter("Question31");
    ASSERT_EQ(objectsShowing(dump(), "Holly1.png").size(), 5u);
    seen.insert(oddSlot());
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(OddHolly, AWrongSprigOnTheLastLifeOffersAContinueAndTheSceneIsDrawnAfresh) {
  startRunAt("Question31", 1);
  game.run("ads available");
  tapOn("Holly1.png");
  ASSERT_EQ(dump()["continueOffer"], true);
  continueAfterVideo();
  const json d = dump();
  EXPECT_EQ(d["scene"], "Question31");
  EXPECT_EQ(d["lives"], 10);
  EXPECT_EQ(objectsShowing(d, "Holly2.png").size(), 1u);
  tapOn("Holly2.png");
  EXPECT_EQ(scene(), "Question32");
}

}  // namespace
