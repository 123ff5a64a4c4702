// Questions 26 to 30 played through the command protocol, as a player would: taps, drags and turns of the device
// where the objects are on screen, read back from the dump.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "question_fixture.h"

namespace {

using namespace qtest;

bool shows(const json& o, const std::string& what) { return o["image"] == what || o["text"] == what; }

int timesHeard(const json& d, const std::string& cue) {
  return static_cast<int>(std::count(d["sounds"].begin(), d["sounds"].end(), cue));
}

float num(const json& o, const char* field) { return o[field].get<float>(); }

// "x y" of an object's centre, for a protocol line.
std::string centreOf(const json& o) { return at(num(o, "x"), num(o, "y")); }

// A white rectangle over the whole screen that takes no touches and is still fading.
float whiteOutAlpha(const json& d) {
  for (const auto& o : d["objects"])
    if (o["kind"] == "rect" && !o["touchable"].get<bool>() && num(o, "alpha") > 0 && num(o, "w") >= 480 &&
        num(o, "h") >= 320)
      return num(o, "alpha");
  return 0;
}

class QuestionsTwentySixToThirty : public QuestionRun {
 protected:
  QuestionsTwentySixToThirty() : QuestionRun(26) { ensureScenes(27, 31); }

  json find(const std::string& what) {
    const json o = objectShowing(dump(), what);
    EXPECT_FALSE(o.is_null()) << what << " is not on screen";
    return o;
  }

  // With no lives left and a video to offer: watch it to the end, and the scene is built again.
  void continueAfterVideo() {
    ASSERT_EQ(dump()["continueOffer"], true);
    tapOn("Watch Video Ad");
    game.run("video completed\nwait 100");
    ASSERT_EQ(dump()["continueOffer"], false);
  }
};

// ---------------- Question 26: the candy canes under the hats ----------------

class CandyCanes : public QuestionsTwentySixToThirty {
 protected:
  void SetUp() override { startRunAt("Question26"); }

  // The up button stands right of the count, the down button left of it.
  json counterButton(bool up) {
    const std::vector<json> buttons = objectsShowing(dump(), "CounterButton.png");
    EXPECT_EQ(buttons.size(), 2u);
    if (buttons.size() != 2) return nullptr;
    const bool firstRight = num(buttons[0], "x") > num(buttons[1], "x");
    return buttons[firstRight == up ? 0 : 1];
  }
  void press(bool up, int times) {
    const std::string where = centreOf(counterButton(up));
    for (int i = 0; i < times; ++i) game.run("tap " + where);
  }
  void countTo(int n) { press(n >= 0, std::abs(n)); }
  // The count shown: the green number under the hats.
  std::string count() {
    const json d = dump();
    for (const auto& o : d["objects"])
      if (o["kind"] == "text" && o["x"] == 240 && o["y"] == 220) return o["text"];
    return "";
  }
  void submit() { tapOn("Submit"); }
  std::vector<json> canes() { return objectsShowing(dump(), "CandyCaneGroup.png"); }
};

TEST_F(CandyCanes, ThreeHatsUpsideDownHideTheCanes) {
  const json d = dump();
  const std::vector<json> hats = objectsShowing(d, "SantaHat.png");
  const std::vector<json> groups = objectsShowing(d, "CandyCaneGroup.png");
  ASSERT_EQ(hats.size(), 3u);
  ASSERT_EQ(groups.size(), 3u);
  const float xs[] = {90, 240, 390};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(num(hats[i], "x"), xs[i]);
    EXPECT_EQ(num(hats[i], "y"), 150);
    EXPECT_EQ(num(hats[i], "rotation"), 180);
    EXPECT_NEAR(num(hats[i], "w"), 147 * 0.9, 0.5);
    EXPECT_EQ(num(groups[i], "x"), xs[i]) << "each group sits at its hat's centre";
    EXPECT_EQ(num(groups[i], "y"), 150);
    EXPECT_LT(num(groups[i], "w"), 2) << "too small to see";
  }
  EXPECT_EQ(count(), "0");
  EXPECT_EQ(num(counterButton(true), "x"), 320);
  EXPECT_EQ(num(counterButton(false), "x"), 160);
  EXPECT_EQ(num(objectShowing(d, "ButtonRed.png"), "y"), 280);

  // Hats, count and buttons are drawn over the canes; the title too.
  int canesAt = -1, titleAt = -1, firstHatAt = -1;
  for (int i = 0; i < static_cast<int>(d["objects"].size()); ++i) {
    const json& o = d["objects"][static_cast<size_t>(i)];
    if (canesAt < 0 && shows(o, "CandyCaneGroup.png")) canesAt = i;
    if (shows(o, "How many candy canes are there?")) titleAt = i;
    if (firstHatAt < 0 && shows(o, "SantaHat.png")) firstHatAt = i;
  }
  EXPECT_LT(canesAt, titleAt);
  EXPECT_LT(titleAt, firstHatAt);
}

TEST_F(CandyCanes, ThirtySixWithoutTurningTheDeviceMovesOnAtOnce) {
  countTo(36);
  EXPECT_EQ(count(), "36");
  dump();
  submit();
  const json d = dump();
  EXPECT_TRUE(heard(d, "click"));
  EXPECT_EQ(d["scene"], "Question27");
  EXPECT_EQ(d["lives"], 10);
}

TEST_F(CandyCanes, TurnedUpsideDownTheCanesComeOutAboveTheHats) {
  game.run("tilt upside-down\nframes 1");
  json d = dump();
  EXPECT_EQ(timesHeard(d, "bloop"), 1);
  game.run("wait 300");
  d = dump();
  for (const json& group : objectsShowing(d, "CandyCaneGroup.png")) {
    EXPECT_NEAR(num(group, "w"), 147, 0.5) << "full size";
    EXPECT_NEAR(num(group, "h"), 71, 0.5);
    EXPECT_NEAR(num(group, "y"), 150 - 65, 0.5);
  }
  // Turned back and over again: nothing more happens.
  game.run("tilt upright\nwait 200\ntilt upside-down\nwait 400\ntilt upright\nwait 100");
  d = dump();
  EXPECT_FALSE(heard(d, "bloop"));
  EXPECT_NEAR(num(objectShowing(d, "CandyCaneGroup.png"), "y"), 85, 0.5);

  countTo(36);
  submit();
  EXPECT_EQ(scene(), "Question27");
}

TEST_F(CandyCanes, ADeviceHeldNormallyOrBarelyTippedKeepsThemHidden) {
  game.run("tilt upright\nwait 500\naccel 0.59 0 -0.8\naccel 0 -1 0\naccel 0 0 -1\nwait 400");
  const json d = dump();
  EXPECT_FALSE(heard(d, "bloop"));
  for (const json& group : objectsShowing(d, "CandyCaneGroup.png")) EXPECT_LT(num(group, "w"), 2);
  game.run("accel 0.6 0 -0.8\nframes 1");
  EXPECT_TRUE(heard(dump(), "bloop")) << "0.6 g is upside down enough";
}

struct WrongCount {
  int count;
  const char* shown;
};

class CandyCanesWrongCount : public CandyCanes, public testing::WithParamInterface<WrongCount> {};

TEST_P(CandyCanesWrongCount, CostsALifeAndTheCountStays) {
  countTo(GetParam().count);
  EXPECT_EQ(count(), GetParam().shown);
  submit();
  game.run("wait 500");
  const json d = dump();
  EXPECT_EQ(d["lives"], 9);
  EXPECT_TRUE(heard(d, "incorrect"));
  EXPECT_EQ(d["scene"], "Question26");
  EXPECT_EQ(count(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Counts, CandyCanesWrongCount,
                         testing::Values(WrongCount{0, "0"}, WrongCount{12, "12"}, WrongCount{35, "35"},
                                         WrongCount{37, "37"}, WrongCount{-1, "-1"}, WrongCount{-3, "-3"}),
                         [](const auto& info) {
                           const int n = info.param.count;
                           return (n < 0 ? "minus" : "") + std::to_string(std::abs(n));
                         });

TEST_F(CandyCanes, TheCountGoesBothWaysAndBelowZero) {
  const std::string up = centreOf(counterButton(true)), down = centreOf(counterButton(false));
  dump();
  game.run("tap " + up + "\ntap " + up + "\ntap " + up);
  for (int i = 0; i < 5; ++i) game.run("tap " + down);
  const json d = dump();
  EXPECT_EQ(timesHeard(d, "click"), 8);
  EXPECT_EQ(d["lives"], 10) << "counting costs nothing";
  EXPECT_EQ(count(), "-2");
  press(true, 2);
  EXPECT_EQ(count(), "0");
}

TEST_F(CandyCanes, TouchesAwayFromTheButtonsCostNothing) {
  game.run("tap 240 150\ntap 90 150\ntap 240 35\ntap 20 300\ntap 460 220");
  const json d = dump();
  EXPECT_EQ(d["lives"], 10);
  EXPECT_EQ(count(), "0");
  EXPECT_FALSE(heard(d, "click"));
}

TEST_F(CandyCanes, AWrongAnswerWithTheLastLifeLeavesTheHatsShutUnderTheOffer) {
  startRunAt("Question26", 1);
  game.run("ads available");
  submit();
  ASSERT_EQ(dump()["continueOffer"], true);
  game.run("tilt upside-down\nwait 500");
  const json d = dump();
  EXPECT_FALSE(heard(d, "bloop"));
  for (const json& group : objectsShowing(d, "CandyCaneGroup.png")) EXPECT_LT(num(group, "w"), 2);

  game.run("tilt upright\nwait 100");
  continueAfterVideo();
  EXPECT_EQ(count(), "0") << "the scene starts afresh";
  game.run("tilt upside-down\nframes 1");
  EXPECT_TRUE(heard(dump(), "bloop")) << "the new scene listens again";
}

}  // namespace
