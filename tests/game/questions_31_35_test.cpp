// Questions 31 to 35 played through the command protocol, as a player would: taps and drags where the objects
// are on screen, read back from the dump.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "question_fixture.h"

namespace {

using namespace qtest;

// Common base of the fixtures for the five questions. Each fixture's SetUp starts a run at its own
// question, and the tests then alternate between sending protocol lines and reading a dump.
// Several tests start the run again inside their body, to begin with one life, in mirror mode or
// with a chosen seed.
class QuestionsThirtyOneToThirtyFive : public QuestionRun {
 protected:
  // The default seed serves the plain fixtures; CrackerOnSeed passes its test parameter here
  // instead, so the same steps run on other random draws.
  explicit QuestionsThirtyOneToThirtyFive(uint32_t seed = 31) : QuestionRun(seed) {}
};

// ---------------- Question 31: the odd holly ----------------

class OddHolly : public QuestionsThirtyOneToThirtyFive {
 protected:
  void SetUp() override { startRunAt("Question31"); }

  // The slot (0 to 5, across the top row, then the bottom one) of a sprig, from where it stands.
  static int slotOf(const json& sprig) {
    // Rounding to the nearest step turns a coordinate into a grid index. A sprig at (360, 230)
    // gives column (360 - 120) / 120 = 2 and row (230 - 120) / 110 = 1, hence slot 1 * 3 + 2 = 5.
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
  // A set drops duplicates, so two sprigs on the same spot would leave fewer than six places and
  // the comparison with the six slots would fail.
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
  // The list is a snapshot from before the first tap. That works because the sprigs stay in their
  // slots, so the stored places are still right for the later taps.
  touches.push_back(plain[0]);
  int expected = 10;
  for (const json& sprig : touches) {
    tapAt(sprig);
    // The dump has to follow the tap directly, because the flash is only visible for a short
    // while. The wait at the end of the round lets it finish, so the next round does not measure a
    // sprig that is still shrunk.
    const json d = dump();
    EXPECT_EQ(d["lives"], --expected) << "sprig at " << sprig["x"] << ", " << sprig["y"];
    EXPECT_TRUE(heard(d, "click"));
    EXPECT_TRUE(heard(d, "incorrect"));
    bool popped = false;
    // The touched sprig is found again by its place, since all five plain ones show the same
    // image. Its width at rest is 95, so anything smaller means it is in the middle of its flash.
    for (const json& o : objectsShowing(d, "Holly1.png"))
      if (o["x"] == sprig["x"] && o["y"] == sprig["y"]) popped = o["w"].get<float>() < 95;
    EXPECT_TRUE(popped) << "the touched sprig flashes";
    game.run("wait 300");
  }
  EXPECT_EQ(scene(), "Question31");
}

TEST_F(OddHolly, TouchesBesideTheSprigsCostNothing) {
  // The points lie on the title, in the lower left corner, in the gap between four sprigs, and
  // right of the grid. With sprigs 95 wide and 98 high, the first column ends at 167.5 and the
  // second begins at 192.5, while the rows end at 169 and begin at 181, so (180, 175) touches none
  // of them.
  game.run("tap 240 35\ntap 20 300\ntap 180 175\ntap 460 175\nwait 300");
  const json d = dump();
  EXPECT_EQ(d["lives"], 10);
  EXPECT_TRUE(d["sounds"].empty());
  EXPECT_EQ(d["scene"], "Question31");
}

TEST_F(OddHolly, OverManyEntriesTheOddSprigTurnsUpInEverySlot) {
  std::set<int> seen = {oddSlot()};
  // The loop stops as soon as all six slots have been seen; 200 is only the cap. If the slots are
  // equally likely, the chance of still missing one after that many entries is negligible.
  for (int entry = 0; entry < 200 && seen.size() < 6; ++entry) {
    enter("Question31");
    ASSERT_EQ(objectsShowing(dump(), "Holly1.png").size(), 5u);
    seen.insert(oddSlot());
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(OddHolly, AWrongSprigOnTheLastLifeOffersAContinueAndTheSceneIsDrawnAfresh) {
  // This replaces the ten-life run that SetUp began, so that a single wrong sprig uses up the only
  // life.
  startRunAt("Question31", 1);
  game.run("ads available");
  tapOn("Holly1.png");
  ASSERT_EQ(dump()["continueOffer"], true);
  continueAfterVideo();
  const json d = dump();
  EXPECT_EQ(d["scene"], "Question31");
  EXPECT_EQ(d["lives"], 10);
  // Exactly one odd sprig shows that the continue replaced the old sprigs instead of adding a
  // second set on top of them.
  EXPECT_EQ(objectsShowing(d, "Holly2.png").size(), 1u);
  tapOn("Holly2.png");
  EXPECT_EQ(scene(), "Question32");
}

// ---------------- Question 32: grow, name and dress the tree ----------------

class GrowTheTree : public QuestionsThirtyOneToThirtyFive {
 protected:
  void SetUp() override { startRunAt("Question32"); }

  // Reports a missing object as a failure but still returns, because a gtest ASSERT cannot be used
  // in a function that returns a value.
  json find(const std::string& what) {
    const json o = objectShowing(dump(), what);
    EXPECT_FALSE(o.is_null()) << what << " is not on screen";
    return o;
  }
  // A drag that takes hold of the object at its centre.
  void dragTo(const std::string& what, float x, float y) {
    // The place is read anew for every drag, so an object that an earlier drag has moved is still
    // gripped at its centre.
    const json o = find(what);
    game.run("drag " + at(o["x"], o["y"]) + " " + at(x, y));
  }
  void dragOntoTheTree(const std::string& what) { dragTo(what, 160, 200); }

  // Brings the scene to its second stage by dropping the seeds on the centre of the glass. The
  // wait lets the tree's flash end and the seeds vanish before the test goes on. A failed ASSERT
  // in here leaves only this helper, not the test that called it.
  void growTheTree() {
    dragTo("Seeds.png", 240, 180);
    game.run("wait 300");
    ASSERT_EQ(alphaOf(dump(), "Tree.png"), 1);
  }
  // Brings the scene to its last stage, in which the cane can solve the question. It must start
  // with the seeds unsown, as it grows the tree itself.
  void lightTheTree() {
    growTheTree();
    dragOntoTheTree("Christmas");
    game.run("wait 300");
    ASSERT_EQ(alphaOf(dump(), "ChristmasTreeOn.png"), 1);
  }
};

TEST_F(GrowTheTree, AtFirstThereAreOnlySeedsAGlassAndACaneAndTheWordLiesOnTheTitle) {
  const json d = dump();
  const json seeds = objectShowing(d, "Seeds.png"), glass = objectShowing(d, "WaterGlass.png");
  const json cane = objectShowing(d, "CandyCane.png");
  EXPECT_EQ(seeds["x"], 100);
  EXPECT_EQ(glass["x"], 240);
  EXPECT_EQ(cane["x"], 380);
  for (const json& o : {seeds, glass, cane}) EXPECT_EQ(o["y"], 180);
  EXPECT_NEAR(seeds["w"].get<float>(), 64, 0.01) << "at 80 %";
  EXPECT_TRUE(objectShowing(d, "Tree.png").is_null()) << "no tree yet";
  EXPECT_TRUE(objectShowing(d, "ChristmasTreeOn.png").is_null());

  const json word = objectShowing(d, "Christmas"),
             title = objectShowing(d, "Put the candy cane on the Christmas tree!");
  ASSERT_FALSE(word.is_null());
  ASSERT_FALSE(title.is_null());
  EXPECT_EQ(word["alpha"], 0) << "invisible";
  EXPECT_EQ(word["touchable"], true) << "but there to be touched";
  EXPECT_EQ(word["x"].get<float>(), title["x"].get<float>() + 115);
  EXPECT_EQ(word["y"], title["y"]);
  EXPECT_TRUE(overlap(boxOf(word), boxOf(title)));
}

TEST_F(GrowTheTree, SeedsInTheWaterThenTheWordOnTheTreeThenTheCaneMoveOn) {
  // The drop is 5 units off the glass's centre in both directions, so the seeds need not land on
  // it exactly.
  dragTo("Seeds.png", 235, 175);
  json d = dump();
  EXPECT_TRUE(heard(d, "click"));
  EXPECT_TRUE(objectShowing(d, "WaterGlass.png").is_null()) << "the glass is gone at once";
  EXPECT_EQ(alphaOf(d, "Tree.png"), 1) << "the tree stands at once";
  const json tree = objectShowing(d, "Tree.png");
  EXPECT_EQ(tree["x"], 160);
  EXPECT_EQ(tree["y"], 180);
  // The tree is 185 wide at full size and drawn at 85 %, which is 157.25 at rest. A smaller width
  // right after the drop means the flash is running; 250 ms later the resting width must be back.
  EXPECT_LT(tree["w"].get<float>(), 185 * 0.85f) << "and flashes";
  game.run("wait 250");
  d = dump();
  EXPECT_TRUE(objectShowing(d, "Seeds.png").is_null()) << "the seeds have sunk into the water";
  EXPECT_NEAR(objectShowing(d, "Tree.png")["w"].get<float>(), 185 * 0.85f, 0.01);

  dragOntoTheTree("Christmas");
  d = dump();
  EXPECT_TRUE(heard(d, "click"));
  EXPECT_EQ(alphaOf(d, "Christmas"), 0) << "the word is gone at once";
  EXPECT_EQ(alphaOf(d, "ChristmasTreeOn.png"), 1) << "the lights are on";
  // The lit tree takes the place of the bare one, so the two are never expected to show together.
  EXPECT_EQ(alphaOf(d, "Tree.png"), 0);
  EXPECT_EQ(objectShowing(d, "ChristmasTreeOn.png")["x"], 160);
  EXPECT_EQ(d["scene"], "Question32");

  dragOntoTheTree("CandyCane.png");
  d = dump();
  EXPECT_TRUE(heard(d, "click"));
  EXPECT_EQ(d["scene"], "Question33") << "at once";
  EXPECT_EQ(d["lives"], 10);
}

TEST_F(GrowTheTree, DraggedThingsKeepTheirGripAndAreNeverHeldOnScreen) {
  // Taken 10 units left of and 5 above the seeds' centre, and let go past the right edge of the screen.
  game.run("drag 90 175 475 150");
  json seeds = find("Seeds.png");
  // The grip offset is kept throughout the drag: held 10 left of and 5 above the centre, and let
  // go at (475, 150), the seeds' centre ends at (485, 155). The second drag holds them 5 left and
  // 5 above, so a release at (60, 260) leaves them at (65, 265).
  EXPECT_EQ(seeds["x"], 485);
  EXPECT_EQ(seeds["y"], 155);
  // Back into view the same way: dropped anywhere but on the glass, the seeds just lie there.
  game.run("drag 480 150 60 260\nwait 300");
  seeds = find("Seeds.png");
  EXPECT_EQ(seeds["x"], 65);
  EXPECT_EQ(seeds["y"], 265);
  const json d = dump();
  EXPECT_EQ(d["lives"], 10);
  EXPECT_FALSE(heard(d, "click"));
  EXPECT_FALSE(objectShowing(d, "WaterGlass.png").is_null());
  EXPECT_TRUE(objectShowing(d, "Tree.png").is_null());
}

TEST_F(GrowTheTree, OnceSownTheSeedsTakeNoMoreTouches) {
  growTheTree();
  // The drag starts where the seeds were sown. The empty sound list asserted below can only cover
  // this drag because growTheTree ends with a dump, which has already reported the click of the
  // sowing.
  game.run("drag 240 180 400 280\nwait 300");
  const json d = dump();
  EXPECT_TRUE(d["sounds"].empty());
  EXPECT_EQ(d["lives"], 10);
}

TEST_F(GrowTheTree, OnceTheTreeStandsTheWordIsTakenFromTheTitleAndDroppedAnywhereForFree) {
  growTheTree();
  dump();
  const json word = find("Christmas");
  // The touch is sent as separate down, move and up lines so that a dump can be taken while the
  // word is still held.
  game.run("down " + at(word["x"], word["y"]));
  json d = dump();
  EXPECT_EQ(alphaOf(d, "Christmas"), 1) << "touched, the word shows";
  EXPECT_LT(objectShowing(d, "Christmas")["w"].get<float>(), word["w"].get<float>()) << "and flashes";
  game.run("move 300 200\nup 300 200\nwait 300");
  // The word's place is looked up before each drag because every drop moves it. None of the three
  // drops is on the tree, and the last one decides where the word must lie in the end.
  for (const char* to : {"450 110", "40 60", "300 300"}) {
    const json w = find("Christmas");
    game.run("drag " + at(w["x"], w["y"]) + " " + std::string(to) + "\nwait 300");
  }
  d = dump();
  const json dropped = objectShowing(d, "Christmas");
  EXPECT_EQ(dropped["alpha"], 1) << "left where it was dropped";
  EXPECT_EQ(dropped["x"], 300);
  EXPECT_EQ(dropped["y"], 300);
  EXPECT_EQ(d["lives"], 10);
  EXPECT_FALSE(heard(d, "incorrect"));
  EXPECT_EQ(alphaOf(d, "ChristmasTreeOn.png"), 0) << "no lights without the word on the tree";
}

TEST_F(GrowTheTree, TheWordOnTheTreeLightsItAndTakesNoMoreTouches) {
  lightTheTree();
  // The first tap is at the point where the word was dropped, the second where the word stood in
  // the title.
  game.run("tap 160 200\ntap 355 35\nwait 300");
  const json d = dump();
  EXPECT_EQ(d["lives"], 10) << "neither the lit tree nor the title's word reacts";
  EXPECT_TRUE(d["sounds"].empty());
}

TEST_F(GrowTheTree, InAMirrorRunThePlayerDragsWhatTheySeeWhereTheySeeIt) {
  // The mode is set before the run is started again, since the run that SetUp began is not a
  // mirrored one. Mirrored places are 480 minus the usual x: the seeds go from 100 to 380, the
  // title's word from 355 to 125 and the tree from 160 to 320.
  playerMode = "mirror";
  wantsMirrorMode = true;
  startRunAt("Question32");
  json d = dump();
  const json seeds = objectShowing(d, "Seeds.png"), word = objectShowing(d, "Christmas");
  EXPECT_EQ(seeds["x"], 380) << "the seeds lie on the right of the flipped picture";
  EXPECT_EQ(word["x"], 125) << "and the title's word is still on the word";
  // Taken 8 units right of the seeds' centre as the player sees them, and let go beside the glass.
  game.run("drag 388 180 300 250");
  // The grip also has to hold in the flipped picture: taken at 388, which is 8 right of the
  // centre, and let go at 300, the seeds end at 300 - 8 = 292. An offset applied the wrong way
  // round would give 308.
  EXPECT_EQ(objectShowing(dump(), "Seeds.png")["x"], 292);
  dragTo("Seeds.png", 240, 180);
  dragTo("Christmas", 320, 200);
  d = dump();
  EXPECT_EQ(alphaOf(d, "ChristmasTreeOn.png"), 1);
  EXPECT_EQ(objectShowing(d, "ChristmasTreeOn.png")["x"], 320);
  dragTo("CandyCane.png", 320, 200);
  d = dump();
  EXPECT_EQ(d["scene"], "Question33");
  EXPECT_EQ(d["lives"], 10);
}

// What each of these costs, from the scene at the given stage.
struct CaneOrWordMistake {
  // Becomes part of the generated test's name, so it has to be unique in the list and made of
  // letters, digits or underscores only.
  const char* name;
  int stage;  // 0: seeds unsown; 1: the tree stands; 2: its lights are on
  const char* what;
  const char* move;  // the protocol lines that make the mistake, at the object's place "X Y"
  int livesLost;
};

class Mistakes : public GrowTheTree, public testing::WithParamInterface<CaneOrWordMistake> {};

TEST_P(Mistakes, CostALifeEach) {
  const CaneOrWordMistake& m = GetParam();
  // The stages build on each other: stage 2 first passes through stage 1 and then puts the word on
  // the tree.
  if (m.stage >= 1) growTheTree();
  if (m.stage >= 2) {
    dragOntoTheTree("Christmas");
    game.run("wait 300");
  }
  dump();
  const json o = find(m.what);
  std::string lines = m.move;
  // Each pass replaces the first "X Y" left with the object's place, until none remains; the
  // numbers put in never contain the pattern, so the loop ends. The place is read once, so every
  // touch in a case goes to where the object stood before the mistake.
  for (size_t p; (p = lines.find("X Y")) != std::string::npos;) lines.replace(p, 3, at(o["x"], o["y"]));
  game.run(lines);
  const json d = dump();
  EXPECT_EQ(d["lives"], 10 - m.livesLost);
  EXPECT_TRUE(heard(d, "incorrect"));
  EXPECT_EQ(d["scene"], "Question32");
}

// For the cane, the cases cover each way of letting go without hanging it on the lit tree: a plain
// tap, a drop on the bare tree, a drop elsewhere and a cancelled touch. Repeated mistakes add up,
// so three taps cost three lives.
INSTANTIATE_TEST_SUITE_P(
    Question32, Mistakes,
    testing::Values(CaneOrWordMistake{"TheWordBeforeTheTree", 0, "Christmas", "tap X Y", 1},
                    CaneOrWordMistake{"TheWordBeforeTheTreeTwice", 0, "Christmas", "tap X Y\nwait 100\ntap X Y", 2},
                    CaneOrWordMistake{"TheWordDraggedBeforeTheTree", 0, "Christmas", "drag X Y 160 200", 1},
                    CaneOrWordMistake{"ATapOnTheCaneAtTheStart", 0, "CandyCane.png", "tap X Y", 1},
                    CaneOrWordMistake{"TheCaneOnTheBareTree", 1, "CandyCane.png", "drag X Y 160 200", 1},
                    CaneOrWordMistake{"TheCaneTakenAwayFromTheLitTree", 2, "CandyCane.png", "drag X Y 330 290", 1},
                    CaneOrWordMistake{"TheCaneLostOnTheWayToTheLitTree", 2, "CandyCane.png",
                                      "down X Y\nmove 300 200\ncancel 300 200", 1},
                    CaneOrWordMistake{"ThreeTapsOnTheCane", 2, "CandyCane.png", "tap X Y\ntap X Y\ntap X Y", 3}),
    [](const auto& info) { return std::string(info.param.name); });

// Before the tree has grown, the title's word costs a life and stays on the title: it is not taken along, and the
// dark place where the tree will stand does not light up under it.
TEST_F(GrowTheTree, BeforeTheTreeStandsTheWordCannotBeTakenFromTheTitle) {
  const json before = find("Christmas");
  game.run("drag " + at(before["x"], before["y"]) + " 160 200\nwait 300");
  json d = dump();
  const json word = objectShowing(d, "Christmas");
  ASSERT_FALSE(word.is_null());
  EXPECT_EQ(word["x"], before["x"]);
  EXPECT_EQ(word["y"], before["y"]);
  EXPECT_EQ(word["alpha"], 0) << "still out of sight";
  EXPECT_EQ(alphaOf(d, "ChristmasTreeOn.png"), 0);
  EXPECT_EQ(d["lives"], 9);

  // Once the tree stands, the same word is taken from the title and lights it.
  growTheTree();
  // This drag starts from the title again, which only works because the refused attempt neither
  // moved the word nor made it deaf to touches. The life lost earlier stays lost, hence 9 at the
  // end.
  dragOntoTheTree("Christmas");
  d = dump();
  EXPECT_EQ(alphaOf(d, "ChristmasTreeOn.png"), 1);
  EXPECT_EQ(d["lives"], 9);
}

TEST_F(GrowTheTree, TheCaneThatCostALifeStaysWhereItWasDroppedAndStillHangsOnTheLitTree) {
  // The cane is moved while the seeds are still unsown, which costs the life. The later drag
  // starts from (330, 250), not from the cane's first place.
  dragTo("CandyCane.png", 330, 250);
  EXPECT_EQ(lives(), 9);
  const json cane = find("CandyCane.png");
  EXPECT_EQ(cane["x"], 330);
  EXPECT_EQ(cane["y"], 250);
  lightTheTree();
  dragOntoTheTree("CandyCane.png");
  const json d = dump();
  EXPECT_EQ(d["scene"], "Question33");
  EXPECT_EQ(d["lives"], 9);
}

// ---------------- Question 33: cracker arithmetic ----------------

class CrackerSum : public QuestionsThirtyOneToThirtyFive {
 protected:
  void SetUp() override { startRunAt("Question33"); }

  struct Sum {
    int a = 0, b = 0, c = 0;
    // The number of taps that solves the question. With the ranges tested below it runs from 4 + 5
    // - 8 = 1 to 13 + 10 - 4 = 19.
    int target() const { return a + b - c; }
  };
  // The three numbers of the title "Tap the cracker A + B - C times!".
  Sum sumShown() {
    const json d = dump();
    for (const auto& o : d["objects"]) {
      const std::string text = str(o["text"]);
      Sum s;
      if (std::sscanf(text.c_str(), "Tap the cracker %d + %d - %d times!", &s.a, &s.b, &s.c) == 3) return s;
    }
    ADD_FAILURE() << "no sum in the title";
    return {};
  }
  // Enters the question again and again until the wanted sum is drawn. A target of 1 comes only
  // from 4 + 5 - 8, one of 10 * 6 * 5 = 300 combinations, which is why the cap is as high as 3000
  // tries.
  void enterWithTarget(int target) {
    for (int tries = 0; tries < 3000; ++tries) {
      if (sumShown().target() == target) return;
      enter("Question33");
    }
    FAIL() << "the sum never came to " << target;
  }
  // Every tap is followed by 50 ms, the last one included, so the timed tests have to count those
  // 50 ms as part of the wait after it.
  void tapCracker(int times = 1) {
    for (int i = 0; i < times; ++i) game.run("tap 240 160\nwait 50");
  }
  // Asks for both halves of the change: the cracked picture fully visible and the whole one gone.
  // A cracked picture lying over a whole cracker would not count.
  bool cracked() {
    const json d = dump();
    return alphaOf(d, "CrackerCracked.png") == 1 && objectShowing(d, "Cracker.png").is_null();
  }
};

TEST_F(CrackerSum, TheTitleShowsASumAndTheWholeCrackerLiesOverNothing) {
  const json d = dump();
  const Sum sum = sumShown();
  EXPECT_GE(sum.a, 4);
  EXPECT_LE(sum.a, 13);
  const json cracker = objectShowing(d, "Cracker.png");
  ASSERT_FALSE(cracker.is_null());
  EXPECT_EQ(cracker["x"], 240);
  EXPECT_EQ(cracker["y"], 160);
  EXPECT_EQ(cracker["w"], 410);
  EXPECT_EQ(alphaOf(d, "CrackerCracked.png"), 0);
}

TEST_F(CrackerSum, OverManyEntriesTheNumbersStayInTheirRangesAndTheSumIsNeverShownWorkedOut) {
  std::set<int> as, bs, cs;
  for (int entry = 0; entry < 150; ++entry) {
    const Sum s = sumShown();
    as.insert(s.a);
    bs.insert(s.b);
    cs.insert(s.c);
    EXPECT_GE(s.target(), 1);
    EXPECT_LE(s.target(), 19);
    enter("Question33");
  }
  // The sets are sorted, so the first and last elements are the smallest and largest values drawn.
  // With whole numbers from 4 to 13, a size of 10 means that each value turned up; the same
  // reasoning gives 6 values for 5 to 10 and 5 values for 4 to 8.
  EXPECT_EQ(*as.begin(), 4);
  EXPECT_EQ(*as.rbegin(), 13);
  EXPECT_EQ(as.size(), 10u);
  EXPECT_EQ(*bs.begin(), 5);
  EXPECT_EQ(*bs.rbegin(), 10);
  EXPECT_EQ(bs.size(), 6u);
  EXPECT_EQ(*cs.begin(), 4);
  EXPECT_EQ(*cs.rbegin(), 8);
  EXPECT_EQ(cs.size(), 5u);
}

TEST_F(CrackerSum, TheRightNumberOfTapsCracksItThreeSecondsLaterAndMovesOnASecondAfterThat) {
  const int target = sumShown().target();
  tapCracker(target - 1);
  json d = dump();
  EXPECT_TRUE(heard(d, "click"));
  EXPECT_FALSE(heard(d, "incorrect"));
  game.run("wait 5000");
  EXPECT_FALSE(cracked()) << "one tap short, nothing happens";

  game.run("tap 240 160");  // the last right tap
  // Counting only the waits after the last right tap, the checks fall at 2900 ms (still whole),
  // 3050 (cracked), 3850 (still this question) and 4000 (moved on). The extra tap at 3050 must
  // neither cost a life nor delay the change.
  game.run("wait 2900");
  EXPECT_FALSE(cracked());
  game.run("wait 150");
  EXPECT_TRUE(cracked());
  EXPECT_EQ(scene(), "Question33");
  game.run("tap 240 160\nwait 800");
  EXPECT_EQ(scene(), "Question33");
  game.run("wait 150");
  d = dump();
  EXPECT_EQ(d["scene"], "Question34");
  EXPECT_EQ(d["lives"], 10) << "a tap on the cracked cracker counts for nothing";
}

TEST_F(CrackerSum, WithASumOfOneASingleTapAndFourSecondsPass) {
  enterWithTarget(1);
  // One tap is already the whole sum, so the 4000 ms are the three seconds until the crack plus
  // the one second until the next question.
  game.run("tap 240 160\nwait 4000");
  const json d = dump();
  EXPECT_EQ(d["scene"], "Question34");
  EXPECT_EQ(d["lives"], 10);
}

TEST_F(CrackerSum, EveryTapBeyondTheSumCostsALifeAndStartsTheWaitAgain) {
  const int target = sumShown().target();
  tapCracker(target);
  game.run("wait 1500");
  for (int extra = 1; extra <= 3; ++extra) {
    tapCracker();
    EXPECT_EQ(lives(), 10 - extra);
    // By the check below, 50 + 1500 + 50 + 1500 = 3100 ms have passed since the tap before this
    // one. Without a fresh start of the three seconds the cracker would already be cracked.
    game.run("wait 1500");
    EXPECT_FALSE(cracked()) << "the wait started again with tap " << target + extra;
  }
  game.run("wait 1550");
  EXPECT_TRUE(cracked()) << "three seconds after the last tap";
  game.run("wait 1100");
  const json d = dump();
  EXPECT_EQ(d["scene"], "Question34");
  EXPECT_EQ(d["lives"], 7);
}

TEST_F(CrackerSum, TapsBesideTheCrackerCostNothing) {
  // The cracker is 410 wide around x = 240, so its left edge is at 35, and the taps at x = 20 and
  // x = 10 fall outside it. The other two are on the title above it and below the cracker.
  game.run("tap 240 40\ntap 20 300\ntap 240 260\ntap 10 60\nwait 4000");
  const json d = dump();
  EXPECT_EQ(d["lives"], 10);
  EXPECT_TRUE(d["sounds"].empty());
}

TEST_F(CrackerSum, ATapBeyondTheSumOnTheLastLifeLeavesNoCrackAndAContinueStartsAfresh) {
  startRunAt("Question33", 1);
  game.run("ads available");
  const int target = sumShown().target();
  // The last of these taps spends the only life, but the one before it had already completed the
  // sum and started the three seconds. The 5000 ms waited under the offer would therefore show a
  // crack if the countdown had kept running.
  tapCracker(target + 1);
  ASSERT_EQ(dump()["continueOffer"], true);
  game.run("wait 5000");
  EXPECT_FALSE(cracked()) << "no crack under the continue offer";
  continueAfterVideo();
  // A second long wait shows that nothing from the old countdown is carried into the new scene.
  // The sum is read again afterwards, as the continue may have drawn another one.
  game.run("wait 5000");
  EXPECT_FALSE(cracked()) << "the new cracker waits for its own taps";
  EXPECT_EQ(scene(), "Question33");
  tapCracker(sumShown().target());
  game.run("wait 4100");
  const json d = dump();
  EXPECT_EQ(d["scene"], "Question34");
  EXPECT_EQ(d["lives"], 10);
}

// Random sums on a few seeds: the right count of taps solves each.
class CrackerOnSeed : public QuestionsThirtyOneToThirtyFive, public testing::WithParamInterface<uint32_t> {
 protected:
  CrackerOnSeed() : QuestionsThirtyOneToThirtyFive(GetParam()) {}
};

TEST_P(CrackerOnSeed, TheTitlesSumOfTapsSolves) {
  startRunAt("Question33");
  // Stays 0 if no title matches, which the ASSERT below catches before any tap is made.
  int target = 0;
  const json d0 = dump();
  for (const auto& o : d0["objects"]) {
    int a = 0, b = 0, c = 0;
    if (std::sscanf(str(o["text"]).c_str(), "Tap the cracker %d + %d - %d times!", &a, &b, &c) == 3) target = a + b - c;
  }
  ASSERT_GE(target, 1);
  for (int i = 0; i < target; ++i) game.run("tap 240 160\nwait 50");
  game.run("wait 4100");
  const json d = dump();
  EXPECT_EQ(d["scene"], "Question34");
  EXPECT_EQ(d["lives"], 10);
}

INSTANTIATE_TEST_SUITE_P(Question33, CrackerOnSeed, testing::Values(3u, 33u, 333u, 2024u));

// ---------------- Question 34: snowflakes remembered ----------------

class SnowflakeCount : public QuestionsThirtyOneToThirtyFive {
 protected:
  void SetUp() override { startRunAt("Question34"); }

  // The short wait keeps the taps apart, so that each counts as a step of its own.
  void up(int times) {
    for (int i = 0; i < times; ++i) game.run("tap 400 90\nwait 20");
  }
  void down(int times) {
    for (int i = 0; i < times; ++i) game.run("tap 400 210\nwait 20");
  }
  void submit() { tapOn("Submit"); }
  // The counter's text: the green text below the up button.
  std::string countShown() {
    const json d = dump();
    // The count is found by its place, because its text is the very thing being asked for and
    // changes with every step.
    for (const auto& o : d["objects"])
      if (o["kind"] == "text" && o["x"] == 400 && o["y"] == 150) return str(o["text"]);
    ADD_FAILURE() << "no count on screen";
    return "";
  }
};

TEST_F(SnowflakeCount, ThreeStillSnowflakesAndACounterFromNought) {
  const json d = dump();
  const std::vector<json> flakes = objectsShowing(d, "Snowflake.png");
  ASSERT_EQ(flakes.size(), 3u);
  for (size_t i = 0; i < flakes.size(); ++i) {
    EXPECT_EQ(flakes[i]["x"], 70 + 100 * static_cast<int>(i));
    EXPECT_EQ(flakes[i]["y"], 160);
    EXPECT_EQ(flakes[i]["w"], 97);
    EXPECT_EQ(flakes[i]["touchable"], false) << "they do not react";
  }
  const std::vector<json> buttons = objectsShowing(d, "CounterButton.png");
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0]["y"], 90);
  EXPECT_EQ(buttons[0]["rotation"], 0);
  EXPECT_EQ(buttons[1]["y"], 210);
  // Both buttons use the same picture; the lower one is turned by 180 degrees to point down.
  EXPECT_EQ(buttons[1]["rotation"], 180);
  EXPECT_EQ(countShown(), "0");
  const json submitButton = objectShowing(d, "ButtonRed.png");
  EXPECT_EQ(submitButton["x"], 240);
  EXPECT_EQ(submitButton["y"], 260);
  EXPECT_NEAR(submitButton["w"].get<float>(), 112, 0.01);
}

struct Count {
  const char* name;
  int ups, downs;
  bool solves;
};

class SubmitCount : public SnowflakeCount, public testing::WithParamInterface<Count> {};

TEST_P(SubmitCount, OnlyFourteenMovesOn) {
  up(GetParam().ups);
  down(GetParam().downs);
  // The counter buttons click too. This dump takes their clicks out of the way, so that the check
  // for no click after a wrong number looks at the submit alone.
  dump();
  submit();
  const json d = dump();
  if (GetParam().solves) {
    EXPECT_TRUE(heard(d, "click"));
    EXPECT_EQ(d["scene"], "Question35") << "at once";
    EXPECT_EQ(d["lives"], 10);
  } else {
    EXPECT_TRUE(heard(d, "incorrect"));
    EXPECT_FALSE(heard(d, "click"));
    EXPECT_EQ(d["scene"], "Question34");
    EXPECT_EQ(d["lives"], 9);
  }
}

// What counts is the number shown at the submit, not the way there: 15 up and 1 down gives 14 and
// solves. 14 up and 20 down stops at 0 and fails, although 14 was reached in between.
INSTANTIATE_TEST_SUITE_P(Question34, SubmitCount,
                         testing::Values(Count{"Fourteen", 14, 0, true}, Count{"FifteenLessOne", 15, 1, true},
                                         Count{"Thirteen", 13, 0, false}, Count{"Fifteen", 15, 0, false},
                                         Count{"TheThreeOnScreen", 3, 0, false}, Count{"Nought", 0, 0, false},
                                         Count{"FourteenAndBackToNought", 14, 20, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SnowflakeCount, TheCountClicksAndPopsAtEachStepAndNeverGoesBelowNought) {
  down(3);
  EXPECT_TRUE(heard(dump(), "click")) << "even at 0 the button clicks";
  EXPECT_EQ(countShown(), "0");
  // A single step up after three steps down at 0 must show 1, which proves that the surplus steps
  // were dropped and not stored as a debt.
  up(1);
  const json d = dump();
  // Measured 20 ms after the step, while the text is still popping; the same text 400 ms later
  // gives the height at rest to compare with.
  const json count = objectShowing(d, "1");
  ASSERT_FALSE(count.is_null());
  game.run("wait 400");
  EXPECT_LT(count["h"].get<float>(), objectShowing(dump(), "1")["h"].get<float>()) << "the count pops";
  up(24);
  EXPECT_EQ(countShown(), "25") << "no upper limit";
  down(11);
  EXPECT_EQ(countShown(), "14");
  submit();
  EXPECT_EQ(scene(), "Question35");
}

TEST_F(SnowflakeCount, AWrongSubmitKeepsTheCountAndEachCostsALife) {
  up(13);
  submit();
  game.run("wait 300");
  // The second submit sends the same 13 without touching the counter, so it costs another life.
  // One step up then makes 14, which shows that the count survived both refusals.
  submit();
  EXPECT_EQ(lives(), 8);
  EXPECT_EQ(countShown(), "13");
  up(1);
  submit();
  const json d = dump();
  EXPECT_EQ(d["scene"], "Question35");
  EXPECT_EQ(d["lives"], 8);
}

TEST_F(SnowflakeCount, TouchesOnTheSnowflakesAndBesideCostNothing) {
  game.run("tap 70 160\ntap 170 160\ntap 270 160\ntap 240 35\ntap 20 300\ntap 400 260\nwait 300");
  const json d = dump();
  EXPECT_EQ(d["lives"], 10);
  EXPECT_TRUE(d["sounds"].empty());
  EXPECT_EQ(countShown(), "0");
}

// ---------------- Question 35: the elf in the windows ----------------

class ElfInTheWindows : public QuestionsThirtyOneToThirtyFive {
 protected:
  void SetUp() override { startRunAt("Question35"); }

  // Left to right, then top to bottom; the index is the window number used by all helpers here.
  // The elf's place is compared with these values exactly, so they must match the scene to the
  // unit.
  static constexpr std::array<std::pair<float, float>, 4> kWindows = {{{160, 205}, {320, 205}, {160, 247}, {320, 247}}};

  // The window (0 to 3) the elf is in; -1 when he is in none.
  int elfWindow() {
    const json elf = objectShowing(dump(), "ElfGreen.png");
    for (size_t i = 0; i < kWindows.size(); ++i)
      if (elf["x"] == kWindows[i].first && elf["y"] == kWindows[i].second) return static_cast<int>(i);
    return -1;
  }
  // Frame by frame until he has just hopped, so that a tap lands before his next hop.
  int awaitHop() {
    const int from = elfWindow();
    for (int frame = 0; frame < 60; ++frame) {
      game.run("frames 1");
      const int now = elfWindow();
      if (now != from) return now;
    }
    ADD_FAILURE() << "the elf never hopped";
    return from;
  }
  // The next window in order, wrapping from 3 to 0, so it is never the one the elf is in.
  int anEmptyWindow(int elf) { return (elf + 1) % 4; }
  void tapWindow(int window, float dx = 0, float dy = 0) {
    const auto& [x, y] = kWindows[static_cast<size_t>(window)];
    game.run("tap " + at(x + dx, y + dy));
  }
};

TEST_F(ElfInTheWindows, TheHouseItsFourWindowsAndTheElfInOneOfThem) {
  const json d = dump();
  const json house = objectShowing(d, "GingerbreadHouse.png");
  EXPECT_EQ(house["x"], 240);
  EXPECT_EQ(house["y"], 170);
  const std::vector<json> windows = objectsShowing(d, "GingerbreadWindow.png");
  const std::vector<json> frames = objectsShowing(d, "GingerbreadWindowOverlay.png");
  ASSERT_EQ(windows.size(), 4u);
  ASSERT_EQ(frames.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    for (const json& o : {windows[i], frames[i]}) {
      EXPECT_EQ(o["x"], kWindows[i].first) << "window " << i + 1;
      EXPECT_EQ(o["y"], kWindows[i].second) << "window " << i + 1;
      EXPECT_EQ(o["w"], 44);
    }
    EXPECT_EQ(frames[i]["touchable"], false) << "the frames do not react";
  }
  EXPECT_GE(elfWindow(), 0);
  const json elf = objectShowing(d, "ElfGreen.png");
  EXPECT_NEAR(elf["w"].get<float>(), 119 * 0.3f, 0.01);
  // Bottom to top: windows, elf, frames.
  std::vector<std::string> order;
  for (const auto& o : d["objects"]) {
    const std::string image = str(o["image"]);
    if (image == "GingerbreadWindow.png" || image == "ElfGreen.png" || image == "GingerbreadWindowOverlay.png")
      if (order.empty() || order.back() != image) order.push_back(image);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"GingerbreadWindow.png", "ElfGreen.png", "GingerbreadWindowOverlay.png"}));
}

TEST_F(ElfInTheWindows, HeHopsEvery400msAndNeverStaysInAWindow) {
  awaitHop();
  std::set<int> visited;
  for (int hop = 0; hop < 40; ++hop) {
    const int from = elfWindow();
    visited.insert(from);
    // 400 ms are 24 frames at 60 frames a second. After the hop awaited above, 23 frames must
    // leave him where he is and the 24th must move him, so a hop one frame early or late fails.
    game.run("frames 23");
    ASSERT_EQ(elfWindow(), from) << "still there a frame before the hop";
    game.run("frames 1");
    const int to = elfWindow();
    ASSERT_GE(to, 0);
    ASSERT_NE(to, from) << "hop " << hop;
  }
  EXPECT_EQ(visited, (std::set<int>{0, 1, 2, 3}));
}

TEST_F(ElfInTheWindows, OverManyEntriesHeStartsInEveryWindow) {
  std::set<int> first = {elfWindow()};
  for (int entry = 0; entry < 100 && first.size() < 4; ++entry) {
    game.run("wait 100\ngoto Question35\nframes 1");
    first.insert(elfWindow());
  }
  EXPECT_EQ(first, (std::set<int>{0, 1, 2, 3}));
}

// Where on his window a touch catches the elf: through the frame, which lies over him.
class CatchTheElf : public ElfInTheWindows, public testing::WithParamInterface<std::pair<float, float>> {};

TEST_P(CatchTheElf, ATouchOnHimThroughTheFrameCatchesHim) {
  const int window = awaitHop();
  tapWindow(window, GetParam().first, GetParam().second);
  const json d = dump();
  EXPECT_TRUE(heard(d, "click"));
  EXPECT_FALSE(heard(d, "incorrect"));
  EXPECT_EQ(d["scene"], "Question36") << "at once";
  EXPECT_EQ(d["lives"], 10);
}

// The elf is about 35.7 wide, 17.85 to either side of the centre, so offsets of 15 are near his
// edges but still on him. The frame over him takes no touches and must let these through.
INSTANTIATE_TEST_SUITE_P(Question35, CatchTheElf,
                         testing::Values(std::pair<float, float>{0, 0}, std::pair<float, float>{-15, -12},
                                         std::pair<float, float>{15, 13}));

TEST_F(ElfInTheWindows, TouchesThatMissHimCostALifeEach) {
  // The test makes eight misses in all, three on empty windows, one on the frame and four
  // elsewhere, which leaves two lives. Adding more than one miss would use up the last life and
  // end the run's normal course.
  int expected = 10;
  const std::vector<std::pair<float, float>> elsewhere = {{240, 100}, {240, 35}, {240, 200}, {20, 300}};
  for (int round = 0; round < 3; ++round) {
    const int elf = awaitHop();
    tapWindow(anEmptyWindow(elf));
    EXPECT_EQ(lives(), --expected) << "an empty window";
  }
  // Beside him on the frame of his own window, the house, the title, the snow.
  const int elf = awaitHop();
  tapWindow(elf, 0, -20);
  EXPECT_EQ(lives(), --expected) << "the frame above his hat";
  // No wait for a hop is needed here: all these points lie outside the four windows, so they miss
  // the elf wherever he is.
  for (const auto& [x, y] : elsewhere) {
    game.run("tap " + at(x, y));
    EXPECT_EQ(lives(), --expected) << x << ", " << y;
  }
  EXPECT_EQ(scene(), "Question35");
}

TEST_F(ElfInTheWindows, OnTheLastLifeAMissStopsHimUnderTheContinueOfferAndAContinueSetsHimHoppingAgain) {
  startRunAt("Question35", 1);
  game.run("ads available");
  const int elf = awaitHop();
  tapWindow(anEmptyWindow(elf));
  ASSERT_EQ(dump()["continueOffer"], true);
  // Long enough for five hops, had he gone on hopping.
  game.run("wait 2000");
  EXPECT_EQ(elfWindow(), elf) << "he stays in his window";
  continueAfterVideo();
  EXPECT_EQ(lives(), 10);
  // Fails if he stays put after the continue, and otherwise gives the tap below a full interval in
  // which to catch him.
  const int caughtIn = awaitHop();
  tapWindow(caughtIn);
  EXPECT_EQ(scene(), "Question36");
}

}  // namespace
