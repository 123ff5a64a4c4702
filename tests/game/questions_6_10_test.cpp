// Questions 6 to 10 played through the command protocol, as a player would: drags, rubs, taps and turns of the
// device where the objects are on screen, read back from the dump.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/run.h"
#include "core/startup.h"
#include "eng.h"
#include "question_fixture.h"
#include "scene_layout.h"
#include "support/harness.h"

namespace {

using namespace qtest;

// Plays five question scenes by sending text commands to the running game and checks the outcome
// in the JSON objects it dumps. A test starts a run at its scene, reads object positions from a
// dump, aims drags, taps or tilts at them, lets game time pass with "wait", and dumps again to
// compare lives, sounds, positions and the current scene. A dump is a snapshot, so an object taken
// from it keeps its old values while the game goes on. Sounds found in one dump are not expected
// again in a later one. Tables of cases drive the parameterized fixtures, and their name fields
// become the test names.
class NextQuestions : public QuestionRun {
 protected:
  // The default seed lets plain TEST_F fixtures be built without arguments, while SeededStars
  // passes its own seed through to QuestionRun.
  explicit NextQuestions(uint32_t seed = 11) : QuestionRun(seed) {}
};

// ---------------- What each scene shows at entry ----------------

struct Layout {
  // Used to start the run and again as the suffix of the test name, so it may hold only letters,
  // digits and underscores.
  const char* scene;
  std::vector<Shown> shown;  // above the background and with the HUD above them all
};
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of its
// type. Without it a failing case would be printed as raw bytes.
void PrintTo(const Layout& c, std::ostream* os) { *os << c.scene; }

// The ten stars of Question 9 from the top of the tree down, each dark star and the lit one above it.
std::vector<Shown> starsOfTheTree() {
  // The order is the star numbering used in the Question 9 tests: entry 0 is star 1 at the top,
  // entry 9 is star 10 at the bottom right. The same places are written out again in
  // Question9TheTenStarsStandAsATree, so a change here needs one there.
  const float places[10][2] = {{240, 90},  {200, 140}, {280, 140}, {240, 190}, {170, 190},
                               {310, 190}, {130, 240}, {210, 240}, {270, 240}, {350, 240}};
  // The list runs from bottom to top, so the title comes first because the stars lie above it. The
  // red button has no entry: its place differs between entries, and the Question 9 tests look for
  // it.
  std::vector<Shown> stars = {{kTitle, 240, 35, -1, -1}};
  for (const auto& p : places) {
    // The dark star goes in before its lit one, pair by pair. Swapping these two lines would claim
    // that the lit star lies underneath.
    stars.push_back({"ChristmasStarOff.png", p[0], p[1], 63, 63});
    stars.push_back({"ChristmasStarOn.png", p[0], p[1], 96, 96});
  }
  return stars;
}

class NextScenesAtEntry : public NextQuestions, public testing::WithParamInterface<Layout> {};

TEST_P(NextScenesAtEntry, ObjectsStandInOrderWhereTheRiddleNeedsThem) {
  startRunAt(GetParam().scene);
  // All five titles share one box.
  const std::string title = expectTitle({.width = 360, .size = 22, .y = 35});
  // The background is common to all five scenes, so it is put in front here and the rows leave it
  // out. At 700 x 380 around (240, 160) it covers x from -110 to 590 and y from -30 to 350, which
  // is 30 units beyond the content area above and below.
  std::vector<Shown> shown = {{"Background.png", 240, 160, 700, 380}};
  shown.insert(shown.end(), GetParam().shown.begin(), GetParam().shown.end());
  expectBottomToTop(dump(), title, shown);
}

// The order inside a row matters as much as the positions, since the objects are listed from
// bottom to top. Worked values: the stocking measures 106.4 x 176, the South Pole sign is centred
// at y = 350 - 104.5 = 245.5, and the North Pole sign waits at y = -30 + 104.5 - 1000 = -925.5.
INSTANTIATE_TEST_SUITE_P(
    Questions6To10, NextScenesAtEntry,
    testing::Values(
        // The title lies above the sleigh, the miss catcher below it.
        Layout{"Question6",
               {{kRect, 240, 160, 480, 320}, {"Sleigh.png", 380, 160, 175, 118}, {kTitle, 240, 35, -1, -1}}},
        // The stocking at 80 %; the coal 160 units to either side; the word over them all.
        Layout{"Question7",
               {{kTitle, 240, 35, -1, -1},
                {"Stocking.png", 240, 160, 133 * 0.8f, 220 * 0.8f},
                {"Coal.png", 80, 210, 81, 64},
                {"Coal.png", 400, 130, 81, 64},
                {"Stuff", 109, 35, -1, -1}}},
        // The angel hides in the middle; the arrow, still transparent, is not there to be seen or touched.
        Layout{"Question8", {{kTitle, 240, 35, -1, -1}, {"SnowAngel.png", 240, 160, 181, 181}}},
        Layout{"Question9", starsOfTheTree()},
        // The South Pole sign reaches 30 units below the content area; the North Pole sign waits 1000 units above
        // its place, whose top edge is 30 units above the content area; the miss catcher over both.
        Layout{"Question10",
               {{kTitle, 240, 35, -1, -1},
                {"SouthPoleSign.png", 240, 350 - 104.5f, 297, 209},
                {"NorthPoleSign.png", 240, -30 + 104.5f - 1000, 297, 209},
                {kRect, 240, 160, 480, 320}}}),
    [](const auto& info) { return std::string(info.param.scene); });

// ---------------- Question 6 ----------------

constexpr float kSleighRestX = 380;

struct Release {
  const char* name;
  float x, y;  // where the finger lets go
  // The expected outcome: true if letting go at x sends the sleigh off, false if it costs a life.
  bool launches;
};
void PrintTo(const Release& c, std::ostream* os) { *os << c.name; }

class SleighRelease : public NextQuestions, public testing::WithParamInterface<Release> {};

// A release at x = 20 launches and one at x = 21 does not. Both branches first look at a dump
// taken straight after the release, before any wait, and only then let time run to see the flight
// or the slide back.
TEST_P(SleighRelease, OnlyACentreAtOrLeftOfX20Launches) {
  const Release r = GetParam();
  startRunAt("Question6");
  game.run("drag " + at(kSleighRestX, 160) + " " + at(r.x, r.y));
  json d = dump();
  const json sleigh = objectShowing(d, "Sleigh.png");
  // Holds for the cases let go at y = 40 and y = 250 too: only the x of the finger is followed.
  EXPECT_EQ(sleigh["y"], 160) << "the sleigh moves sideways only";
  if (r.launches) {
    EXPECT_TRUE(heard(d, "lazer"));
    EXPECT_EQ(d["lives"], 10);
    // The flight takes 2000 ms, so 50 ms more make sure it has ended, while the scene has not
    // changed yet.
    game.run("wait 2050");
    EXPECT_NEAR(find("Sleigh.png")["x"].get<float>(), WIDTH + 350, 0.5) << "flown off beyond the right edge";
    expectNextQuestionAfter(300, 150);
  } else {
    EXPECT_TRUE(heard(d, "incorrect"));
    EXPECT_FALSE(heard(d, "lazer"));
    EXPECT_EQ(d["lives"], 9);
    EXPECT_EQ(sleigh["x"], r.x) << "left where it was let go, then slides back";
    // The slide back is over within 150 ms, after which the position has to be exactly the resting
    // one again.
    game.run("wait 150");
    EXPECT_EQ(find("Sleigh.png")["x"], kSleighRestX);
    // A launch would have reached Question 7 after about 2450 ms, so 3000 ms are enough to show
    // that none was under way.
    game.run("wait 3000");
    EXPECT_EQ(scene(), "Question6");
  }
}

// 20 and 21 pin the limit from both sides. The raised and lowered releases show that y plays no
// part, and PulledRight shows that moving the sleigh the other way costs a life as well.
INSTANTIATE_TEST_SUITE_P(Question6, SleighRelease,
                         testing::Values(Release{"AtExactly20", 20, 160, true},
                                         Release{"PastTheEdgeAndRaised", -40, 40, true},
                                         Release{"OneUnitShort", 21, 160, false}, Release{"HalfWay", 200, 250, false},
                                         Release{"PulledRight", 460, 160, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NextQuestions, Question6APlainTapOnTheSleighIsAReleaseShortOfTheEdge) {
  startRunAt("Question6");
  // A tap lets go at the x where it pressed, 380, which is right of the limit of 20, so it is
  // judged like any failed drag.
  game.run("tap " + at(kSleighRestX, 160));
  const json d = dump();
  EXPECT_EQ(d["lives"], 9);
  EXPECT_EQ(objectShowing(d, "Sleigh.png")["x"], kSleighRestX);
}

TEST_F(NextQuestions, Question6TouchesMissingTheSleighCostALifeTheTitleIncluded) {
  startRunAt("Question6");
  int expected = 10;
  // The sleigh covers x from 292.5 to 467.5 and y from 101 to 219. The last point, (470, 240),
  // therefore passes just beyond its lower right corner, and the first lies on the title.
  for (const char* point : {"240 35", "60 280", "240 160", "470 240"}) {
    game.run(std::string("tap ") + point);
    // Counted down before the comparison: the four taps have to leave 9, 8, 7 and 6 lives, one
    // life for each tap.
    EXPECT_EQ(lives(), --expected) << point;
  }
  EXPECT_EQ(find("Sleigh.png")["x"], kSleighRestX);
}

TEST_F(NextQuestions, Question6AfterTheLaunchTouchesCostNothing) {
  startRunAt("Question6");
  game.run("drag " + at(kSleighRestX, 160) + " 10 160\nwait 500");
  // The first two points are ones that cost a life before a launch, and the third is the sleigh
  // itself in flight. None of them may cost a life or restart the drag.
  game.run("tap 240 160\ntap 60 280\ntap " + at(find("Sleigh.png")) + "\nwait 100");
  const json d = dump();
  EXPECT_EQ(d["lives"], 10);
  EXPECT_FALSE(heard(d, "incorrect"));
  // Together with the waits above this makes 500 + 100 + 1850 = 2450 ms since the launch, so the
  // touches in between have not delayed the next question.
  game.run("wait 1850");
  EXPECT_EQ(scene(), "Question7");
}

TEST_F(NextQuestions, Question6TheLastLifeLeavesTheSleighWhereItWasLetGo) {
  startRunAt("Question6", 1);
  // Ads are made available before the last life is lost, as the offer to continue is expected
  // right after it. The 300 ms are twice what a slide back needs, so a sleigh still at 150 is not
  // merely on its way.
  game.run("ads available\ndrag " + at(kSleighRestX, 160) + " 150 160\nwait 300");
  const json d = dump();
  EXPECT_EQ(d["continueOffer"], true);
  EXPECT_EQ(objectShowing(d, "Sleigh.png")["x"], 150) << "no slide back without lives";
  takeTheContinue();
  EXPECT_EQ(find("Sleigh.png")["x"], kSleighRestX) << "the scene is built again";
  EXPECT_EQ(lives(), 10);
}

// The picture is flipped: the sleigh stands left of the centre of the screen and is pulled back to its right edge.
TEST_F(NextQuestions, Question6InAMirrorRunTheSleighIsPulledBackToTheRightEdgeOfTheScreen) {
  // Screen positions are mirrored here: x becomes WIDTH - x, so the sleigh rests at 480 - 380 =
  // 100 and the launch limit of 20 lies at 460.
  startMirrorRunAt("Question6");
  const json sleigh = find("Sleigh.png");
  EXPECT_EQ(sleigh["x"], WIDTH - kSleighRestX);
  // x = 15 would launch in a normal run. Here it stands for 480 - 15 = 465 in the unflipped scene,
  // far right of the limit, and so costs a life.
  game.run("drag " + at(sleigh) + " 15 160\nwait 150");
  EXPECT_EQ(lives(), 9) << "the left edge of the screen is the sleigh's front";
  EXPECT_EQ(find("Sleigh.png")["x"], WIDTH - kSleighRestX) << "and it slides back";

  // The object read at the start still gives the right place to grab, because the sleigh has just
  // slid back there. WIDTH - 20 is the mirrored limit itself.
  game.run("drag " + at(sleigh) + " " + at(WIDTH - 20, 160));
  EXPECT_TRUE(heard(dump(), "lazer"));
  game.run("wait 2050");
  // The mirror image of the usual end of the flight: WIDTH - (WIDTH + 350) = -350.
  EXPECT_NEAR(find("Sleigh.png")["x"].get<float>(), -350, 0.5) << "flown off beyond the left edge of the screen";
  game.run("wait 400");
  const json d = dump();
  EXPECT_EQ(d["scene"], "Question7");
  EXPECT_EQ(d["lives"], 9);
}

TEST_F(NextQuestions, Question6TheSleighFliesOffSlowlyAtFirstThenEverFaster) {
  startRunAt("Question6");
  game.run("drag " + at(kSleighRestX, 160) + " 10 160");
  // The flight starts where the finger let go and not at the resting place, so the way is 830 - 10
  // = 820 units, and the shares below are fractions of that.
  const float from = find("Sleigh.png")["x"], to = WIDTH + 350;
  ASSERT_EQ(from, 10);
  // The part of the way flown in each 500 ms of the 2000 ms flight.
  std::vector<float> flown;
  float sofar = 0;
  for (int quarter = 1; quarter <= 4; ++quarter) {
    game.run("wait 500");
    const float way = (find("Sleigh.png")["x"].get<float>() - from) / (to - from);
    flown.push_back(way - sofar);
    sofar = way;
  }
  EXPECT_NEAR(sofar, 1, 1e-4) << "at WIDTH + 350 after 2000 ms";
  // With 820 units to fly, the sleigh has to be left of x = 92 after 1000 ms.
  EXPECT_LT(flown[0] + flown[1], 0.1) << "after half the time, hardly off";
  EXPECT_GT(flown[3], 0.5) << "most of the way in the last quarter";
  for (size_t i = 1; i < flown.size(); ++i) EXPECT_GT(flown[i], flown[i - 1]) << "ever faster, quarter " << i + 1;
}

// ---------------- Question 7 ----------------

TEST_F(NextQuestions, Question7TheWordStuffSitsInTheTitlesGap) {
  startRunAt("Question7");
  const json d = dump();
  const json word = objectShowing(d, "Stuff");
  ASSERT_FALSE(word.is_null());
  const json title = objectShowing(d, "         the stocking without coal!");
  ASSERT_FALSE(title.is_null()) << "the title opens with nine blanks";
  // The offset fits the word into the blanks at the start of the title. With the title centred at
  // 240 the word stands at 109, as in the entry layout.
  EXPECT_EQ(word["x"], title["x"].get<float>() - 131);
  EXPECT_EQ(word["y"], title["y"]);
  EXPECT_TRUE(word["touchable"].get<bool>());
  // In the title's own size and red.
  EXPECT_FLOAT_EQ(screenText("Stuff")->fontSize(), screenText(title["text"].get<std::string>())->fontSize());
  EXPECT_EQ(screenText("Stuff")->fillColor(), (eng::Color{220, 0, 0}));
}

TEST_F(NextQuestions, Question7StuffDraggedIntoTheStockingSolves) {
  startRunAt("Question7");
  game.run("drag " + at(find("Stuff")) + " " + at(find("Stocking.png")));
  json d = dump();
  EXPECT_TRUE(heard(d, "bloop"));
  const json word = objectShowing(d, "Stuff");
  // Both ways of vanishing are accepted: the word may be missing from the dump or be listed with
  // zero alpha.
  EXPECT_TRUE(word.is_null() || word["alpha"] == 0) << "the word is gone into the stocking";

  // The touch shield: not even the coal can cost a life now.
  game.run("tap " + at(objectsShowing(d, "Coal.png")[0]) + "\ntap 240 300");
  d = dump();
  EXPECT_EQ(d["lives"], 10);
  EXPECT_EQ(d["scene"], "Question7") << "the stocking flashes first";
  game.run("wait 200");
  d = dump();
  EXPECT_EQ(d["scene"], "Question8");
  EXPECT_EQ(d["lives"], 10);
}

// Where the word is dropped, by how far its box reaches into the stocking's scaled box from the left (negative:
// short of it).
struct WordDrop {
  const char* name;
  float reach;
  // Whether the drop has to count as filling the stocking.
  bool solves;
};
void PrintTo(const WordDrop& c, std::ostream* os) { *os << c.name; }

class StockingEdge : public NextQuestions, public testing::WithParamInterface<WordDrop> {};

TEST_P(StockingEdge, AnyOverlapWithTheScaledStockingSolves) {
  startRunAt("Question7");
  const json word = find("Stuff"), stocking = find("Stocking.png");
  EXPECT_NEAR(stocking["w"].get<float>(), 133 * 0.8, 0.01) << "the stocking shows at 80 %";
  // Puts the right edge of the word at the stocking's left edge plus reach. The scaled stocking
  // begins at 240 - 53.2 = 186.8, so reach 1 ends the word at 187.8, an overlap. Reach -1 ends it
  // at 185.8, outside, although a stocking at full size would begin at 173.5.
  const float dropX = boxOf(stocking).xMin + GetParam().reach - word["w"].get<float>() / 2;
  // Dropped at the stocking's own height, so that the horizontal reach alone decides whether the
  // boxes overlap.
  game.run("drag " + at(word) + " " + at(dropX, stocking["y"].get<float>()));
  const json d = dump();
  EXPECT_EQ(heard(d, "bloop"), GetParam().solves);
  // A word let go beside the stocking costs nothing, unlike a piece of coal.
  EXPECT_EQ(d["lives"], 10);
  if (!GetParam().solves) {
    EXPECT_NEAR(objectShowing(d, "Stuff")["x"].get<float>(), dropX, 0.01) << "it stays where it was dropped";
  }
  game.run("wait 250");
  EXPECT_EQ(scene(), GetParam().solves ? "Question8" : "Question7");
}

INSTANTIATE_TEST_SUITE_P(Question7, StockingEdge,
                         testing::Values(WordDrop{"JustOverlapping", 1, true},
                                         // Inside where the stocking would be at full size, but not at 80 %.
                                         WordDrop{"JustShortOfTheScaledBox", -1, false},
                                         WordDrop{"WellShort", -30, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NextQuestions, Question7TheWordDroppedOnCoalDoesNothingAndCanBeTakenUpAgain) {
  startRunAt("Question7");
  const std::vector<json> coal = objectsShowing(dump(), "Coal.png");
  ASSERT_EQ(coal.size(), 2u);
  for (const json& piece : coal) {
    // The word is looked up again on each pass, because the second drag has to pick it up from the
    // first piece of coal and not from the title.
    game.run("drag " + at(find("Stuff")) + " " + at(piece) + "\nwait 200");
    const json d = dump();
    EXPECT_EQ(d["lives"], 10);
    EXPECT_FALSE(heard(d, "incorrect"));
    EXPECT_EQ(d["scene"], "Question7");
    EXPECT_EQ(objectShowing(d, "Stuff")["x"], piece["x"]) << "the word stays on the coal";
    const std::vector<json> now = objectsShowing(d, "Coal.png");
    ASSERT_EQ(now.size(), coal.size());
    for (size_t i = 0; i < coal.size(); ++i) {
      EXPECT_EQ(now[i]["x"], coal[i]["x"]) << "the coal did not move";
      EXPECT_EQ(now[i]["y"], coal[i]["y"]) << "the coal did not move";
      // Compares addresses to tell which piece the word covers. This works only because piece is a
      // reference into coal; with a copy in the loop header no address would match. On the second
      // pass the first piece has to be touchable again.
      EXPECT_EQ(now[i]["touchable"], &coal[i] != &piece) << "the word lies over the coal it was dropped on";
    }
  }
  game.run("drag " + at(find("Stuff")) + " " + at(find("Stocking.png")) + "\nwait 250");
  EXPECT_EQ(scene(), "Question8");
}

struct CoalRelease {
  const char* name;
  // Index in the order of the dump: 0 is the left piece at (80, 210), 1 the right piece at (400,
  // 130).
  size_t piece;
  bool dragged;  // dragged into the stocking, or only tapped
};
void PrintTo(const CoalRelease& c, std::ostream* os) { *os << c.name; }

class CoalCosts : public NextQuestions, public testing::WithParamInterface<CoalRelease> {};

TEST_P(CoalCosts, EveryReleaseOfAPieceCostsALifeAndSendsItBack) {
  startRunAt("Question7");
  const json piece = objectsShowing(dump(), "Coal.png")[GetParam().piece];
  const json stocking = find("Stocking.png");
  // Both gestures end in a release on which the coal is judged, so a tap without any movement
  // costs the same life as a drag into the stocking.
  game.run(GetParam().dragged ? "drag " + at(piece) + " " + at(stocking) : "tap " + at(piece));
  json d = dump();
  EXPECT_EQ(d["lives"], 9);
  EXPECT_TRUE(heard(d, "incorrect"));
  EXPECT_FALSE(heard(d, "bloop")) << "coal never fills the stocking";
  game.run("wait 150");
  d = dump();
  // Compares the whole dumped object with the one read at the start, so every dumped property has
  // to be restored and not just the position.
  EXPECT_EQ(objectsShowing(d, "Coal.png")[GetParam().piece], piece) << "back at its start";
  EXPECT_EQ(d["scene"], "Question7");
}

INSTANTIATE_TEST_SUITE_P(Question7, CoalCosts,
                         testing::Values(CoalRelease{"LeftPieceDragged", 0, true},
                                         CoalRelease{"RightPieceDragged", 1, true},
                                         CoalRelease{"LeftPieceTapped", 0, false},
                                         CoalRelease{"RightPieceTapped", 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NextQuestions, Question7TouchesOffTheCoalCostNothing) {
  startRunAt("Question7");
  // Empty places, the title and the stocking. This scene has no miss catcher, unlike Questions 6
  // and 10, so none of these taps may cost a life.
  game.run("tap 240 300\ntap 240 35\ntap " + at(find("Stocking.png")) + "\ntap 20 20\nwait 300");
  const json d = dump();
  EXPECT_EQ(d["lives"], 10);
  EXPECT_EQ(d["scene"], "Question7");
}

TEST_F(NextQuestions, Question7TheLastLifeLeavesTheCoalWhereItWasDropped) {
  startRunAt("Question7", 1);
  const json piece = objectsShowing(dump(), "Coal.png")[0];
  // The wait is twice the 150 ms in which coal returns while lives remain, so finding it still at
  // 200 shows that it is not sent back.
  game.run("ads available\ndrag " + at(piece) + " 200 280\nwait 300");
  const json d = dump();
  EXPECT_EQ(d["continueOffer"], true);
  EXPECT_EQ(objectsShowing(d, "Coal.png")[0]["x"], 200);
}

// ---------------- Question 8 ----------------

class SnowAngel : public NextQuestions {
 protected:
  // One stroke of the finger: down on the angel, `moves` moves back and forth at the given points, up.
  void rub(int moves, const std::string& a = "225 150", const std::string& b = "255 170") {
    std::string lines = "down 240 160\n";
    // The moves alternate, beginning with a. Both default points lie well inside the angel, so
    // each move of a default stroke counts; the press and the release do not.
    for (int i = 0; i < moves; ++i) lines += "move " + (i % 2 == 0 ? a : b) + "\n";
    game.run(lines + "up " + b);
  }
  float angelAlpha() { return find("SnowAngel.png")["alpha"]; }
};

TEST_F(SnowAngel, Question8The190thCountedMoveRevealsTheAngelWhateverTheStrokes) {
  startRunAt("Question8");
  // 60 + 1 + 70 + 58 = 189, one short of the reveal. The uneven strokes show that the count
  // carries over from one stroke to the next.
  for (const int moves : {60, 1, 70, 58}) rub(moves);  // 189
  json d = dump();
  // Each counted move adds 2/400 = 0.005 to the alpha, so 189 moves give 0.945. The tolerance
  // leaves room for the rounding in the dump.
  EXPECT_NEAR(objectShowing(d, "SnowAngel.png")["alpha"].get<float>(), 189 * 2 / 400.0, 0.006);  // dumped to 0.01
  EXPECT_TRUE(objectShowing(d, "BackButton.png").is_null()) << "the arrow is still hidden";
  EXPECT_FALSE(heard(d, "click"));
  // The place where the arrow will stand. It lies outside the angel, whose right edge is at 330.5.
  game.run("tap 390 160\nwait 300");
  EXPECT_EQ(scene(), "Question8") << "the hidden arrow takes no touches";

  // The single missing move, made in a stroke of its own, brings the count to 190.
  rub(1);
  d = dump();
  EXPECT_TRUE(heard(d, "click"));
  const json arrow = objectShowing(d, "BackButton.png");
  ASSERT_FALSE(arrow.is_null());
  EXPECT_EQ(arrow["alpha"], 1);
  EXPECT_EQ(arrow["x"], 390);
  EXPECT_EQ(arrow["rotation"], 180) << "the back arrow turned into a forward arrow";
  EXPECT_TRUE(arrow["touchable"].get<bool>());
  EXPECT_FALSE(objectShowing(d, "SnowAngel.png")["touchable"].get<bool>()) << "rubbing is over";

  game.run("tap " + at(arrow));
  EXPECT_TRUE(heard(dump(), "click"));
  expectNextQuestionAfter(150, 100, "the arrow flashes first");
}

TEST_F(SnowAngel, Question8TheRevealEndsTheStrokeThatMadeIt) {
  startRunAt("Question8");
  rub(189);
  // The 190th counted move, with the finger deliberately still down so that the stroke can go on
  // after the reveal.
  game.run("down 240 160\nmove 230 150");
  json d = dump();
  ASSERT_FALSE(objectShowing(d, "BackButton.png").is_null());
  EXPECT_EQ(timesHeard(d, "click"), 1);
  // Two more moves inside the angel. If they counted, the alpha would rise from 0.95 to 0.96.
  game.run("move 250 170\nmove 230 150\nup 230 150");
  d = dump();
  EXPECT_NEAR(objectShowing(d, "SnowAngel.png")["alpha"].get<float>(), 0.95, 1e-4) << "no move counts after it";
  EXPECT_FALSE(heard(d, "click"));
}

// Where one rubbing move puts the finger, relative to the angel's centre: the probe, 10 units square, counts a
// move only while it overlaps the angel's 181-unit box.
struct RubPoint {
  const char* name;
  float dx, dy;
  // Whether a move to this point has to raise the angel's alpha.
  bool counts;
};
void PrintTo(const RubPoint& c, std::ostream* os) { *os << c.name; }

class RubReach : public SnowAngel, public testing::WithParamInterface<RubPoint> {};

TEST_P(RubReach, OnlyMovesWhoseProbeOverlapsTheAngelCount) {
  startRunAt("Question8");
  const RubPoint p = GetParam();
  const std::string point = at(240 + p.dx, 160 + p.dy);
  // The same point is given twice so that the stroke does not alternate. Repeated moves to one
  // spot count as well: 20 of them give an alpha of 0.1.
  rub(20, point, point);
  EXPECT_NEAR(angelAlpha(), p.counts ? 20 * 2 / 400.0 : 0, 1e-4);
}

// The boxes overlap while the centres are less than 90.5 + 5 = 95.5 units apart on both axes. That
// is why 95 counts, even on both axes at once, and 96 does not.
INSTANTIATE_TEST_SUITE_P(Question8, RubReach,
                         testing::Values(RubPoint{"Centre", 0, 0, true}, RubPoint{"LeftEdge", -95, 0, true},
                                         RubPoint{"BottomRightCorner", 95, 95, true},
                                         RubPoint{"JustLeftOfIt", -96, 0, false},
                                         RubPoint{"JustAboveIt", 0, -96, false}, RubPoint{"FarAway", 200, 140, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SnowAngel, Question8MovesOutsideTheAngelAndTapsNeverCount) {
  startRunAt("Question8");
  // The two points are 140 and 160 units to the side of the angel's centre, beyond the reach of
  // 95.5. With 200 moves the reveal would have come if they counted.
  rub(200, "100 160", "400 60");  // a stroke begun on the angel, wandering outside it
  std::string taps;
  // More taps than the 190 moves a reveal needs, so a tap counted as a move would show.
  for (int i = 0; i < 200; ++i) taps += "tap 240 160\n";
  game.run(taps);
  game.run("drag 20 300 400 300 100");  // below the angel
  const json d = dump();
  EXPECT_EQ(objectShowing(d, "SnowAngel.png")["alpha"], 0);
  EXPECT_TRUE(objectShowing(d, "BackButton.png").is_null());
  EXPECT_EQ(d["lives"], 10) << "nothing in this scene costs a life";
  EXPECT_FALSE(heard(d, "incorrect"));
}

// ---------------- Question 9 ----------------

class Stars : public NextQuestions {
 protected:
  using NextQuestions::NextQuestions;

  // The ten dark stars, which the dump always shows (they stay hit-testable), in the order of the tree; and the lit
  // stars, which it shows only while they are opaque.
  std::vector<json> dark(const json& d) { return objectsShowing(d, "ChristmasStarOff.png"); }
  // The length of this list changes as stars go dark, so an index into it does not name a star.
  // looksLit therefore matches by position.
  std::vector<json> lit(const json& d) { return objectsShowing(d, "ChristmasStarOn.png"); }
  // Whether star k (0-based) looks lit: its lit image shows, where its dark image is.
  bool looksLit(const json& d, size_t k) {
    // The lit image is found by its exact position, which also works for a star that was dragged,
    // since its lit image moves along with it.
    const json star = dark(d)[k];
    for (const json& l : lit(d))
      if (l["x"] == star["x"] && l["y"] == star["y"]) return l["alpha"] == 1;
    return false;
  }

  // The star (0-based) whose dark image lies over the red button.
  int starOverButton(const json& d) {
    // The button shares the centre of its star, so exact equality finds it. Once that star has
    // been dragged away the result is -1, so the star has to be asked for before it is moved.
    const json button = objectShowing(d, "RedCircle.png");
    const std::vector<json> stars = dark(d);
    for (size_t i = 0; i < stars.size(); ++i)
      if (stars[i]["x"] == button["x"] && stars[i]["y"] == button["y"]) return static_cast<int>(i);
    return -1;
  }

  // Drag the star aside, off the tree, and tap the button it uncovered.
  void uncoverAndPress(int star) {
    const json d = dump();
    // At (440, 160) the star covers x from 408.5 to 471.5 and so lies clear of the rightmost star,
    // which ends at 381.5. It cannot cover the button again.
    game.run("drag " + at(dark(d)[static_cast<size_t>(star)]) + " 440 160");
    game.run("tap " + at(objectShowing(d, "RedCircle.png")));
  }
};

TEST_F(Stars, Question9TheTenStarsStandAsATree) {
  startRunAt("Question9");
  const json d = dump();
  const std::vector<std::pair<float, float>> places = {{240, 90},  {200, 140}, {280, 140}, {240, 190}, {170, 190},
                                                       {310, 190}, {130, 240}, {210, 240}, {270, 240}, {350, 240}};
  const std::vector<json> darkStars = dark(d), litStars = lit(d);
  // Both sizes are asserted before the loop, which indexes the two lists with the same i.
  ASSERT_EQ(darkStars.size(), places.size());
  ASSERT_EQ(litStars.size(), places.size());
  for (size_t i = 0; i < places.size(); ++i) {
    EXPECT_EQ(darkStars[i]["x"], places[i].first) << "star " << i + 1;
    EXPECT_EQ(darkStars[i]["y"], places[i].second) << "star " << i + 1;
    EXPECT_EQ(litStars[i]["x"], places[i].first);
    EXPECT_EQ(darkStars[i]["w"], 63);
    EXPECT_EQ(litStars[i]["w"], 96);
    EXPECT_TRUE(darkStars[i]["touchable"].get<bool>());
    EXPECT_FALSE(litStars[i]["touchable"].get<bool>()) << "a touch on the lit star reaches the dark one";
  }
  const json button = objectShowing(d, "RedCircle.png");
  // At 30 units the button is smaller than the 63-unit dark star and disappears behind it.
  EXPECT_EQ(button["w"], 30);
  EXPECT_GE(starOverButton(d), 0) << "the button lies under a star";
}

class ButtonUnderStar : public Stars, public testing::WithParamInterface<int> {};

TEST_P(ButtonUnderStar, DraggingTheStarAsideUncoversTheButton) {
  // The parameter counts stars from 1, as the test names do, while the helpers count from 0.
  const int star = GetParam() - 1;
  startRunAt("Question9");
  // Enters the scene again until the button has been drawn under the wanted star, for at most 300
  // tries. The assertion after the loop then stops the test if the star was never drawn.
  for (int tries = 0; tries < 300 && starOverButton(dump()) != star; ++tries)
    game.run("wait 100\ngoto Question9\nwait 100");
  ASSERT_EQ(starOverButton(dump()), star) << "the button never came under star " << star + 1;

  const json button = find("RedCircle.png");
  // Tapped while still covered. A press that reached the button would have left the scene within
  // the 300 ms.
  game.run("tap " + at(button) + "\nwait 300");
  EXPECT_EQ(scene(), "Question9") << "the star above the button takes the touch";
  EXPECT_FALSE(heard(dump(), "click"));

  uncoverAndPress(star);
  EXPECT_TRUE(heard(dump(), "click"));
  expectNextQuestionAfter(150, 100, "the button flashes first");
}

// Range leaves out its upper end, so this gives the stars 1 to 10.
INSTANTIATE_TEST_SUITE_P(Question9, ButtonUnderStar, testing::Range(1, 11),
                         [](const auto& info) { return "Star" + std::to_string(info.param); });

class SeededStars : public Stars, public testing::WithParamInterface<uint32_t> {
 protected:
  // GetParam is a static member function, so it can be called here although the WithParamInterface
  // base is built after Stars.
  SeededStars() : Stars(GetParam()) {}
};

TEST_P(SeededStars, TheButtonIsFoundWhereverItHidesAndDrawnAnewAtEveryEntry) {
  std::set<int> hidingPlaces;
  startRunAt("Question9");
  // Eight entries in a row. The set keeps each hiding place once, so a button that stayed under
  // the same star would leave it with a single element.
  for (int entry = 0; entry < 8; ++entry) {
    game.run("wait 100\ngoto Question9\nwait 100");
    hidingPlaces.insert(starOverButton(dump()));
  }
  EXPECT_EQ(hidingPlaces.count(-1), 0u) << "always under a star";
  EXPECT_GT(hidingPlaces.size(), 1u) << "the star is drawn anew";

  // Plays on from the last entry of the loop, whose hiding place is read afresh, to show that the
  // scene can still be solved after being entered many times.
  uncoverAndPress(starOverButton(dump()));
  game.run("wait 250");
  EXPECT_EQ(scene(), "Question10");
}

INSTANTIATE_TEST_SUITE_P(Question9, SeededStars, testing::Values(1u, 7u, 42u, 2024u));

// Which stars look dark a given time after entry: star k is lit until its second visit at k x 100 + 1000 ms,
// then dark and lit by turns, one second each.
struct Moment {
  // Measured from the entry into the scene. The table has to ascend, because the test waits for
  // the difference from one moment to the next.
  int ms;
  std::set<int> darkStars;  // 1-based
};

TEST_F(Stars, Question9ALightRunsThroughTheTree) {
  startRunAt("Question9");
  // Leaving and coming back starts the scene anew, so time already spent while starting the run
  // does not shift the moments below.
  game.run("goto Question10\nwait 100\ngoto Question9");  // the clock of the scene starts now
  // Star k goes dark at k x 100 + 1000 ms and lights up again one second later. At 1650 ms stars 1
  // to 6 have gone dark, the sixth at 1600. At 2150 ms all ten have, but star 1 was lit again at
  // 2100, which leaves 2 to 10.
  const std::vector<Moment> moments = {{50, {}},
                                       {550, {}},
                                       {1150, {1}},
                                       {1650, {1, 2, 3, 4, 5, 6}},
                                       {2150, {2, 3, 4, 5, 6, 7, 8, 9, 10}},
                                       {2550, {6, 7, 8, 9, 10}}};
  int now = 0;
  for (const Moment& m : moments) {
    game.run("wait " + std::to_string(m.ms - now));
    now = m.ms;
    const json d = dump();
    const std::vector<json> darkStars = dark(d);
    ASSERT_EQ(darkStars.size(), 10u);
    for (int k = 1; k <= 10; ++k) {
      const bool isDark = m.darkStars.count(k) > 0;
      EXPECT_EQ(looksLit(d, static_cast<size_t>(k - 1)), !isDark) << "star " << k << " at " << m.ms;
      if (isDark) {
        EXPECT_EQ(darkStars[static_cast<size_t>(k - 1)]["alpha"], 1) << "star " << k << " at " << m.ms;
      }
    }
    // Counts the lit images as well, so that one showing away from its dark star would be noticed.
    EXPECT_EQ(lit(d).size(), 10 - m.darkStars.size()) << m.ms;
  }
}

TEST_F(Stars, Question9DraggedStarsCarryTheirLightAndCostNothing) {
  startRunAt("Question9");
  const int hiding = starOverButton(dump());
  // Any star but the one over the button, wrapping from the last to the first (9 becomes 0), so
  // that the button stays covered during the whole test.
  const int other = (hiding + 1) % 10;
  game.run("drag " + at(dark(dump())[static_cast<size_t>(other)]) + " 60 280");
  json d = dump();
  EXPECT_EQ(dark(d)[static_cast<size_t>(other)]["x"], 60);
  EXPECT_EQ(dark(d)[static_cast<size_t>(other)]["y"], 280);
  // Checked right after the drag, before the first star goes dark at 1100 ms, while a lit image is
  // still expected on every star.
  EXPECT_TRUE(looksLit(d, static_cast<size_t>(other))) << "the lit star came along";
  // The wait goes past the first changes of the light, so the taps on empty places come while
  // stars are flashing.
  game.run("wait 1200\ntap 20 20\ntap 240 300\ntap 460 160\nwait 500");
  d = dump();
  EXPECT_EQ(d["lives"], 10);
  EXPECT_EQ(d["scene"], "Question9");
  EXPECT_FALSE(heard(d, "click"));
}

TEST_F(Stars, Question9PressingTheButtonFreezesTheStarsMidFlash) {
  startRunAt("Question9");
  // By now stars 1 and 2 are dark and the next ones are about to follow, so the light is in the
  // middle of its run.
  game.run("wait 1250");
  const int star = starOverButton(dump());
  game.run("drag " + at(dark(dump())[static_cast<size_t>(star)]) + " 440 160");
  const json before = dump();
  // Stars change every 100 ms at this stage, so 150 ms must bring at least one change. This
  // control run makes the same wait after the press meaningful.
  game.run("wait 150");
  EXPECT_NE(lit(dump()), lit(before)) << "the light still runs before the press";

  game.run("tap " + at(objectShowing(before, "RedCircle.png")));
  const json pressed = dump();
  game.run("wait 150");
  const json later = dump();
  // Makes sure the scene has not moved on yet; otherwise the comparison below would look at the
  // objects of another scene.
  ASSERT_EQ(later["scene"], "Question9");
  EXPECT_EQ(lit(later), lit(pressed)) << "no star changed after the press";
  EXPECT_EQ(dark(later), dark(pressed));
}

// ---------------- Question 10 ----------------

constexpr float kNorthFinalY = -30 + 209.0f / 2;

TEST_F(NextQuestions, Question10TheSignsStartWhereTheirPlacesAre) {
  startRunAt("Question10");
  const json d = dump();
  const json south = objectShowing(d, "SouthPoleSign.png"), north = objectShowing(d, "NorthPoleSign.png");
  EXPECT_EQ(boxOf(south).yMax, HEIGHT + 30) << "its bottom edge 30 units below the content area";
  EXPECT_EQ(south["x"], WIDTH / 2);
  // The final place is y = -30 + 104.5 = 74.5, so the sign starts at -925.5, far above the screen.
  EXPECT_EQ(north["y"], kNorthFinalY - 1000);
  EXPECT_EQ(north["rotation"], 180);
}

TEST_F(NextQuestions, Question10TurningTheDeviceUpsideDownBringsTheNorthPoleDown) {
  startRunAt("Question10");
  game.run("tilt upside-down\nwait 850");  // the device's reading arrives with the next step
  json d = dump();
  // The centre has to be below 320 + 209 = 529, which puts the top edge of the sign below 424.5
  // and the whole of it out of sight.
  EXPECT_GT(objectShowing(d, "SouthPoleSign.png")["y"].get<float>(), HEIGHT + 209) << "gone below the screen";
  const json north = objectShowing(d, "NorthPoleSign.png");
  EXPECT_NEAR(north["y"].get<float>(), kNorthFinalY, 0.01);
  EXPECT_NEAR(boxOf(north).yMin, -30, 0.01) << "its top edge 30 units above the content area";
  EXPECT_FALSE(heard(d, "click"));

  // 850 + 1200 = 2050 ms since the tilt, just past the 2000 ms at which the click is due.
  game.run("wait 1200");
  EXPECT_TRUE(heard(dump(), "click")) << "2000 ms after the tilt";
  expectNextQuestionAfter(100, 100, "the North Pole sign flashes first");
  EXPECT_EQ(dump()["numberOfQuestions"], 2) << "Question 10 and the next one counted themselves";
}

// One reading of the accelerometer, in g along the device's axes.
struct Reading {
  const char* name;
  float gx, gy, gz;
  // Whether this reading, held for 2300 ms, has to lead on to Question 11.
  bool solves;
};
void PrintTo(const Reading& c, std::ostream* os) { *os << c.name; }

class DeviceHeld : public NextQuestions, public testing::WithParamInterface<Reading> {};

TEST_P(DeviceHeld, OnlyGravityOf06gUpTheScreensXAxisSolves) {
  const Reading r = GetParam();
  startRunAt("Question10");
  // std::to_string writes six decimals, so 0.6f goes into the command as 0.600000. The wait covers
  // the 2000 ms up to the click and the flash after it.
  game.run("accel " + std::to_string(r.gx) + " " + std::to_string(r.gy) + " " + std::to_string(r.gz) + "\nwait 2300");
  EXPECT_EQ(scene(), r.solves ? "Question11" : "Question10");
}

// The sign of gx matters: -1 is the normal hold and 1 is upside down, while a full g along y or z
// alone does nothing. 0.59 and 0.6 enclose the limit, each with a gz that keeps the total near 1
// g.
INSTANTIATE_TEST_SUITE_P(
    Question10, DeviceHeld,
    testing::Values(Reading{"HeldNormally", -1, 0, 0, false}, Reading{"LyingFlat", 0, 0, -1, false},
                    Reading{"OnItsLeftSide", 0, -1, 0, false}, Reading{"OnItsRightSide", 0, 1, 0, false},
                    Reading{"NotQuiteFarEnough", 0.59f, 0, -0.8f, false}, Reading{"FarEnough", 0.6f, 0, -0.8f, true},
                    Reading{"UpsideDown", 1, 0, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NextQuestions, Question10HeldNormallyItStaysTheSouthPole) {
  startRunAt("Question10");
  // A solved scene would have moved on within 2300 ms, so 3000 ms show that neither the upright
  // reading nor the shaking started anything.
  game.run("tilt upright\nshake\nwait 3000");
  const json d = dump();
  EXPECT_EQ(d["scene"], "Question10");
  EXPECT_EQ(objectShowing(d, "NorthPoleSign.png")["y"], kNorthFinalY - 1000);
}

TEST_F(NextQuestions, Question10TouchesCostALifeUntilTheTiltAndNothingAfter) {
  startRunAt("Question10");
  // One tap on the South Pole sign and one on the title. The miss catcher lies over both, so each
  // costs a life.
  game.run("tap 240 250\ntap 240 35");
  EXPECT_EQ(lives(), 8);
  // The later taps come about 1000 ms after the tilt, when the North Pole sign has arrived but the
  // scene has not ended. One of them goes to the middle of that sign.
  game.run("tilt upside-down\nwait 100\ntap 240 250\ntap 240 35\nwait 900\ntap " + at(240, kNorthFinalY) +
           "\ntap 20 300");
  const json d = dump();
  EXPECT_EQ(d["lives"], 8);
  EXPECT_FALSE(heard(d, "incorrect"));
}

TEST_F(NextQuestions, Question10ASecondTiltDoesNothing) {
  startRunAt("Question10");
  // The second turn comes 700 ms after the first, when the sign is already down. A restarted move
  // would still be seen in the position.
  game.run("tilt upside-down\nwait 600\ntilt upright\nwait 100\ntilt upside-down\nwait 600");
  EXPECT_NEAR(find("NorthPoleSign.png")["y"].get<float>(), kNorthFinalY, 0.01) << "the sign came down once";
  // Now 2100 ms after the first tilt but only 1400 ms after the second, so the one click heard can
  // belong only to the first.
  game.run("wait 800");
  const json d = dump();
  EXPECT_EQ(timesHeard(d, "click"), 1);
  EXPECT_EQ(d["scene"], "Question10");
  game.run("wait 200");
  EXPECT_EQ(scene(), "Question11") << "the first tilt's timing holds";
}

TEST_F(NextQuestions, Question10TheLastLifeStopsListeningToTheDevice) {
  startRunAt("Question10", 1);
  game.run("ads available\ntap 240 250");
  ASSERT_EQ(dump()["continueOffer"], true);
  // Longer than a solution takes, so a scene still listening to the device would have moved its
  // signs and clicked.
  game.run("tilt upside-down\nwait 3000");
  json d = dump();
  EXPECT_EQ(d["scene"], "Question10");
  EXPECT_EQ(d["continueOffer"], true);
  EXPECT_FALSE(heard(d, "click"));
  EXPECT_EQ(objectShowing(d, "NorthPoleSign.png")["y"], kNorthFinalY - 1000) << "nothing moved under the offer";

  // The device is turned back before the scene is rebuilt, so that the solution below comes from
  // the new tilt and not from a reading left over.
  game.run("tilt upright");
  takeTheContinue();
  EXPECT_EQ(lives(), 10);
  game.run("tilt upside-down\nwait 2300");
  EXPECT_EQ(scene(), "Question11") << "the rebuilt scene listens again";
}

}  // namespace
