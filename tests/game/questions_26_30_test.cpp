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

// ---------------- Question 27: the reindeer in alphabetical order ----------------

constexpr const char* kStartOrder[] = {"Rudolph", "Donner", "Prancer", "Blitzen", "Dasher",
                                       "Comet",   "Vixen",  "Dancer",  "Cupid"};
constexpr const char* kAlphabetical[] = {"Blitzen", "Comet",  "Cupid",   "Dancer", "Dasher",
                                         "Donner",  "Prancer", "Rudolph", "Vixen"};
struct SlotPlace {
  float x, y;
};
constexpr SlotPlace kSlots[] = {{50, 120}, {144, 120}, {238, 120}, {332, 120}, {426, 120},
                                {97, 235}, {191, 235}, {285, 235}, {379, 235}};

class ReindeerOrder : public QuestionsTwentySixToThirty {
 protected:
  void SetUp() override { startRunAt("Question27"); }

  // A card's place: the centre of its head and name together.
  SlotPlace cardOf(const std::string& name) {
    const json d = dump();
    const json label = objectShowing(d, name);
    EXPECT_FALSE(label.is_null()) << name;
    if (label.is_null()) return {};
    const json head = headAbove(d, label);
    const float top = num(head, "y") - num(head, "h") / 2, bottom = num(label, "y") + num(label, "h") / 2;
    return {num(label, "x"), (top + bottom) / 2};
  }
  // The reindeer picture standing right above a name.
  static json headAbove(const json& d, const json& label) {
    json best = nullptr;
    for (const auto& o : d["objects"]) {
      if (!o["image"].is_string() || o["image"].get<std::string>().rfind("Reindeer_", 0) != 0) continue;
      if (std::abs(num(o, "x") - num(label, "x")) > 1 || num(o, "y") > num(label, "y")) continue;
      if (best.is_null() || num(o, "y") > num(best, "y")) best = o;
    }
    return best;
  }
  void touchCard(const std::string& name) { tapOn(name); }

  // The head's tint, read from the engine: the dump does not carry fill colours.
  eng::Color tintOf(const std::string& name) {
    const json d = dump();
    const json head = headAbove(d, objectShowing(d, name));
    eng::Color tint{};
    bool found = false;
    eng::forEachListed([&](const eng::DisplayObject& o, bool) {
      if (o.kind() != eng::Kind::Image) return;
      const eng::Bounds b = o.contentBounds();
      if (std::abs(b.centerX() - num(head, "x")) < 0.5f && std::abs(b.centerY() - num(head, "y")) < 0.5f) {
        tint = o.fillColor();
        found = true;
      }
    });
    EXPECT_TRUE(found) << name;
    return tint;
  }
  static constexpr eng::Color kGrey{200, 200, 200};
  static constexpr eng::Color kWhite{255, 255, 255};

  void swapCards(const std::string& a, const std::string& b) {
    touchCard(a);
    touchCard(b);
    game.run("wait 320");
  }
  void expectOrder(const std::vector<std::string>& order) {
    for (size_t i = 0; i < order.size(); ++i) {
      const SlotPlace p = cardOf(order[i]);
      EXPECT_NEAR(p.x, kSlots[i].x, 0.5) << order[i] << " in slot " << i;
      EXPECT_NEAR(p.y, kSlots[i].y, 0.5) << order[i] << " in slot " << i;
    }
  }
};

TEST_F(ReindeerOrder, NineCardsInTwoRowsOnlyRudolphWithTheRedNose) {
  expectOrder({std::begin(kStartOrder), std::end(kStartOrder)});
  const json d = dump();
  EXPECT_EQ(objectsShowing(d, "Reindeer_rudolph.png").size(), 1u);
  EXPECT_EQ(objectsShowing(d, "Reindeer_generic.png").size(), 8u);
  for (const char* name : kStartOrder) {
    const json label = objectShowing(d, name);
    const json head = headAbove(d, label);
    EXPECT_EQ(head["image"], std::string(name) == "Rudolph" ? "Reindeer_rudolph.png" : "Reindeer_generic.png");
    EXPECT_NEAR(num(head, "w"), 85.2, 0.5);
    EXPECT_NEAR(num(head, "h"), 79.2, 0.5);
    EXPECT_NEAR(num(label, "y"), num(head, "y") + 79.2 / 2 + 5, 0.5) << "the name 5 below the head";
  }
}

TEST_F(ReindeerOrder, ACardTouchedTwiceIsLetGoWithoutASwap) {
  touchCard("Donner");
  EXPECT_TRUE(heard(dump(), "click"));
  EXPECT_EQ(tintOf("Donner"), kGrey);
  touchCard("Donner");
  EXPECT_TRUE(heard(dump(), "click"));
  game.run("wait 400");
  EXPECT_EQ(tintOf("Donner"), kWhite);
  expectOrder({std::begin(kStartOrder), std::end(kStartOrder)});

  // Nothing is selected any more: the next two touches swap those two.
  swapCards("Comet", "Vixen");
  const SlotPlace comet = cardOf("Comet"), vixen = cardOf("Vixen");
  EXPECT_NEAR(comet.x, 191, 0.5);
  EXPECT_NEAR(vixen.x, 97, 0.5);
  EXPECT_NEAR(cardOf("Donner").x, 144, 0.5);
}

TEST_F(ReindeerOrder, TwoCardsSwapPlacesIn300msAndLoseTheirTint) {
  touchCard("Rudolph");
  touchCard("Cupid");
  EXPECT_EQ(tintOf("Rudolph"), kGrey);
  EXPECT_EQ(tintOf("Cupid"), kGrey);
  game.run("wait 150");
  const SlotPlace midway = cardOf("Rudolph");
  EXPECT_GT(midway.x, 50 + 10) << "on its way";
  EXPECT_LT(midway.x, 379 + 40);
  game.run("wait 170");
  EXPECT_EQ(tintOf("Rudolph"), kWhite);
  EXPECT_EQ(tintOf("Cupid"), kWhite);
  game.run("wait 250");  // the heads' flash is over
  const SlotPlace rudolph = cardOf("Rudolph"), cupid = cardOf("Cupid");
  EXPECT_NEAR(rudolph.x, 379, 0.5);
  EXPECT_NEAR(rudolph.y, 235, 0.5);
  EXPECT_NEAR(cupid.x, 50, 0.5);
  EXPECT_NEAR(cupid.y, 120, 0.5);
  EXPECT_EQ(lives(), 10);
}

TEST_F(ReindeerOrder, TouchesDuringASwapAreIgnored) {
  touchCard("Rudolph");
  touchCard("Blitzen");
  dump();
  game.run("wait 100");
  touchCard("Prancer");  // ignored: it is not selected
  game.run("wait 100");
  touchCard("Dasher");
  EXPECT_FALSE(heard(dump(), "click"));
  game.run("wait 150");
  EXPECT_EQ(tintOf("Prancer"), kWhite);

  // Now a first touch selects and a second swaps, with no Prancer in between.
  swapCards("Donner", "Dasher");
  EXPECT_NEAR(cardOf("Donner").x, 426, 0.5);
  EXPECT_NEAR(cardOf("Dasher").x, 144, 0.5);
  EXPECT_NEAR(cardOf("Prancer").x, 238, 0.5);
}

TEST_F(ReindeerOrder, TheSwapThatCompletesTheOrderMovesOnWhenItEnds) {
  // A selection sort, as a player might do it: fetch each slot's reindeer in turn.
  std::vector<std::string> order(std::begin(kStartOrder), std::end(kStartOrder));
  int swaps = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    const auto it = std::find(order.begin(), order.end(), kAlphabetical[i]);
    const size_t j = static_cast<size_t>(it - order.begin());
    if (j == i) continue;
    ASSERT_EQ(scene(), "Question27") << "too early, before swap " << swaps + 1;
    touchCard(order[i]);
    touchCard(order[j]);
    std::swap(order[i], order[j]);
    ++swaps;
    const bool last = std::equal(order.begin(), order.end(), std::begin(kAlphabetical));
    if (last) {
      game.run("wait 260");
      EXPECT_EQ(scene(), "Question27") << "the last swap is still under way";
      game.run("wait 60");
      break;
    }
    game.run("wait 320");
  }
  const json d = dump();
  EXPECT_EQ(d["scene"], "Question28");
  EXPECT_EQ(d["lives"], 10);
  EXPECT_GT(swaps, 3);
}

TEST_F(ReindeerOrder, NothingCostsALife) {
  game.run("tap 240 35\ntap 20 300\ntap 240 180\ntap 460 300\ndrag 50 120 300 250");
  touchCard("Vixen");
  touchCard("Vixen");
  const json d = dump();
  EXPECT_EQ(d["lives"], 10);
  EXPECT_FALSE(heard(d, "incorrect"));
  EXPECT_EQ(d["scene"], "Question27");
}

TEST_F(ReindeerOrder, EveryEntryStartsFromTheFirstLayout) {
  swapCards("Rudolph", "Blitzen");
  touchCard("Comet");
  game.run("goto Question27\nwait 100");
  expectOrder({std::begin(kStartOrder), std::end(kStartOrder)});
  EXPECT_EQ(tintOf("Comet"), kWhite);
  touchCard("Comet");
  touchCard("Vixen");
  game.run("wait 320");
  EXPECT_NEAR(cardOf("Comet").x, 191, 0.5) << "nothing was left selected";
}

}  // namespace
