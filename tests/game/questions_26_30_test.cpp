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

// Either field may match, so one helper finds both pictures and labels by what they display.
bool shows(const json& o, const std::string& what) { return o["image"] == what || o["text"] == what; }

// The list in a dump holds the sounds since the previous dump. Tests therefore call dump() once to
// clear earlier clicks before the step they measure, and helpers that dump, such as count() or
// tintOf(), use the list up too.
int timesHeard(const json& d, const std::string& cue) {
  return static_cast<int>(std::count(d["sounds"].begin(), d["sounds"].end(), cue));
}

float num(const json& o, const char* field) { return o[field].get<float>(); }

// "x y" of an object's centre, for a protocol line.
std::string centreOf(const json& o) { return at(num(o, "x"), num(o, "y")); }

// A white rectangle over the whole screen that takes no touches and is still fading.
float whiteOutAlpha(const json& d) {
  // The kind is compared first, so alpha and size are read from rectangles alone. Colour plays no
  // part in the match, because the dump carries none; size, alpha and being untouchable have to be
  // enough.
  for (const auto& o : d["objects"])
    if (o["kind"] == "rect" && !o["touchable"].get<bool>() && num(o, "alpha") > 0 && num(o, "w") >= 480 &&
        num(o, "h") >= 320)
      return num(o, "alpha");
  // A fade that has ended and a flash that was never there both read as 0, which lets a test
  // compare with 0 once the fade is over.
  return 0;
}

// Common base of the five question fixtures below. Each of them starts its own scene in SetUp, and
// the tests count lives from the 10 that such a run begins with.
class QuestionsTwentySixToThirty : public QuestionRun {
 protected:
  QuestionsTwentySixToThirty() : QuestionRun(26) {}

  json find(const std::string& what) {
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. A missing
    // object is reported here by name, and the null goes back to the caller, whose next num() on
    // it cannot succeed.
    const json o = objectShowing(dump(), what);
    EXPECT_FALSE(o.is_null()) << what << " is not on screen";
    return o;
  }

  // With no lives left and a video to offer: watch it to the end, and the scene is built again.
  void continueAfterVideo() {
    // An ASSERT in a helper leaves only the helper, not the test that called it, so a test goes on
    // after a failure here and may report further errors.
    ASSERT_EQ(dump()["continueOffer"], true);
    tapOn("Watch Video Ad");
    // The end of the video is fed in as a protocol line; the 100 ms after it let the rebuilt scene
    // come up before the offer is checked again.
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
    // Both buttons use the same picture, so only their x tells them apart; the order in the dump
    // is not relied on.
    const std::vector<json> buttons = objectsShowing(dump(), "CounterButton.png");
    EXPECT_EQ(buttons.size(), 2u);
    if (buttons.size() != 2) return nullptr;
    const bool firstRight = num(buttons[0], "x") > num(buttons[1], "x");
    // With the buttons dumped at x 160 and 320, firstRight is false: up (true) differs and gives
    // index 1, the one at 320, while down (false) is equal and gives index 0, the one at 160.
    return buttons[firstRight == up ? 0 : 1];
  }
  void press(bool up, int times) {
    // The place is looked up once, before the first tap, since the button stays where it is while
    // the count changes. With times at 0 nothing is tapped.
    const std::string where = centreOf(counterButton(up));
    for (int i = 0; i < times; ++i) game.run("tap " + where);
  }
  // The presses are counted from the number now shown, so this reaches n only from a count of 0.
  // For -3 it presses the down button three times; for 0 it presses nothing.
  void countTo(int n) { press(n >= 0, std::abs(n)); }
  // The count shown: the green number under the hats.
  std::string count() {
    const json d = dump();
    // The count is found by its place, (240, 220), and not by its text, since the text is what the
    // tests want to learn. Moving the number in the scene means changing this place too.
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
  // The dump is expected to list hats and cane groups from left to right, so index i stands for
  // the same hat in both lists.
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
  // The dump lists objects in drawing order, so a smaller index lies further back. The first cane
  // group, the title and the first hat are compared.
  for (int i = 0; i < static_cast<int>(d["objects"].size()); ++i) {
    const json& o = d["objects"][static_cast<size_t>(i)];
    if (canesAt < 0 && shows(o, "CandyCaneGroup.png")) canesAt = i;
    if (shows(o, "How many candy canes are there?")) titleAt = i;
    if (firstHatAt < 0 && shows(o, "SantaHat.png")) firstHatAt = i;
  }
  // A title that is not found leaves titleAt at -1 and fails here, because the three groups
  // asserted above make canesAt at least 0.
  EXPECT_LT(canesAt, titleAt);
  EXPECT_LT(titleAt, firstHatAt);
}

TEST_F(CandyCanes, ThirtySixWithoutTurningTheDeviceMovesOnAtOnce) {
  countTo(36);
  EXPECT_EQ(count(), "36");
  // Clears the 36 clicks of the counter, so the click heard below can only come from Submit.
  dump();
  submit();
  const json d = dump();
  EXPECT_TRUE(heard(d, "click"));
  EXPECT_EQ(d["scene"], "Question27");
  EXPECT_EQ(d["lives"], 10);
}

TEST_F(CandyCanes, TurnedUpsideDownTheCanesComeOutAboveTheHats) {
  // A single frame is run so that the hats are caught in the middle of their pop; after a longer
  // wait they could be back at full width.
  game.run("tilt upside-down\nframes 1");
  json d = dump();
  EXPECT_EQ(timesHeard(d, "bloop"), 1);
  // At rest a hat is 147 * 0.9 = 132.3 wide, so during the pop it has to be narrower than 127.3.
  for (const json& hat : objectsShowing(d, "SantaHat.png"))
    EXPECT_LT(num(hat, "w"), 147 * 0.9 - 5) << "each hat pops as the canes tumble out";
  game.run("wait 300");
  d = dump();
  // Once out, each group has grown from under 2 wide to 147 by 71 and has risen 65 from the hat's
  // centre, from y 150 to 85.
  for (const json& group : objectsShowing(d, "CandyCaneGroup.png")) {
    EXPECT_NEAR(num(group, "w"), 147, 0.5) << "full size";
    EXPECT_NEAR(num(group, "h"), 71, 0.5);
    EXPECT_NEAR(num(group, "y"), 150 - 65, 0.5);
  }
  // Turned back and over again: nothing more happens.
  game.run("tilt upright\nwait 200\ntilt upside-down\nwait 400\ntilt upright\nwait 100");
  d = dump();
  // The first bloop went out with an earlier dump, so one heard here would mean that the second
  // turn had opened the hats again.
  EXPECT_FALSE(heard(d, "bloop"));
  EXPECT_NEAR(num(objectShowing(d, "CandyCaneGroup.png"), "y"), 85, 0.5);

  // The answer stays 36 whether or not the hats have been opened; the test before this one gives
  // it with the canes still hidden.
  countTo(36);
  submit();
  EXPECT_EQ(scene(), "Question27");
}

TEST_F(CandyCanes, ADeviceHeldNormallyOrBarelyTippedKeepsThemHidden) {
  // None of these readings may open the hats: 0.59 on x falls just short of the limit, and a full
  // -1 on y or on z does not count as upside down, so x alone decides.
  game.run("tilt upright\nwait 500\naccel 0.59 0 -0.8\naccel 0 -1 0\naccel 0 0 -1\nwait 400");
  const json d = dump();
  EXPECT_FALSE(heard(d, "bloop"));
  for (const json& group : objectsShowing(d, "CandyCaneGroup.png")) EXPECT_LT(num(group, "w"), 2);
  game.run("accel 0.6 0 -0.8\nframes 1");
  EXPECT_TRUE(heard(dump(), "bloop")) << "0.6 g is upside down enough";
}

// One wrong answer: the number to count to from 0, and the text the counter must then show, both
// before and after submitting.
struct WrongCount {
  int count;
  const char* shown;
};

// WithParamInterface adds only the parameter. The fixture already derives from a gtest Test, and
// TestWithParam would bring in that base a second time.
class CandyCanesWrongCount : public CandyCanes, public testing::WithParamInterface<WrongCount> {};

TEST_P(CandyCanesWrongCount, CostsALifeAndTheCountStays) {
  countTo(GetParam().count);
  EXPECT_EQ(count(), GetParam().shown);
  submit();
  // Gives the scene time to react, so that the checks below would notice a late move to the next
  // question or a count set back to 0.
  game.run("wait 500");
  const json d = dump();
  EXPECT_EQ(d["lives"], 9);
  EXPECT_TRUE(heard(d, "incorrect"));
  EXPECT_EQ(d["scene"], "Question26");
  EXPECT_EQ(count(), GetParam().shown);
}

// 35 and 37 lie on either side of the right answer, 0 is the count submitted untouched, and the
// negative values show that the sign is neither dropped nor refused.
INSTANTIATE_TEST_SUITE_P(Counts, CandyCanesWrongCount,
                         testing::Values(WrongCount{0, "0"}, WrongCount{12, "12"}, WrongCount{35, "35"},
                                         WrongCount{37, "37"}, WrongCount{-1, "-1"}, WrongCount{-3, "-3"}),
                         [](const auto& info) {
                           // gtest allows only letters, digits and underscores in the names of
                           // parameterised tests, so -3 becomes "minus3".
                           const int n = info.param.count;
                           return (n < 0 ? "minus" : "") + std::to_string(std::abs(n));
                         });

TEST_F(CandyCanes, TheCountGoesBothWaysAndBelowZero) {
  // Both places are read before the dump that clears the sounds, so the taps that follow use fixed
  // points and need no further dump between them.
  const std::string up = centreOf(counterButton(true)), down = centreOf(counterButton(false));
  dump();
  game.run("tap " + up + "\ntap " + up + "\ntap " + up);
  for (int i = 0; i < 5; ++i) game.run("tap " + down);
  // Three taps up and five down make 8 clicks and a count of -2. This dump has to come before
  // count(), which takes a dump of its own and would use up the clicks.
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
  // Starts the run a second time, in place of the one from SetUp, now with a single life.
  startRunAt("Question26", 1);
  // The video has to be available before the last life is lost, as the offer asserted below
  // depends on it. Submitting the untouched 0 is a wrong answer and spends that life.
  game.run("ads available");
  submit();
  ASSERT_EQ(dump()["continueOffer"], true);
  game.run("tilt upside-down\nwait 500");
  const json d = dump();
  EXPECT_FALSE(heard(d, "bloop"));
  for (const json& group : objectsShowing(d, "CandyCaneGroup.png")) EXPECT_LT(num(group, "w"), 2);

  // The device is turned back upright before the scene is rebuilt, so the tilt at the end is a new
  // turn and not one left over from the time under the offer.
  game.run("tilt upright\nwait 100");
  continueAfterVideo();
  EXPECT_EQ(count(), "0") << "the scene starts afresh";
  game.run("tilt upside-down\nframes 1");
  EXPECT_TRUE(heard(dump(), "bloop")) << "the new scene listens again";
}

// ---------------- Question 27: the reindeer in alphabetical order ----------------

constexpr const char* kStartOrder[] = {"Rudolph", "Donner", "Prancer", "Blitzen", "Dasher",
                                       "Comet",   "Vixen",  "Dancer",  "Cupid"};
// Entry i names the reindeer that belongs in slot i when the question is solved; kSlots gives the
// places in the same order.
constexpr const char* kAlphabetical[] = {"Blitzen", "Comet",   "Cupid",   "Dancer", "Dasher",
                                         "Donner",  "Prancer", "Rudolph", "Vixen"};
struct SlotPlace {
  float x, y;
};
// Five slots above and four below, counted from the left. Neighbours are 94 apart except the last
// pair, 285 and 376, which are 91 apart, so the places are listed and not calculated.
constexpr SlotPlace kSlots[] = {{50, 120}, {144, 120}, {238, 120}, {332, 120}, {426, 120},
                                {97, 235}, {191, 235}, {285, 235}, {376, 235}};

class ReindeerOrder : public QuestionsTwentySixToThirty {
 protected:
  void SetUp() override { startRunAt("Question27"); }

  // A card's place: the centre of its head and name together.
  SlotPlace cardOf(const std::string& name) {
    // Label and head come from the same dump, so the two halves of a card that is moving are
    // measured at the same moment.
    const json d = dump();
    const json label = objectShowing(d, name);
    EXPECT_FALSE(label.is_null()) << name;
    if (label.is_null()) return {};
    const json head = headAbove(d, label);
    // Objects are placed by their centres and y grows downwards, so the card reaches from the
    // head's upper edge to the name's lower edge, and its centre is the middle of the two.
    const float top = num(head, "y") - num(head, "h") / 2, bottom = num(label, "y") + num(label, "h") / 2;
    return {num(label, "x"), (top + bottom) / 2};
  }
  // The reindeer picture standing right above a name.
  static json headAbove(const json& d, const json& label) {
    json best = nullptr;
    for (const auto& o : d["objects"]) {
      // Objects without a picture have no string here, so the type is tested before
      // get<std::string>(), which would throw. rfind with position 0 tests for the prefix alone.
      if (!o["image"].is_string() || o["image"].get<std::string>().rfind("Reindeer_", 0) != 0) continue;
      if (std::abs(num(o, "x") - num(label, "x")) > 1 || num(o, "y") > num(label, "y")) continue;
      // Of the heads in the same column that are not below the name, the one with the largest y is
      // the nearest, so a head in the row above is not taken by mistake.
      if (best.is_null() || num(o, "y") > num(best, "y")) best = o;
    }
    return best;
  }
  void touchCard(const std::string& name) { tapOn(name); }

  // The head's tint, read from the engine: the dump does not carry fill colours.
  eng::Color tintOf(const std::string& name) {
    // No frame may run between this dump and the walk through the engine's objects: the head is
    // recognised by its place, and a card in motion would no longer be where the dump has it.
    const json d = dump();
    const json head = headAbove(d, objectShowing(d, name));
    eng::Color tint{};
    bool found = false;
    eng::forEachListed([&](const eng::DisplayObject& o, bool) {
      if (o.kind() != eng::Kind::Image) return;
      const eng::Bounds b = o.contentBounds();
      // Dump and engine share no identifier here, so the centres are compared, with half a unit of
      // tolerance on each axis. Two heads lie much further apart than that once they are in their
      // slots.
      if (std::abs(b.centerX() - num(head, "x")) < 0.5f && std::abs(b.centerY() - num(head, "y")) < 0.5f) {
        tint = o.fillColor();
        found = true;
      }
    });
    EXPECT_TRUE(found) << name;
    return tint;
  }
  // A card wears this tint from the touch that selects it until it is let go or its swap has
  // ended; white is the picture untinted.
  static constexpr eng::Color kGrey{200, 200, 200};
  static constexpr eng::Color kWhite{255, 255, 255};

  void swapCards(const std::string& a, const std::string& b) {
    touchCard(a);
    touchCard(b);
    // A swap takes 300 ms and touches during it are ignored, so a shorter wait would lose the next
    // touch and leave the cards between slots.
    game.run("wait 320");
  }
  void expectOrder(const std::vector<std::string>& order) {
    // The name at index i is expected in slot i, so the list may hold at most the nine names that
    // kSlots has places for.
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
    // Centre to centre this is 79.2 / 2 + 5 = 44.6: half the head's height and the gap.
    EXPECT_NEAR(num(label, "y"), num(head, "y") + 79.2 / 2 + 5, 0.5) << "the name 5 below the head";
  }
}

TEST_F(ReindeerOrder, ACardTouchedTwiceIsLetGoWithoutASwap) {
  touchCard("Donner");
  EXPECT_TRUE(heard(dump(), "click"));
  EXPECT_EQ(tintOf("Donner"), kGrey);
  touchCard("Donner");
  EXPECT_TRUE(heard(dump(), "click"));
  // Longer than the 300 ms of a swap, so a card wrongly set moving would show up out of its slot.
  game.run("wait 400");
  EXPECT_EQ(tintOf("Donner"), kWhite);
  expectOrder({std::begin(kStartOrder), std::end(kStartOrder)});

  // Nothing is selected any more: the next two touches swap those two.
  swapCards("Comet", "Vixen");
  // Comet starts in slot 5 at x 97 and Vixen in slot 6 at x 191. Had Donner still been selected,
  // touching Comet would have swapped those two instead.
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
  // Halfway through the 300 ms only the fact of moving is checked. The upper limit lies 40 beyond
  // the target at 376, which leaves room for overshoot and does not fix the exact curve.
  EXPECT_GT(midway.x, 50 + 10) << "on its way";
  EXPECT_LT(midway.x, 376 + 40);
  game.run("wait 170");
  EXPECT_EQ(tintOf("Rudolph"), kWhite);
  EXPECT_EQ(tintOf("Cupid"), kWhite);
  game.run("wait 250");  // the heads' flash is over
  const SlotPlace rudolph = cardOf("Rudolph"), cupid = cardOf("Cupid");
  EXPECT_NEAR(rudolph.x, 376, 0.5);
  EXPECT_NEAR(rudolph.y, 235, 0.5);
  EXPECT_NEAR(cupid.x, 50, 0.5);
  EXPECT_NEAR(cupid.y, 120, 0.5);
  EXPECT_EQ(lives(), 10);
}

TEST_F(ReindeerOrder, TouchesDuringASwapAreIgnored) {
  touchCard("Rudolph");
  touchCard("Blitzen");
  // Drops the clicks of the two touches that began the swap, so that a later click could only come
  // from a touch that should have been ignored.
  dump();
  game.run("wait 100");
  touchCard("Prancer");  // ignored: it is not selected
  game.run("wait 100");
  touchCard("Dasher");
  EXPECT_FALSE(heard(dump(), "click"));
  // Now 350 ms have passed since the swap began, more than its 300, and touches count again.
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
    // The list follows the cards on screen, so the place of the wanted reindeer is looked up in it
    // and no dump has to be searched.
    const auto it = std::find(order.begin(), order.end(), kAlphabetical[i]);
    const size_t j = static_cast<size_t>(it - order.begin());
    // A reindeer already in its slot is skipped: touching the same card twice would merely select
    // it and let it go.
    if (j == i) continue;
    ASSERT_EQ(scene(), "Question27") << "too early, before swap " << swaps + 1;
    // Both names are read before std::swap changes the list; afterwards the two entries would
    // stand for the opposite slots.
    touchCard(order[i]);
    touchCard(order[j]);
    std::swap(order[i], order[j]);
    ++swaps;
    const bool last = std::equal(order.begin(), order.end(), std::begin(kAlphabetical));
    if (last) {
      // 260 ms is short of the 300 ms swap and the further 60 make 320, so the change of scene is
      // caught between the two.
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
  // This sequence takes five swaps: Blitzen, Comet, Cupid, Dancer and Prancer are fetched, and the
  // other four are then in place.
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
  // Leaves one card selected on top of an order already changed, so re-entering the scene has both
  // to reset.
  touchCard("Comet");
  game.run("goto Question27\nwait 100");
  expectOrder({std::begin(kStartOrder), std::end(kStartOrder)});
  EXPECT_EQ(tintOf("Comet"), kWhite);
  // A selection left over from before would make this touch let Comet go, and the touch on Vixen
  // would then only select it. Comet's move from 97 to 191 shows that both touches counted.
  touchCard("Comet");
  touchCard("Vixen");
  game.run("wait 320");
  EXPECT_NEAR(cardOf("Comet").x, 191, 0.5) << "nothing was left selected";
}

// ---------------- Question 28: strings for the ornaments ----------------

class OrnamentStrings : public QuestionsTwentySixToThirty {
 protected:
  void SetUp() override { startRunAt("Question28"); }

  // Ornament n is at index n - 1, and number 1 hangs in the middle. The ornaments turn without
  // moving, so x identifies each one, and the exact comparisons below rely on that.
  static constexpr float kX[] = {240, 95, 385};  // ornaments 1, 2, 3
  static constexpr float kWordX = 170, kWordY = 35;

  json ornament(int n) {
    for (const json& o : objectsShowing(dump(), "Ornament.png"))
      if (num(o, "x") == kX[n - 1]) return o;
    ADD_FAILURE() << "no ornament " << n;
    return nullptr;
  }
  // The ornament's own turn, as the scene keeps it (the dump shows the angle seen, from -180 to 180).
  float rotation(int n) {
    // The optional keeps "not found" apart from any real angle. The -1 returned in that case lies
    // outside the range above 0 and up to 360.
    std::optional<float> r;
    eng::forEachListed([&](const eng::DisplayObject& o, bool) {
      const auto* image = o.kind() == eng::Kind::Image ? static_cast<const eng::Image*>(&o) : nullptr;
      if (image != nullptr && image->file() == "Ornament.png" && image->x == kX[n - 1]) r = image->rotation;
    });
    EXPECT_TRUE(r.has_value()) << "no ornament " << n;
    return r.value_or(-1);
  }
  // Frame by frame until ornament n turns to this angle (it turns 3 degrees a frame).
  void awaitRotation(int n, float angle) {
    // A full turn takes 360 / 3 = 120 frames, so 200 are enough to reach any angle the ornament
    // stops at on its way.
    for (int i = 0; i < 200; ++i) {
      // The angle has to be one the ornament really reaches: multiples of 3 for 1 and 2, but 68
      // less multiples of 3 for ornament 3, such as 65 or, past the wrap, 347. The top is 360, not
      // 0.
      if (std::abs(rotation(n) - angle) < 0.01f) return;
      game.run("frames 1");
    }
    FAIL() << "ornament " << n << " never turned to " << angle;
  }
  void stopAt(int n, float angle) {
    awaitRotation(n, angle);
    // The tap takes effect before the frame it brings with it, so the ornament stays at exactly
    // the awaited angle.
    game.run("tap " + at(kX[n - 1], 160));
  }
  static float stringAlpha(const json& d, int n) {
    for (const json& o : objectsShowing(d, "StringAndBow.png"))
      if (num(o, "x") == kX[n - 1]) return num(o, "alpha");
    return 0;  // fully transparent objects are not listed
  }
  // A word from the title onto ornament n: picked up, carried over and let go.
  void pickUpWord() { game.run("down " + at(kWordX, kWordY) + "\nmove 200 80\nmove " + at(kX[0], 160)); }
  void carryTo(float x, float y) { game.run("move " + at(x, y)); }
  void letGo(float x, float y) { game.run("up " + at(x, y)); }
  // The word is let go at the ornament's centre, y 160, though the scene holds it at y 135 or
  // higher. Picking it up already carries it to ornament 1, so for n = 1 the further move changes
  // nothing.
  void dropWordOn(int n) {
    pickUpWord();
    carryTo(kX[n - 1], 160);
    letGo(kX[n - 1], 160);
  }
  // The copies of "string" that can be seen (one being dragged or left lying), and all that are listed.
  std::vector<json> words() { return objectsShowing(dump(), "string"); }
  std::vector<json> shownWords() {
    std::vector<json> shown;
    for (const json& w : words())
      if (num(w, "alpha") > 0) shown.push_back(w);
    return shown;
  }
};

TEST_F(OrnamentStrings, ThreeOrnamentsSpinAndThreeWordsLieOnTheTitle) {
  const json d = dump();
  ASSERT_EQ(objectsShowing(d, "Ornament.png").size(), 3u);
  // After 6 frames of 3 degrees the angles are 18, then 342 for ornament 2, which turns back from
  // 0 through the wrap, and 68 - 18 = 50.
  const float rotationsAtEntry[] = {0, 0, 68};
  // The dump is 100 ms (6 frames) after entry: 1 turns clockwise, 2 and 3 anticlockwise, 3 degrees a frame.
  const float expected[] = {rotationsAtEntry[0] + 18, 360 - 18, rotationsAtEntry[2] - 18};
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(num(ornament(n), "y"), 160);
    EXPECT_NEAR(rotation(n), expected[n - 1], 0.01) << "ornament " << n;
  }
  const std::vector<json> stack = words();
  ASSERT_EQ(stack.size(), 3u);
  for (const json& w : stack) {
    EXPECT_EQ(num(w, "x"), kWordX);
    EXPECT_EQ(num(w, "y"), kWordY);
    EXPECT_EQ(num(w, "alpha"), 0) << "unseen: the title's own word shows";
    // The last word in the list is the one on top. The loop must go by reference, because the
    // comparison is between addresses in the vector and a copy would match none.
    EXPECT_EQ(w["touchable"].get<bool>(), &w == &stack.back()) << "only the top of the stack takes the touch";
  }
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(stringAlpha(d, n), 0);
}

TEST_F(OrnamentStrings, RotationsWrapAndStayAbove0AndAtMost360) {
  // 140 frames turn each ornament by 420 degrees, more than a full turn, so each one passes the
  // wrap at least once, in its own direction.
  for (int frame = 0; frame < 140; ++frame) {
    for (int n = 1; n <= 3; ++n) {
      const float r = rotation(n);
      EXPECT_GT(r, 0) << "ornament " << n;
      EXPECT_LE(r, 360) << "ornament " << n;
    }
    game.run("frames 1");
  }
  // From 360 the next step gives 3 and not 363: the full turn is kept as 360 and taken off one
  // step later.
  awaitRotation(1, 360);
  game.run("frames 1");
  EXPECT_NEAR(rotation(1), 3, 0.01);
}

TEST_F(OrnamentStrings, StoppedAt10DegreesTheDroppedWordTiesIt) {
  // Ornament 1 goes through multiples of 3, so 9 is the nearest angle to 10 at which it can be
  // stopped.
  stopAt(1, 9);
  game.run("wait 500");
  EXPECT_NEAR(rotation(1), 9, 0.01) << "it stays stopped";
  dump();
  dropWordOn(1);
  const json d = dump();
  EXPECT_EQ(stringAlpha(d, 1), 1);
  EXPECT_TRUE(heard(d, "click")) << "tying ornament 1 clicks";
  EXPECT_TRUE(shownWords().empty()) << "the word that tied it is gone from sight";
  EXPECT_EQ(words().size(), 2u) << "and takes no more touches";

  // It no longer reacts: a touch does not set it spinning.
  game.run("tap 240 160\nwait 300");
  EXPECT_NEAR(rotation(1), 9, 0.01);
  EXPECT_EQ(scene(), "Question28");
}

TEST_F(OrnamentStrings, AWordDroppedWhileItSpinsAt350TiesItAndItSpinsOn) {
  // The word is held over the turning ornament the whole time; holding it there ties nothing, only
  // letting go does.
  pickUpWord();
  awaitRotation(1, 351);
  dump();
  letGo(240, 160);
  const json d = dump();
  EXPECT_TRUE(heard(d, "click"));
  EXPECT_EQ(stringAlpha(d, 1), 1);
  // Letting go runs no frame of its own, so three steps lead from 351 to 360. A tied ornament that
  // had been stopped would still show 351.
  game.run("frames 3");
  EXPECT_NEAR(rotation(1), 360, 0.01) << "still spinning";
}

TEST_F(OrnamentStrings, AWordDroppedOnAnOrnamentStoppedAt30StaysThereAndCanBeDraggedAgain) {
  stopAt(1, 30);
  dropWordOn(1);
  EXPECT_EQ(stringAlpha(dump(), 1), 0);
  std::vector<json> shown = shownWords();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(num(shown[0], "x"), 240);
  EXPECT_EQ(num(shown[0], "y"), 135) << "no lower than the line at 135";
  EXPECT_EQ(num(shown[0], "alpha"), 1);

  // The drag has to start at y 135, where the word came to rest, and not at the 160 where it was
  // let go.
  game.run("drag 240 135 300 100");
  shown = shownWords();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(num(shown[0], "x"), 300);
  EXPECT_EQ(num(shown[0], "y"), 100);
  EXPECT_EQ(words().size(), 3u);
  EXPECT_EQ(lives(), 10);
}

TEST_F(OrnamentStrings, AWordLyingOnAnOrnamentTiesItOnlyWhenItIsStoppedUpright) {
  stopAt(1, 30);
  dropWordOn(1);
  ASSERT_EQ(stringAlpha(dump(), 1), 0);
  // Set spinning again, it passes the top under the word without being tied: only a stop or a drop checks.
  game.run("tap 240 160");
  awaitRotation(1, 351);
  // Six frames take it from 351 through 360 to 9, across the top, and yet nothing is tied.
  game.run("frames 6");
  EXPECT_EQ(stringAlpha(dump(), 1), 0);
  // The ornament goes round once more, from 9 to 348 in 113 frames, which is within the limit of
  // awaitRotation.
  awaitRotation(1, 348);
  game.run("tap 240 160");
  EXPECT_EQ(stringAlpha(dump(), 1), 1) << "stopped at 348 with the word on it";
}

TEST_F(OrnamentStrings, AWordThatTiedOneOrnamentStillTiesANeighbourItLiesOn) {
  // At 300 ornament 2 hangs too far over to be tied, although the word will touch it as well.
  stopAt(2, 300);  // tilted, so only ornament 1 is tied by the drop
  stopAt(1, 12);
  // Let go between the two, across the edges of both.
  game.run("drag 170 35 162 135");
  json d = dump();
  ASSERT_EQ(stringAlpha(d, 1), 1);
  ASSERT_EQ(stringAlpha(d, 2), 0);
  EXPECT_TRUE(shownWords().empty()) << "the word is out of sight";
  EXPECT_EQ(words().size(), 2u) << "and out of reach";

  // Ornament 2 set spinning and stopped upright under the unseen word: that word ties it.
  game.run("tap 95 160");
  // Turning anticlockwise, ornament 2 goes from 300 down through the wrap to 354, 102 frames in
  // all. The stop runs the check again, and the unseen word still counts as lying on it.
  stopAt(2, 354);
  d = dump();
  EXPECT_EQ(stringAlpha(d, 2), 1);
  EXPECT_EQ(words().size(), 2u) << "the two words on the title are still there for ornament 3";
}

// One angle for ornament 1, whether it is stopped there or still turning when the word is let go,
// and whether the string is then tied.
struct UprightCase {
  const char* name;
  bool stopped;
  float angle;  // ornament 1 turns through the multiples of 3
  bool ties;
};

class OrnamentUpright : public OrnamentStrings, public testing::WithParamInterface<UprightCase> {};

TEST_P(OrnamentUpright, AWordLetGoOnOrnament1TiesItOnlyWhenItHangsUpright) {
  const UprightCase& c = GetParam();
  // A stopped ornament is tapped first and the word brought afterwards. For a turning one the word
  // is already held over it, so that it can be let go in the very frame the angle comes up.
  if (c.stopped) {
    stopAt(1, c.angle);
    dropWordOn(1);
  } else {
    pickUpWord();
    awaitRotation(1, c.angle);
    letGo(240, 160);
  }
  EXPECT_EQ(stringAlpha(dump(), 1), c.ties ? 1 : 0);
  // Each drop leaves exactly one trace: either the string appears and the word vanishes, or the
  // word stays visible where it was let go.
  EXPECT_EQ(shownWords().size(), c.ties ? 0u : 1u);
}

// The cases stand on both sides of each limit: stopped at 18 or 342 it ties, at 21 or 339 it does
// not. While spinning, 342 ties as well but 9 does not, although a stopped ornament is tied at 9.
INSTANTIATE_TEST_SUITE_P(
    Angles, OrnamentUpright,
    testing::Values(UprightCase{"Stopped18", true, 18, true}, UprightCase{"Stopped21", true, 21, false},
                    UprightCase{"Stopped339", true, 339, false}, UprightCase{"Stopped342", true, 342, true},
                    UprightCase{"Stopped360", true, 360, true}, UprightCase{"Spinning9", false, 9, false},
                    UprightCase{"Spinning339", false, 339, false}, UprightCase{"Spinning342", false, 342, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrnamentStrings, TheWordCannotBeDraggedBelowTheLine) {
  game.run("drag 170 35 100 300");
  const std::vector<json> shown = shownWords();
  ASSERT_EQ(shown.size(), 1u);
  // Only y is held at the line; x follows the finger freely to 100.
  EXPECT_EQ(num(shown[0], "x"), 100);
  EXPECT_EQ(num(shown[0], "y"), 135);
}

TEST_F(OrnamentStrings, TheTitleGivesThreeWordsAndNoMore) {
  const float spots[] = {60, 240, 420};
  // Each drag starts from the same point on the title, so every word taken away must leave the
  // next one of the stack ready for touch.
  for (float x : spots) game.run("drag 170 35 " + at(x, 100));
  EXPECT_EQ(shownWords().size(), 3u);
  // The fourth drag ends at an x that none of the three spots uses, so a word found at 300 could
  // only be a new one.
  game.run("drag 170 35 300 120");
  for (const json& w : shownWords()) EXPECT_NE(num(w, "x"), 300) << "no fourth word";
  EXPECT_EQ(shownWords().size(), 3u);
}

TEST_F(OrnamentStrings, AllThreeTiedStopEverythingAndMoveOn400msLater) {
  stopAt(1, 12);
  dropWordOn(1);
  stopAt(2, 354);
  // Drops the click that came with ornament 1, so that the silence of the second tie can be
  // checked.
  dump();
  dropWordOn(2);
  json d = dump();
  EXPECT_EQ(stringAlpha(d, 2), 1);
  EXPECT_FALSE(heard(d, "click")) << "only the tie of ornament 1 clicks";
  pickUpWord();
  carryTo(385, 160);
  // Ornament 3 is tied while turning. It comes to 347 from 68 by way of 2 and 359, since its
  // angles are not multiples of 3.
  awaitRotation(3, 347);
  letGo(385, 160);
  d = dump();
  EXPECT_EQ(stringAlpha(d, 3), 1);
  EXPECT_FALSE(heard(d, "click"));
  const float stoppedAt = rotation(3);
  // 380 ms and then 40 more stand on either side of the 400 ms delay. An ornament still turning
  // would have moved by dozens of degrees in this time.
  game.run("wait 380");
  EXPECT_EQ(scene(), "Question28");
  EXPECT_EQ(rotation(3), stoppedAt) << "the spin stopped for all";
  game.run("wait 40");
  d = dump();
  EXPECT_EQ(d["scene"], "Question29");
  EXPECT_EQ(d["lives"], 10);
}

TEST_F(OrnamentStrings, AStoppedOrnamentStartsAgainAndNothingCostsALife) {
  stopAt(2, 300);
  game.run("wait 200");
  EXPECT_NEAR(rotation(2), 300, 0.01);
  game.run("tap 95 160\nframes 2");  // the tap's own step, then two more
  // Three steps of 3 degrees from 300 give 291; turning the other way would have given 309.
  EXPECT_NEAR(rotation(2), 291, 0.01) << "spinning anticlockwise again";
  game.run("tap 20 300\ntap 240 35\ntap 460 300\ntap 240 260\ndrag 170 35 460 20");
  const json d = dump();
  EXPECT_EQ(d["lives"], 10);
  EXPECT_FALSE(heard(d, "incorrect"));
}

// ---------------- Question 29: the fourth star ----------------

class FourthStar : public QuestionsTwentySixToThirty {
 protected:
  void SetUp() override { startRunAt("Question29"); }
};

TEST_F(FourthStar, TheFourthStarLeadsOnThroughAWhiteFlash) {
  const json card = find("ChristmasCardClosed.png");
  EXPECT_EQ(num(card, "x"), 240);
  EXPECT_EQ(num(card, "y"), 160);
  game.run("tap 240 118");
  json d = dump();
  EXPECT_TRUE(heard(d, "click"));
  EXPECT_EQ(d["scene"], "Question30");
  EXPECT_EQ(d["lives"], 10);
  // The flash begins nearly opaque together with the new scene, is about half gone after 500 ms
  // and has vanished by 1100 ms.
  EXPECT_GT(whiteOutAlpha(d), 0.9f) << "the next scene shows through a white flash";
  game.run("wait 500");
  d = dump();
  EXPECT_GT(whiteOutAlpha(d), 0.3f);
  EXPECT_LT(whiteOutAlpha(d), 0.7f) << "fading over the next scene";
  game.run("wait 600");
  EXPECT_EQ(whiteOutAlpha(dump()), 0);
}

TEST_F(FourthStar, TheStarTakesTouchesOverItsWholeSpot) {
  // This point is 19 to the left of the star's centre at (240, 118) and 19 below it. The miss
  // JustBelowTheStar, 22 below the centre, is already outside.
  game.run("tap 221 137");
  EXPECT_EQ(scene(), "Question30");
}

// A named point that must cost a life. The tests for questions 29 and 30 share this type, each
// with its own list of points.
struct CardMiss {
  const char* what;
  float x, y;
};

class FourthStarMiss : public FourthStar, public testing::WithParamInterface<CardMiss> {};

TEST_P(FourthStarMiss, ATouchOnTheCardElsewhereCostsALife) {
  game.run("tap " + at(GetParam().x, GetParam().y));
  const json d = dump();
  EXPECT_EQ(d["lives"], 9);
  EXPECT_TRUE(heard(d, "incorrect"));
  EXPECT_EQ(d["scene"], "Question29");
}

// The card's stars from the left at x = 108, 152, 196, (240), 284, 328, 372, all at y = 118.
INSTANTIATE_TEST_SUITE_P(Places, FourthStarMiss,
                         testing::Values(CardMiss{"FirstStar", 108, 118}, CardMiss{"ThirdStar", 196, 118},
                                         CardMiss{"FifthStar", 284, 118}, CardMiss{"LastStar", 372, 118},
                                         CardMiss{"JustBelowTheStar", 240, 140}, CardMiss{"Tree", 190, 190},
                                         CardMiss{"Greeting", 332, 175}, CardMiss{"Corner", 55, 245}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(FourthStar, TouchesOffTheCardCostNothing) {
  // All these points lie outside the card, beside, above or below it. Question 29 charges a life
  // only for touches on the card itself.
  game.run("tap 20 300\ntap 240 35\ntap 460 20\ntap 240 280\ntap 20 160");
  const json d = dump();
  EXPECT_EQ(d["lives"], 10);
  EXPECT_FALSE(heard(d, "incorrect"));
  EXPECT_EQ(d["scene"], "Question29");
}

// ---------------- Question 30: what changed on the card ----------------

class ChangedCard : public QuestionsTwentySixToThirty {
 protected:
  void SetUp() override { startRunAt("Question30"); }
};

TEST_F(ChangedCard, WhereTheOrnamentWasLeadsOn) {
  const json card = find("ChristmasCardChanged.png");
  EXPECT_EQ(num(card, "x"), 240);
  EXPECT_EQ(num(card, "y"), 160);
  game.run("tap 232 230");
  const json d = dump();
  EXPECT_TRUE(heard(d, "click"));
  EXPECT_EQ(d["scene"], "Question31");
  EXPECT_EQ(d["lives"], 10);
}

TEST_F(ChangedCard, TheSpotCoversTheWholeOrnament) {
  // 14 to the right of (232, 230) and 14 above it, so the spot is checked well away from its
  // middle.
  game.run("tap 246 216");
  EXPECT_EQ(scene(), "Question31");
}

TEST_F(ChangedCard, InAMirroredRunTheSpotIsWhereTheMirroredCardLacksTheOrnament) {
  // Both settings have to be in place before enter() builds the scene again; the one built in
  // SetUp is not mirrored.
  playerMode = "mirror";
  wantsMirrorMode = true;
  enter("Question30");
  // Mirrored about the centre at 240, the gap at 232 moves to 248. The old point is 16 away from
  // it and misses, but the scene stays and the second tap can still solve it.
  game.run("tap 232 230");
  EXPECT_EQ(lives(), 9) << "on screen the gap is on the other side of the centre now";
  game.run("tap 248 230");
  EXPECT_EQ(scene(), "Question31");
}

class ChangedCardMiss : public ChangedCard, public testing::WithParamInterface<CardMiss> {};

TEST_P(ChangedCardMiss, ATouchAnywhereElseCostsALife) {
  game.run("tap " + at(GetParam().x, GetParam().y));
  const json d = dump();
  EXPECT_EQ(d["lives"], 9);
  EXPECT_TRUE(heard(d, "incorrect"));
  EXPECT_EQ(d["scene"], "Question30");
}

// Background and Title lie off the card and still cost a life. In question 29 the same two points,
// (20, 300) and (240, 35), are free.
INSTANTIATE_TEST_SUITE_P(Places, ChangedCardMiss,
                         testing::Values(CardMiss{"FourthStar", 240, 118}, CardMiss{"OtherOrnament", 148, 230},
                                         CardMiss{"BesideTheSpot", 232, 250}, CardMiss{"Greeting", 332, 175},
                                         CardMiss{"Background", 20, 300}, CardMiss{"Title", 240, 35}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
