// Questions 16 to 20 played through the command protocol, as a player would: taps and drags where the objects are
// on screen, read back from the dump.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/run.h"
#include "core/startup.h"
#include "eng.h"
#include "question_fixture.h"
#include "support/harness.h"

namespace {

using namespace qtest;

// Shared base for the five question fixtures below: it hands 16 to QuestionRun, and each fixture
// then enters its own question. The tests follow one pattern: find an object in a dump, tap or
// drag at its screen position, then check a new dump for scene, lives and sounds. A dump also
// empties the list of heard sounds, so where a test looks for a click or an "incorrect", the place
// of the previous dump matters.
class QuestionsSixteenToTwenty : public QuestionRun {
 protected:
  QuestionsSixteenToTwenty() : QuestionRun(16) {}
};

// ---------------- Question 16: the mug hides the Heat button ----------------

class HotChocolate : public QuestionsSixteenToTwenty {
 protected:
  void SetUp() override { startRunAt("Question16"); }
  // Starts the drag at the mug's current position, read afresh on each call, so moves can follow
  // one another. The mug may stop short of the target, because its centre is held inside the
  // visible area.
  void moveMugTo(float x, float y) { game.run("drag " + at(find("Mug.png")) + " " + at(x, y)); }
};

// Compares bounding boxes, since the dump gives centres and sizes. The button spans 164 to 276
// (220 minus and plus 56) and the mug 142 to 338 (240 minus and plus 98), so no edge of the button
// sticks out.
TEST_F(HotChocolate, TheMugCoversTheButtonAndItsLabel) {
  const json d = dump();
  const json mug = objectShowing(d, "Mug.png"), button = objectShowing(d, "ButtonRed.png");
  const json label = objectShowing(d, "Heat");
  EXPECT_EQ(mug["x"], 240);
  EXPECT_EQ(mug["y"], 175);
  EXPECT_EQ(button["x"], 220) << "20 units left of the mug's centre";
  EXPECT_NEAR(button["w"].get<float>(), 112, 0.5) << "70 % of its width";
  for (const json& o : {button, label}) {
    EXPECT_LE(mug["x"].get<float>() - mug["w"].get<float>() / 2, o["x"].get<float>() - o["w"].get<float>() / 2);
    EXPECT_GE(mug["x"].get<float>() + mug["w"].get<float>() / 2, o["x"].get<float>() + o["w"].get<float>() / 2);
    EXPECT_LE(mug["y"].get<float>() - mug["h"].get<float>() / 2, o["y"].get<float>() - o["h"].get<float>() / 2);
    EXPECT_GE(mug["y"].get<float>() + mug["h"].get<float>() / 2, o["y"].get<float>() + o["h"].get<float>() / 2);
  }
  EXPECT_EQ(alphaOf(d, "MugHeat.png"), 0) << "no steam from a cold drink";

  tapOn("Heat");  // lands on the mug
  // Longer than the 1500 ms between a Heat click and the next scene, so a touch that had slipped
  // through to the button would show up as a scene change too.
  game.run("wait 2000");
  const json after = dump();
  EXPECT_FALSE(heard(after, "click"));
  EXPECT_EQ(after["scene"], "Question16");
  EXPECT_EQ(after["lives"], 10) << "a touch on the mug costs nothing";
}

TEST_F(HotChocolate, HeatUnderTheMovedMugSteamsAndMovesOn1500msLater) {
  moveMugTo(380, 250);
  // The steam is measured against where the mug really came to rest, not against the drag's
  // target.
  const json mug = find("Mug.png");
  tapOn("Heat");  // the label passes the touch to the button
  json d = dump();
  EXPECT_TRUE(heard(d, "click"));
  EXPECT_EQ(alphaOf(d, "ButtonRed.png"), 0);
  EXPECT_EQ(alphaOf(d, "Heat"), 0);

  // Stops 100 ms short of the scene change, the last comfortable moment to look at the steam
  // before the question is left.
  game.run("wait 1400");
  d = dump();
  EXPECT_EQ(d["scene"], "Question16");
  const json steam = objectShowing(d, "MugHeat.png");
  EXPECT_GT(steam["alpha"].get<float>(), 0.9f) << "the steam has faded in";
  EXPECT_NEAR(steam["x"].get<float>(), mug["x"].get<float>() - 30, 0.5) << "over the mug where it now stands";
  // The steam starts 120 above the mug's centre and rises 100 over 1500 ms. After 1400 ms it has
  // risen 93.3, so it is expected about 213.3 above the mug.
  EXPECT_NEAR(steam["y"].get<float>(), mug["y"].get<float>() - 120 - 100 * 1400.0f / 1500, 3) << "rising";

  // Brings the total to exactly 1500 ms, which pins the delay from both sides: still Question16 at
  // 1400, Question17 at 1500.
  game.run("wait 100");
  d = dump();
  EXPECT_EQ(d["scene"], "Question17");
  EXPECT_EQ(d["lives"], 10);
}

TEST_F(HotChocolate, TheUncoveredEndOfTheButtonIsEnough) {
  moveMugTo(320, 175);  // the mug's left edge at 222: the button's left part, from 164, shows
  // 185 lies between the button's left edge at 164 and the mug's at 222, so the finger meets the
  // button and not the mug.
  game.run("tap 185 175");
  EXPECT_TRUE(heard(dump(), "click"));
  game.run("wait 1550");
  EXPECT_EQ(scene(), "Question17");
}

TEST_F(HotChocolate, MissesCostALifeEachDragsNothing) {
  // Three touches on bare background, one life each: 10 down to 7. Everything after this handles
  // the mug and must leave the 7 alone.
  game.run("tap 40 290\ntap 240 35\ntap 460 80");
  EXPECT_EQ(lives(), 7);
  moveMugTo(60, 80);
  moveMugTo(400, 260);
  game.run("drag " + at(find("Mug.png")) + " 470 310 30");
  game.run("tap " + at(find("Mug.png")));
  const json d = dump();
  EXPECT_EQ(d["lives"], 7) << "dragging or tapping the mug never costs a life";
  EXPECT_FALSE(heard(d, "incorrect"));
}

TEST_F(HotChocolate, TheMugStaysInsideTheVisibleArea) {
  // The target is far beyond the left and bottom edges, so both axes are limited in a single drag.
  game.run("drag 240 175 -200 500 20");
  const json mug = find("Mug.png");
  // The limit applies to the mug's edges, not its centre: the centre stops half a width (98) from
  // the left border and, below, half a height (80) from the bottom one.
  EXPECT_NEAR(mug["x"].get<float>(), minVisibleX + 98, 0.5);
  EXPECT_NEAR(mug["y"].get<float>(), maxVisibleY - 80, 0.5);
}

TEST_F(HotChocolate, AfterHeatTouchesCostNothingAndTheMugStaysPut) {
  moveMugTo(380, 250);
  tapOn("Heat");
  // Looking the mug up takes a dump, which discards the click of the Heat touch. The zero clicks
  // expected below therefore concern later touches only.
  const json mug = find("Mug.png");
  // Three touches during the 1500 ms wait: bare background, the place where the button was
  // (uncovered, as the mug now stands near 380), and a drag of the mug.
  game.run("tap 40 290\ntap 220 175\ndrag " + at(mug) + " 100 100");
  const json d = dump();
  EXPECT_EQ(d["lives"], 10);
  EXPECT_EQ(timesHeard(d, "click"), 0) << "the button went with its first touch";
  EXPECT_EQ(objectShowing(d, "Mug.png")["x"], mug["x"]) << "the mug is no longer draggable";
  // The scene still moves on, so the touches in between did not cancel the pending change.
  game.run("wait 1500");
  EXPECT_EQ(scene(), "Question17");
}

// ---------------- Question 17: the poinsettia's 25 points ----------------

class PoinsettiaPoints : public QuestionsSixteenToTwenty {
 protected:
  void SetUp() override { startRunAt("Question17"); }

  // The up button is the counter button standing higher on screen.
  json counterButton(bool up) {
    std::vector<json> buttons;
    const json d = dump();
    for (const auto& o : d["objects"])
      if (o["image"] == "CounterButton.png") buttons.push_back(o);
    // EXPECT only records a failure and ASSERT cannot be used in a function that returns a value,
    // so the explicit return below is what keeps a short list from being indexed.
    EXPECT_EQ(buttons.size(), 2u);
    if (buttons.size() != 2) return nullptr;
    const bool firstHigher = buttons[0]["y"].get<float>() < buttons[1]["y"].get<float>();
    // Index 0 is right when the first button is the higher one and up is wanted, or when it is the
    // lower one and down is wanted. With the first higher and down asked for, true == false gives
    // index 1.
    return buttons[firstHigher == up ? 0 : 1];
  }
  void press(bool up, int times) {
    // The position is looked up once, before the taps. That dump also clears earlier sounds, so a
    // dump taken straight after press() hears only these taps. With times at 0 nothing is tapped.
    const std::string where = at(counterButton(up));
    for (int i = 0; i < times; ++i) game.run("tap " + where);
  }
  // The count shown: the only text made of digits.
  std::string count() {
    const json d = dump();
    // The test for an empty text is needed because find_first_not_of finds nothing in an empty
    // string either, which would make it pass as a number. The x of 340 ties the match to the
    // counter's column.
    for (const auto& o : d["objects"])
      if (o["kind"] == "text" && o["text"].is_string() && !o["text"].get<std::string>().empty() &&
          o["text"].get<std::string>().find_first_not_of("0123456789") == std::string::npos && o["x"] == 340)
        return o["text"];
    return "";
  }
  float angle() { return find("Poinsettia.png")["rotation"]; }
  void submit() { tapOn("Submit"); }
};

// The flower on the left; on the right, top to bottom, the up arrow, the count, the down arrow and Submit, laid
// from back to front in that order.
TEST_F(PoinsettiaPoints, TheFlowerOnTheLeftTheCounterOnTheRightLaidTopToBottom) {
  const json d = dump();
  const json flower = objectShowing(d, "Poinsettia.png");
  EXPECT_EQ(flower["x"], 140);
  EXPECT_EQ(flower["y"], 175);
  // What to look for: "up" or "down" for an arrow, otherwise an image name or a text, with the
  // height at which it must stand.
  struct Part {
    const char* what;
    float y;
  };
  const std::vector<Part> parts = {{"up", 90}, {"0", 150}, {"down", 210}, {"ButtonRed.png", 270}, {"Submit", 270}};
  // Positions in the dump's object list, which runs from back to front, so rising numbers mean
  // that each part is drawn over the one before.
  std::vector<int> layers;
  for (const Part& part : parts) {
    int layer = -1;
    for (size_t i = 0; i < d["objects"].size(); ++i) {
      const json& o = d["objects"][i];
      const std::string name = part.what;
      const bool arrow = name == "up" || name == "down";
      // Both arrows use the same image and differ only by a half turn, so rotation tells them
      // apart. The absolute value accepts a half turn of either sign.
      const bool match =
          arrow ? o["image"] == "CounterButton.png" && std::abs(o["rotation"].get<float>()) == (name == "up" ? 0 : 180)
                : o["image"] == name || o["text"] == name;
      if (match) layer = static_cast<int>(i);
    }
    // Has to stop the test, because a part that was not found leaves -1, which must not be used as
    // an index below.
    ASSERT_GE(layer, 0) << part.what;
    EXPECT_EQ(d["objects"][layer]["x"], 340) << part.what;
    EXPECT_EQ(d["objects"][layer]["y"], part.y) << part.what;
    layers.push_back(layer);
  }
  EXPECT_TRUE(std::is_sorted(layers.begin(), layers.end())) << "up arrow, count, down arrow, Submit, back to front";
}

TEST_F(PoinsettiaPoints, TheArrowsCountAndTheDownArrowStopsAtZero) {
  EXPECT_EQ(count(), "0");
  press(false, 2);
  EXPECT_EQ(count(), "0");
  EXPECT_EQ(timesHeard(dump(), "click"), 0) << "drained by count()";
  press(true, 3);
  // Taken before count(), whose own dump would swallow the three clicks.
  json d = dump();
  EXPECT_EQ(timesHeard(d, "click"), 3);
  EXPECT_EQ(count(), "3");
  press(false, 1);
  EXPECT_EQ(count(), "2");
  press(true, 40);
  EXPECT_EQ(count(), "42") << "no upper limit";
  EXPECT_EQ(lives(), 10) << "counting costs nothing";
}

TEST_F(PoinsettiaPoints, ACountPopsWhenItChanges) {
  press(true, 1);
  // A single frame catches the number while the pop is still running; the wait below lets it
  // finish.
  game.run("frames 1");
  json shown = objectShowing(dump(), "1");
  ASSERT_FALSE(shown.is_null());
  // The pop begins below the rest size, so the height measured here must be smaller than the one
  // after 300 ms.
  const float popped = shown["h"];
  game.run("wait 300");
  EXPECT_GT(objectShowing(dump(), "1")["h"].get<float>(), popped) << "back to its rest size after the pop";
}

TEST_F(PoinsettiaPoints, SubmitWithAWrongCountCostsALifeAndKeepsTheCount) {
  int expected = 10;
  // The untouched counter, both neighbours of 25, and a count well past it. The counter is carried
  // from one round to the next: 24 taps up, then 2, then 26.
  for (const int target : {0, 24, 26, 52}) {
    const int now = std::stoi(count());
    // When the target equals the present count, as in the first round, this asks for zero presses,
    // so the direction does not matter.
    press(target > now, std::abs(target - now));
    ASSERT_EQ(count(), std::to_string(target));
    submit();
    const json d = dump();
    EXPECT_EQ(d["lives"], --expected) << target;
    EXPECT_TRUE(heard(d, "incorrect")) << target;
    EXPECT_EQ(d["scene"], "Question17");
    EXPECT_EQ(count(), std::to_string(target)) << "the count stays";
  }
}

// The parameter is how many frames the flower turns before the counter is used. At 0.8 degrees a
// frame a full turn takes 450 frames, so 200 gives about 160 degrees, 430 about 344, 600 about 240
// on the way back and 880 about 16. The answer must be accepted at each of them.
class PoinsettiaAtAnyAngle : public PoinsettiaPoints, public testing::WithParamInterface<int> {};

TEST_P(PoinsettiaAtAnyAngle, SubmitAt25MovesOnAtOnce) {
  game.run("frames " + std::to_string(GetParam()));
  press(true, 25);
  submit();
  const json d = dump();
  EXPECT_TRUE(heard(d, "click"));
  EXPECT_EQ(d["scene"], "Question18");
  EXPECT_EQ(d["lives"], 10);
}

// On the way round, near the full turn, on the way back and near the start again.
INSTANTIATE_TEST_SUITE_P(Frames, PoinsettiaAtAnyAngle, testing::Values(0, 200, 430, 600, 880),
                         [](const auto& info) { return "After" + std::to_string(info.param) + "Frames"; });

TEST_F(PoinsettiaPoints, TheFlowerSwingsRoundAndBackAtPointEightDegreesAFrame) {
  // The dump gives the turn within (-180, 180]: unwind it frame by frame.
  float last = angle(), unwound = last;
  ASSERT_GT(unwound, 0) << "it set off from 0 at entry, turning clockwise";
  // The lowest angle starts absurdly high, so if the flower never turned back the check for 0 at
  // the end would fail rather than pass by accident.
  float highest = unwound, lowestAfterTurn = 1000;
  bool turnedBack = false, roundAgain = false;
  // Out and back takes 450 + 450 = 900 frames; the 20 extra ones show the flower setting off
  // again.
  for (int frame = 0; frame < 920; ++frame) {
    game.run("frames 1");
    const float now = angle();
    // Takes the shortest way between two readings. Going from 179.6 to -179.6 is a plain
    // difference of -359.2, which the remainder turns into the true step of 0.8.
    const float delta = std::remainder(now - last, 360.0f);
    last = now;
    unwound += delta;
    // Holds for the frames at both turning points as well: the direction flips without a pause or
    // a shortened step.
    ASSERT_NEAR(std::abs(delta), 0.8, 0.01) << "frame " << frame;
    if (delta < 0) turnedBack = true;
    // Frozen at the first backward step, so this is the peak of the first turn and not of the
    // second.
    if (!turnedBack) highest = unwound;
    if (turnedBack && delta > 0) roundAgain = true;
    if (turnedBack && !roundAgain) lowestAfterTurn = unwound;
  }
  // The tolerance is one frame's step of 0.8 plus a little rounding, since the flower need not
  // land exactly on the end value.
  EXPECT_NEAR(highest, 360, 0.81) << "a full turn";
  EXPECT_TRUE(turnedBack);
  EXPECT_NEAR(lowestAfterTurn, 0, 0.81) << "and all the way back";
  EXPECT_TRUE(roundAgain) << "then round again";
}

TEST_F(PoinsettiaPoints, TheLastLifeStopsTheFlowerFirstAndAContinueStartsAfresh) {
  // Replaces the run begun in SetUp by one with a single life, so the first wrong Submit uses it
  // up and brings the continue offer.
  startRunAt("Question17", 1);
  game.run("ads available");
  press(true, 7);
  submit();
  ASSERT_EQ(dump()["continueOffer"], true);
  const float frozen = angle();
  game.run("wait 500");
  // Compared exactly: 500 ms of movement, even a single frame of it, would change the angle.
  EXPECT_EQ(angle(), frozen) << "the flower stopped under the continue offer";

  continueAfterVideo();
  EXPECT_EQ(count(), "0") << "a fresh counter";
  const float restart = angle();
  game.run("frames 5");
  // Five frames at 0.8 degrees make 4. The restarted flower is near the beginning of its turn, so
  // the two readings can be subtracted without unwinding.
  EXPECT_NEAR(angle() - restart, 4, 0.01) << "and a flower that turns again";
  press(true, 25);
  submit();
  EXPECT_EQ(scene(), "Question18");
}

// ---------------- Question 18: left or right mittens ----------------

// Where the mittens stand, in the scene's own layout, and which are left ones: the unflipped mitten (row 1,
// column 1), the one turned half round in row 1, column 4, and the one turned half round in row 2, column 3.
struct MittenPlace {
  float x, y;
  bool left;
};
// Two rows of five, columns 92 apart. Three places are left and seven right, numbers that SideCase
// repeats as a cross-check. The coordinates are those of an unmirrored run.
const std::vector<MittenPlace> kMittenPlaces = {
    {60, 103, true},  {152, 103, false}, {244, 103, false}, {336, 103, true},  {428, 103, false},
    {60, 207, false}, {152, 207, false}, {244, 207, true},  {336, 207, false}, {428, 207, false},
};

class Mittens : public QuestionsSixteenToTwenty {
 protected:
  // "left" or "right", as the title says; empty when it says neither.
  std::string sideAsked() {
    const json d = dump();
    if (!textContaining(d, "left mittens").is_null()) return "left";
    if (!textContaining(d, "right mittens").is_null()) return "right";
    return "";
  }
  // The side can change with each entry, so the scene is entered again until the title asks for
  // the wanted one. A scene that already asks for it is kept; the limit of 100 turns a side that
  // never comes up into a failure instead of an endless loop.
  void enterAsking(const std::string& side) {
    for (int tries = 0; tries < 100; ++tries) {
      if (sideAsked() == side) return;
      enter("Question18");
    }
    FAIL() << "the title never asked for the " << side << " mittens";
  }
  // The mitten on screen at a place of the layout (mirrored on screen in a Mirror run).
  json mittenAt(const MittenPlace& place) {
    // A Mirror run flips x only: a mitten laid out 60 from the left stands 60 from the right, at
    // the same height.
    const float x = wantsMirrorMode ? WIDTH - place.x : place.x;
    for (const json& o : objectsShowing(dump(), "Mitten.png"))
      if (std::abs(o["x"].get<float>() - x) < 1 && std::abs(o["y"].get<float>() - place.y) < 1) return o;
    ADD_FAILURE() << "no mitten at " << place.x << ", " << place.y;
    return nullptr;
  }
  void tapMitten(const MittenPlace& place) { game.run("tap " + at(mittenAt(place))); }
  // Keeps the order of the table, so index 0 is the mitten at (60, 103) for the left side and the
  // one at (152, 103) for the right.
  std::vector<MittenPlace> placesOf(bool left) {
    std::vector<MittenPlace> out;
    for (const MittenPlace& p : kMittenPlaces)
      if (p.left == left) out.push_back(p);
    return out;
  }
};

TEST_F(Mittens, TenMittensInTwoRowsTheHalfTurnedOnesShowTurned) {
  startRunAt("Question18");
  const json d = dump();
  EXPECT_EQ(objectsShowing(d, "Mitten.png").size(), 10u);
  for (const MittenPlace& p : kMittenPlaces) {
    const json m = mittenAt(p);
    // Only two of the three left mittens are turned half round; the third, at (60, 103), stands
    // upright.
    const bool halfTurned = (p.x == 336 && p.y == 103) || (p.x == 244 && p.y == 207);
    EXPECT_EQ(std::abs(m["rotation"].get<float>()), halfTurned ? 180 : 0) << p.x << ", " << p.y;
    EXPECT_EQ(m["alpha"], 1);
  }
  EXPECT_NE(sideAsked(), "") << "the title names a side";
}

struct SideCase {
  const char* side;
  size_t mittens;
  // GoogleTest finds this by argument lookup and uses it to print the side in its messages instead
  // of the struct's raw bytes.
  friend void PrintTo(const SideCase& c, std::ostream* os) { *os << c.side; }
};

class MittensOfASide : public Mittens, public testing::WithParamInterface<SideCase> {};

TEST_P(MittensOfASide, TappingEveryMittenOfTheSideMovesOnAtTheLast) {
  startRunAt("Question18");
  enterAsking(GetParam().side);
  const std::vector<MittenPlace> places = placesOf(std::string(GetParam().side) == "left");
  // Guards the table: a place marked with the wrong side would change the count.
  ASSERT_EQ(places.size(), GetParam().mittens);
  for (size_t i = 0; i < places.size(); ++i) {
    ASSERT_EQ(scene(), "Question18") << "before mitten " << i + 1;
    tapMitten(places[i]);
    const json d = dump();
    EXPECT_TRUE(heard(d, "click"));
    // Not checked for the last mitten, because its touch leaves the scene and there is nothing
    // left to look up.
    if (i + 1 < places.size()) {
      game.run("wait 300");
      EXPECT_NEAR(mittenAt(places[i])["alpha"].get<float>(), 0.2, 0.01) << "found mittens fade";
    }
  }
  const json d = dump();
  EXPECT_EQ(d["scene"], "Question19") << "at once after the last one";
  EXPECT_EQ(d["lives"], 10);
}

INSTANTIATE_TEST_SUITE_P(BothSides, MittensOfASide, testing::Values(SideCase{"left", 3}, SideCase{"right", 7}),
                         [](const auto& info) { return std::string(info.param.side); });

TEST_P(MittensOfASide, EveryTouchOnAMittenOfTheOtherSideCostsALife) {
  startRunAt("Question18");
  enterAsking(GetParam().side);
  // The comparison is turned round on purpose: when the title asks for left, this gives the right
  // mittens, and the other way about.
  const std::vector<MittenPlace> wrong = placesOf(std::string(GetParam().side) != "left");
  int expected = 10;
  // The first wrong mitten is touched twice, to show that it keeps listening and costs a life
  // again: 10, 9, 8, 7.
  for (const MittenPlace& p : {wrong[0], wrong[0], wrong[1]}) {
    tapMitten(p);
    const json d = dump();
    EXPECT_EQ(d["lives"], --expected);
    EXPECT_TRUE(heard(d, "incorrect"));
    EXPECT_FALSE(heard(d, "click"));
  }
  game.run("wait 300");
  EXPECT_EQ(mittenAt(wrong[0])["alpha"], 1) << "a wrong mitten stays as it was";
  EXPECT_EQ(scene(), "Question18");
}

TEST_P(MittensOfASide, AFoundMittenNoLongerListensAndTheBackgroundCostsNothing) {
  startRunAt("Question18");
  enterAsking(GetParam().side);
  const MittenPlace found = placesOf(std::string(GetParam().side) == "left")[0];
  tapMitten(found);
  // Throws away the click of the first, valid touch, so that the checks below hear only what comes
  // after it.
  dump();
  game.run("wait 300");
  // The found mitten is faded but still listed, so its position can be looked up and touched
  // again.
  tapMitten(found);
  game.run("tap 240 300\ntap 240 35\ntap 20 300");
  const json d = dump();
  EXPECT_FALSE(heard(d, "click"));
  EXPECT_FALSE(heard(d, "incorrect"));
  EXPECT_EQ(d["lives"], 10);
  EXPECT_EQ(d["scene"], "Question18");
}

TEST_F(Mittens, OverManyEntriesBothSidesComeUp) {
  startRunAt("Question18");
  int left = 0, right = 0;
  for (int entry = 0; entry < 30; ++entry) {
    const std::string side = sideAsked();
    ASSERT_NE(side, "");
    (side == "left" ? left : right) += 1;
    enter("Question18");
  }
  // At least four out of thirty for each side: loose enough for chance, strict enough to notice a
  // choice that is stuck or heavily lopsided.
  EXPECT_GT(left, 3);
  EXPECT_GT(right, 3);
}

TEST_F(Mittens, AMirrorRunKeepsEachMittensSide) {
  startMirrorRunAt("Question18");
  const std::string side = sideAsked();
  const std::vector<MittenPlace> places = placesOf(side == "left");
  // The table's places are mirrored in mittenAt(), so the mitten at (60, 103) is touched near the
  // right border and must still count as a left one.
  for (const MittenPlace& p : places) tapMitten(p);
  const json d = dump();
  EXPECT_EQ(d["scene"], "Question19");
  EXPECT_EQ(d["lives"], 10);
}

// ---------------- Question 19: spelling the gingerbread ----------------

class LetterCookies : public QuestionsSixteenToTwenty {
 protected:
  void SetUp() override { startRunAt("Question19"); }
  // One touch per letter. There is a single cookie for each letter, so the repeated G, E and R of
  // the word touch the same cookie again.
  void tapLetters(const std::string& letters) {
    for (const char c : letters) tapOn(std::string("Gingerbread") + c + ".png");
  }
};

TEST_F(LetterCookies, ThirteenCookiesAroundTheMiddleOfTheScreen) {
  const json d = dump();
  // Starts the box inside out, so that the first cookie sets all four edges.
  float xMin = 1e9f, xMax = -1e9f, yMin = 1e9f, yMax = -1e9f;
  int cookies = 0;
  // The eight different letters of GINGERBREAD and five that are not in it: C, P, S, T and U.
  for (const char c : std::string("ABCDEGINPRSTU")) {
    const json o = objectShowing(d, std::string("Gingerbread") + c + ".png");
    ASSERT_FALSE(o.is_null()) << c;
    ++cookies;
    xMin = std::min(xMin, o["x"].get<float>() - o["w"].get<float>() / 2);
    xMax = std::max(xMax, o["x"].get<float>() + o["w"].get<float>() / 2);
    yMin = std::min(yMin, o["y"].get<float>() - o["h"].get<float>() / 2);
    yMax = std::max(yMax, o["y"].get<float>() + o["h"].get<float>() / 2);
  }
  EXPECT_EQ(cookies, 13);
  EXPECT_NEAR((xMin + xMax) / 2, 240, 0.5);
  EXPECT_NEAR((yMin + yMax) / 2, 165, 0.5);
  // G at (400, 78) and I at (50, 212) within the group
  const json g = objectShowing(d, "GingerbreadG.png"), i = objectShowing(d, "GingerbreadI.png");
  EXPECT_NEAR(g["x"].get<float>() - i["x"].get<float>(), 350, 0.5);
  EXPECT_NEAR(i["y"].get<float>() - g["y"].get<float>(), 134, 0.5);
}

TEST_F(LetterCookies, SpellingGingerbreadMovesOnAtTheLastLetter) {
  tapLetters("GINGERBREA");
  json d = dump();
  EXPECT_EQ(d["scene"], "Question19");
  tapLetters("D");
  d = dump();
  EXPECT_TRUE(heard(d, "click"));
  EXPECT_EQ(d["scene"], "Question20");
  EXPECT_EQ(d["lives"], 10);
}

TEST_F(LetterCookies, EveryTouchClicksRightOrWrong) {
  for (const char c : std::string("GCIP")) {
    tapLetters(std::string(1, c));
    // A dump after each letter empties the sounds, so the click found belongs to this letter and
    // not to an earlier one.
    const json d = dump();
    EXPECT_TRUE(heard(d, "click")) << c;
  }
  EXPECT_EQ(lives(), 8) << "C and P were wrong";
}

struct WrongLetterCase {
  const char* before;  // spelt first
  char wrong;
};

class AWrongLetter : public LetterCookies, public testing::WithParamInterface<WrongLetterCase> {};

TEST_P(AWrongLetter, CostsALifeAndKeepsThePlace) {
  const std::string before = GetParam().before;
  const std::string word = "GINGERBREAD";
  tapLetters(before);
  // Makes sure the first part was accepted, so the life lost below can only come from the wrong
  // letter.
  ASSERT_EQ(lives(), 10);
  tapLetters(std::string(1, GetParam().wrong));
  json d = dump();
  EXPECT_EQ(d["lives"], 9);
  EXPECT_TRUE(heard(d, "incorrect"));
  // Carries on exactly where the word was left. After "GINGE" and a wrong S this taps "RBREAD";
  // had the mistake reset the word, the scene would not change.
  tapLetters(word.substr(before.size()));
  d = dump();
  EXPECT_EQ(d["scene"], "Question20") << "the rest of the word still spells it";
  EXPECT_EQ(d["lives"], 9);
}

// Letters never in the word, at the start and along the way; letters of the word out of turn, the second G, E
// and R included.
INSTANTIATE_TEST_SUITE_P(
    Letters, AWrongLetter,
    testing::Values(WrongLetterCase{"", 'C'}, WrongLetterCase{"GI", 'P'}, WrongLetterCase{"GINGE", 'S'},
                    WrongLetterCase{"GINGERB", 'T'}, WrongLetterCase{"GINGERBREA", 'U'}, WrongLetterCase{"", 'I'},
                    WrongLetterCase{"G", 'G'}, WrongLetterCase{"GIN", 'E'}, WrongLetterCase{"GINGE", 'B'},
                    WrongLetterCase{"GINGERBR", 'R'}, WrongLetterCase{"GINGERBRE", 'D'}),
    [](const auto& info) {
      // GoogleTest needs a distinct name for each case, without spaces or punctuation. "GI"
      // followed by P becomes AfterGIThenP.
      return std::string("After") + (*info.param.before ? info.param.before : "Nothing") + "Then" + info.param.wrong;
    });

TEST_F(LetterCookies, TheDecoysCostALifeEveryTime) {
  tapLetters("CPSTU");
  EXPECT_EQ(lives(), 5);
  tapLetters("GI");
  // U is left out this time: four wrong letters take the lives from 5 to 1, and a fifth would end
  // the run before the word could be finished.
  tapLetters("CPST");
  EXPECT_EQ(lives(), 1) << "before the word, and halfway through it";
  tapLetters("NGERBREAD");
  EXPECT_EQ(scene(), "Question20");
}

TEST_F(LetterCookies, AContinueStartsTheWordAgain) {
  startRunAt("Question19", 1);
  game.run("ads available");
  tapLetters("GIN");
  // Wrong, because G comes after GIN. It costs the only life.
  tapLetters("A");
  continueAfterVideo();
  tapLetters("GE");  // right after G, I, N, G; wrong for a word started afresh
  EXPECT_EQ(lives(), 9);
  // The G tapped after the continue still counts, so the word goes on from its second letter.
  tapLetters("INGERBREAD");
  EXPECT_EQ(scene(), "Question20");
}

// ---------------- Question 20: baking at 425 ----------------

class Baking : public QuestionsSixteenToTwenty {
 protected:
  void SetUp() override { startRunAt("Question20"); }

  // The title's first word, where the player touches it.
  void touchTitleWord() {
    const json title = textContaining(dump(), "Bake the cookie");
    ASSERT_FALSE(title.is_null());
    // 140 left of the middle is where the first word of the centred title lies. The height comes
    // from the title itself.
    game.run("tap " + at(WIDTH / 2 - 140, title["y"].get<float>()));
  }
  // Reads the display, which can lag behind the oven: while the title word is still flying it says
  // BROIL although the oven has already switched.
  std::string ovenMode() {
    const json d = dump();
    for (const char* mode : {"BROIL", "BAKE"})
      if (!objectShowing(d, mode).is_null()) return mode;
    return "";
  }
  // The temperature: the digits standing between the arrows.
  std::string temperature() {
    const json d = dump();
    for (const auto& o : d["objects"])
      if (o["kind"] == "text" && o["y"] == 140) return o["text"];
    return "";
  }
  void press(bool up, int times) {
    std::vector<json> buttons = objectsShowing(dump(), "CounterButton.png");
    ASSERT_EQ(buttons.size(), 2u);
    const bool firstHigher = buttons[0]["y"].get<float>() < buttons[1]["y"].get<float>();
    // The same choice as in the poinsettia's counter: index 0 if the first button is the one
    // wanted, otherwise index 1.
    const std::string where = at(buttons[firstHigher == up ? 0 : 1]);
    for (int i = 0; i < times; ++i) game.run("tap " + where);
  }
  // One tap changes the temperature by 25, so going from 50 to 425 takes 375 / 25 = 15 taps. The
  // target must be a multiple of 25; for any other the division rounds down and the check at the
  // end fails.
  void setTemperature(int degrees) {
    const int now = std::stoi(temperature());
    press(degrees > now, std::abs(degrees - now) / 25);
    ASSERT_EQ(temperature(), std::to_string(degrees));
  }
  void pressBake() { tapOn("ButtonRed.png"); }
};

TEST_F(Baking, TheHiddenWordLiesOnTheTitlesFirstWordAndTheOvenStandsOnBroil) {
  const json d = dump();
  // More than one object can show "Bake", so the height picks out the one lying on the title.
  json word = nullptr;
  for (const json& o : objectsShowing(d, "Bake"))
    if (o["y"].get<float>() < 60) word = o;
  ASSERT_FALSE(word.is_null()) << "an unseen word that still takes touches is listed";
  EXPECT_EQ(word["alpha"], 0);
  EXPECT_EQ(word["touchable"], true);
  EXPECT_EQ(word["x"], 100);
  EXPECT_EQ(word["y"], 35);
  EXPECT_EQ(ovenMode(), "BROIL");
  EXPECT_EQ(temperature(), "50");
  EXPECT_FALSE(objectShowing(d, " Oven Mode").is_null());
  EXPECT_FALSE(objectShowing(d, "GingerbreadMan.png").is_null());
}

TEST_F(Baking, TheTitleWordThenFifteenTapsUpThenBakeMovesOnAtOnce) {
  touchTitleWord();
  json d = dump();
  EXPECT_TRUE(heard(d, "click"));
  game.run("wait 250");
  EXPECT_EQ(ovenMode(), "BAKE");
  // 14 taps of 25 on top of the initial 50 give 400, one step short of the goal.
  press(true, 14);
  EXPECT_EQ(temperature(), "400");
  press(true, 1);
  EXPECT_EQ(temperature(), "425");
  pressBake();
  d = dump();
  EXPECT_TRUE(heard(d, "click"));
  EXPECT_EQ(d["scene"], "Question21");
  EXPECT_EQ(d["lives"], 10);
}

TEST_F(Baking, TheWordSwitchesTheOvenAtTheTouchItsFlightOnlyShowsIt) {
  // Set before the word is touched, so that only three frames pass between the touch and the look
  // at the display.
  setTemperature(425);
  touchTitleWord();
  game.run("frames 3");
  EXPECT_EQ(ovenMode(), "BROIL") << "the word is still on its way";
  pressBake();
  EXPECT_EQ(scene(), "Question21");
  EXPECT_EQ(lives(), 10);
}

TEST_F(Baking, TheWordFliesToTheDisplayFadingThenTheDisplayReadsBake) {
  touchTitleWord();
  // Far enough for the word to have left the title and not yet reached the display, so that
  // position and alpha are both between their end values.
  game.run("frames 6");
  const json d = dump();
  json word = nullptr;
  for (const json& o : objectsShowing(d, "Bake"))
    if (o["x"].get<float>() < 200) word = o;
  ASSERT_FALSE(word.is_null());
  EXPECT_GT(word["y"].get<float>(), 35) << "on its way down";
  EXPECT_LT(word["y"].get<float>(), 150);
  EXPECT_GT(word["alpha"].get<float>(), 0);
  EXPECT_LT(word["alpha"].get<float>(), 1) << "fading";
  game.run("wait 200");
  EXPECT_EQ(ovenMode(), "BAKE");
}

// The mode and temperature to bake with. Each case has at least one of them wrong, and both are
// wrong in the broil case at 50.
struct BakeCase {
  const char* name;
  bool switchFirst;
  int degrees;
};

class ABakeThatCostsALife : public Baking, public testing::WithParamInterface<BakeCase> {};

TEST_P(ABakeThatCostsALife, LeavesTheOvenAsItWas) {
  if (GetParam().switchFirst) {
    touchTitleWord();
    // Lets the flight finish, so the mode noted below is the settled BAKE and cannot change by
    // itself before it is compared.
    game.run("wait 250");
  }
  setTemperature(GetParam().degrees);
  // Read before the bake for the comparison at the end. Its dump also removes the clicks of the
  // word and the arrows, without which the check for no click would fail.
  const std::string mode = ovenMode();
  pressBake();
  json d = dump();
  EXPECT_EQ(d["lives"], 9);
  EXPECT_TRUE(heard(d, "incorrect"));
  EXPECT_FALSE(heard(d, "click"));
  EXPECT_EQ(d["scene"], "Question20");
  EXPECT_EQ(temperature(), std::to_string(GetParam().degrees));
  EXPECT_EQ(ovenMode(), mode);
}

INSTANTIATE_TEST_SUITE_P(Cases, ABakeThatCostsALife,
                         testing::Values(BakeCase{"BroilAt425", false, 425}, BakeCase{"BroilAt50", false, 50},
                                         BakeCase{"BakeAt400", true, 400}, BakeCase{"BakeAt450", true, 450},
                                         BakeCase{"BakeAt50", true, 50}, BakeCase{"BakeAt0", true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Baking, AtTheWrongTemperatureAfterALostLifeTheRightOneStillBakes) {
  setTemperature(425);
  // The temperature is already right and only the mode is wrong. The second press, after touching
  // the word, shows that 425 survived the mistake and need not be set again.
  pressBake();
  EXPECT_EQ(lives(), 9) << "still on broil";
  touchTitleWord();
  pressBake();
  EXPECT_EQ(scene(), "Question21");
}

TEST_F(Baking, TheDownArrowStopsAtZero) {
  press(false, 1);
  EXPECT_EQ(temperature(), "25");
  // The first of these reaches 0 and the other two are ignored. They are not stored up either: 17
  // taps up give exactly 17 x 25 = 425.
  press(false, 3);
  EXPECT_EQ(temperature(), "0");
  press(true, 17);
  EXPECT_EQ(temperature(), "425");
  EXPECT_EQ(lives(), 10);
}

TEST_F(Baking, TouchingTheWordAgainDoesNothingEvenDuringItsFlight) {
  touchTitleWord();
  // Drops the click of the first touch, the only one that should be heard in this test.
  dump();
  game.run("frames 4");
  // Touches the word's old place while it is in flight; the loop below then touches the flying
  // word itself.
  touchTitleWord();
  // where the word is now, on its way down
  for (const json& o : objectsShowing(dump(), "Bake"))
    if (o["x"].get<float>() < 200) game.run("tap " + at(o));
  game.run("wait 300");
  touchTitleWord();
  // The display is touched as well: showing the mode does not make it a switch.
  tapOn("BAKE");
  const json d = dump();
  EXPECT_FALSE(heard(d, "click"));
  EXPECT_FALSE(heard(d, "incorrect"));
  EXPECT_EQ(ovenMode(), "BAKE");
  EXPECT_EQ(d["lives"], 10);
}

TEST_F(Baking, InAMirrorRunTheTitlesFirstWordStandsOnTheRightAndStillSwitchesTheOven) {
  startMirrorRunAt("Question20");
  const json title = textContaining(dump(), "Bake the cookie");
  // The place that would switch the oven in a normal run. In the mirrored one the first word lies
  // the same 140 units to the other side of the middle.
  game.run("tap " + at(WIDTH / 2 - 140, title["y"].get<float>()));
  EXPECT_FALSE(heard(dump(), "click")) << "the left of the mirrored title is its last word";
  game.run("tap " + at(WIDTH / 2 + 140, title["y"].get<float>()));
  game.run("wait 250");
  EXPECT_EQ(ovenMode(), "BAKE");
  setTemperature(425);
  pressBake();
  EXPECT_EQ(scene(), "Question21");
}

}  // namespace
