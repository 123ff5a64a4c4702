// Questions 1 to 5 played through the command protocol, as a player would: taps, drags and shakes where the
// objects are on screen, read back from the dump.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/run.h"
#include "core/snow.h"
#include "core/startup.h"
#include "eng.h"
#include "question_fixture.h"
#include "scene_layout.h"
#include "support/harness.h"

namespace {

using namespace qtest;

// Helpers that steer the game by what is on screen instead of by fixed timing. They keep no state
// of their own: positions are read from a new dump whenever they are needed, because the present
// moves and the calendar differs from entry to entry. For Question 3 they step frames until the
// present stands at a chosen height, then throw and wait for the outcome. For Question 5 they
// re-enter the scene until a wanted day is drawn and work out where the other days lie. A test has
// to call startRunAt before using them.
class FirstQuestions : public QuestionRun {
 protected:
  // ---- Question 3 ----
  struct PresentView {
    std::string image;
    float y = 0;
  };
  // Finds the present by the start of its picture's name, so that it is still found as hits change
  // the picture. An object without a picture is read as an empty name and passed over.
  PresentView present() {
    const json d = dump();
    for (const auto& o : d["objects"]) {
      const std::string image = o["image"].is_string() ? o["image"].get<std::string>() : "";
      if (image.rfind("OrangePresent", 0) == 0) return {image, o["y"].get<float>()};
    }
    ADD_FAILURE() << "no present on screen";
    // ADD_FAILURE does not stop the test, so callers go on with an empty name and height 0. That
    // is 160 units off the snowball's line and does not pass for a present within reach.
    return {};
  }
  // Frame by frame until the present is where `when` (its height, its move since the last frame) wants it.
  void waitForPresent(const std::function<bool(float y, float dy)>& when) {
    // Read before the first step, so that dy is one frame's move from the first check on.
    float last = present().y;
    // At 2 units a frame between heights 60 and 300, as on the tablet screen below, the way down
    // and back up takes 240 frames, so 400 cover more than one round.
    for (int i = 0; i < 400; ++i) {
      game.run("frames 1");
      const float y = present().y;
      if (when(y, y - last)) return;
      last = y;
    }
    // FAIL marks the test as failed but returns from this helper only; the caller still carries on
    // with its throw.
    FAIL() << "the present never came where it was awaited";
  }
  // In line with the snowball's rest height: the throw meets it.
  void awaitPresentInLine() {
    // The band runs from 140 to 180, and the direction of travel does not matter. At 2 units a
    // frame the present needs about 20 frames to cross it.
    waitForPresent([](float y, float) { return std::abs(y - HEIGHT / 2) <= 20; });
  }
  // Low and still sinking: it turns at the bottom and stays below the throw's path while the snowball passes.
  void awaitPresentOutOfLine() {
    // y grows downward, so dy > 0 means sinking. With the turn at maxVisibleY - 40, the present
    // still has 18 to 32 units to go, which is 9 to 16 frames down and as many back up to the same
    // height. Without the check on dy, a present already rising towards the throw's path would be
    // accepted.
    waitForPresent([](float y, float dy) { return dy > 0 && y >= maxVisibleY - 72 && y <= maxVisibleY - 58; });
  }
  void throwSnowball() { tapOn("Snowball.png"); }
  void hitPresent() {
    awaitPresentInLine();
    throwSnowball();
    // Long enough for the snowball to hit and return to rest, so that the next throw starts from x
    // 42 again.
    game.run("wait 400");
  }
  void missPresent() {
    awaitPresentOutOfLine();
    throwSnowball();
    // Longer than after a hit, since the snowball has to fly past the present before the life is
    // lost and it comes back.
    game.run("wait 600");
  }

  // ---- Question 5 ----
  void enterQuestion5ShowingDay(int k) {
    // The day is drawn on entry, so the scene is entered again until k comes up. It is entered at
    // least once, even if k is already showing. Were the six days equally likely, 200 misses in a
    // row would have a chance far below one in a trillion.
    for (int tries = 0; tries < 200; ++tries) {
      game.run("wait 100\ngoto Question5\nwait 100");
      if (dayShown(dump()) == k) return;
    }
    FAIL() << "the calendar never showed day " << k;
  }
  // A day square's centre, counting along the rows from the square that shows day k.
  struct Square {
    float x, y;
    // Counted from 0 at the top row of squares.
    int row;
  };
  // Needs Question 5 on screen, and the result holds for this entry only, because the next one may
  // draw another day. The day must not lie before the first square, or the index turns negative
  // and the division and remainder below no longer give a row and column.
  Square squareOfDay(int day) {
    const json d = dump();
    const json calendar = objectShowing(d, "Calendar.png");
    const json number = objectShowing(d, std::to_string(dayShown(d)));
    // Centre of the top left square, measured from the calendar's own top left corner. With the
    // 241 by 207 picture centred at (240, 160), this gives x = 240 - 120.5 + 20.5 = 140 and y =
    // 160 - 103.5 + 53.5 = 110.
    const float firstX = calendar["x"].get<float>() - 241.0f / 2 + 20.5f;
    const float firstY = calendar["y"].get<float>() - 207.0f / 2 + 53.5f;
    // Rounding to the nearest square absorbs small offsets of the number from the square's centre.
    // A number at (206, 110) gives column (206 - 140) / 33 = 2 in row 0, so index 2.
    const int shownIndex = static_cast<int>(std::lround((number["x"].get<float>() - firstX) / kPitch)) +
                           7 * static_cast<int>(std::lround((number["y"].get<float>() - firstY) / kPitch));
    // With day 1 on index 2, day 25 gets 2 + 25 - 1 = 26, which is row 3, column 5, centred at
    // (305, 209). With day 6 there, it gets index 21, the first square of the same row, at (140,
    // 209).
    const int index = shownIndex + day - dayShown(d);
    return {firstX + kPitch * static_cast<float>(index % 7), firstY + kPitch * static_cast<float>(index / 7),
            index / 7};
  }
  // Distance between the centres of neighbouring squares, the same across and down.
  static constexpr float kPitch = 33;
};

// ---------------- What each scene shows at entry ----------------

struct Layout {
  const char* scene;
  TitleBox title;
  // Listed from the bottom of the drawing order to the top, so the order of the entries is itself
  // checked.
  std::vector<Shown> shown;
};
// Googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Layout. Without it, a failing case would be printed as raw bytes.
void PrintTo(const Layout& c, std::ostream* os) { *os << c.scene; }

class FirstScenesAtEntry : public FirstQuestions, public testing::WithParamInterface<Layout> {};

TEST_P(FirstScenesAtEntry, ObjectsStandInOrderWhereTheRiddleNeedsThem) {
  startRunAt(GetParam().scene);
  // The table does not hold the title's wording, so the text found here is passed on to identify
  // the kTitle entry in the order check.
  const std::string title = expectTitle(GetParam().title);
  expectBottomToTop(dump(), title, GetParam().shown);
}

// The scene name becomes part of the test name, so it has to be unique in the table and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Questions1To5, FirstScenesAtEntry,
                         testing::Values(Layout{"Question1",
                                                {.width = 360, .size = 22, .y = 35, .color = {50, 50, 50}},
                                                {{"SummerBackground.png", 240, 160, 700, 380},
                                                 {kTitle, 240, 35, -1, -1},
                                                 {kRect, 240, 160, 480, 320}}},
                                         // The switch lies under the tree, at its centre.
                                         Layout{"Question2",
                                                {.width = 400, .size = 20, .y = 35},
                                                {{"Background.png", 240, 160, 700, 380},
                                                 {kTitle, 240, 35, -1, -1},
                                                 {"LightSwitch.png", 240, 175, 39, 57},
                                                 {"ChristmasTreeOff.png", 240, 175, 185, 242}}},
                                         Layout{"Question4",
                                                {.width = 360, .size = 20, .y = 50, .lines = 2},
                                                {{"Background.png", 240, 160, 700, 380},
                                                 {kTitle, 240, 50, -1, -1},
                                                 {"ToyBlaster.png", 240, 160, 254, 192}}}),
                         [](const auto& info) { return std::string(info.param.scene); });

// Question 5 draws its day; the number, the miss catcher and the hot spot over day 25 lie in this order.
TEST_F(FirstQuestions, Question5TheDayTheCatcherAndTheSpotOfTheTwentyFifthLieInOrder) {
  // Centre of the spot over the 25th for shown days 1 to 6. The shown day keeps its square, so
  // each later day moves the 25th one square to the left, about 33 units: 304 for day 1, 140 for
  // day 6.
  const float spotX[] = {304, 272, 239, 206, 173, 140};
  std::set<int> seen;
  startRunAt("Question5");
  // Stops as soon as six different days have been seen; the limit of 40 entries keeps a day that
  // never comes up from looping forever.
  for (int entry = 0; entry < 40 && seen.size() < 6; ++entry) {
    enter("Question5");
    const json d = dump();
    const int k = dayShown(d);
    // These two are ASSERTs because k indexes spotX below, and a day outside 1 to 6 would read
    // past the array.
    ASSERT_GE(k, 1);
    ASSERT_LE(k, 6);
    seen.insert(k);
    // Adds the drawn day to the message of any failure in this pass of the loop.
    SCOPED_TRACE("day " + std::to_string(k));
    const std::string title = expectTitle({.width = 360, .size = 22, .y = 35});
    expectBottomToTop(d, title,
                      {{"Background.png", 240, 160, 700, 380},
                       {kTitle, 240, 35, -1, -1},
                       {"Calendar.png", 240, 160, 241, 207},
                       {std::to_string(k), 206, 110, -1, -1},
                       {kRect, 240, 160, 480, 320},
                       {kRect, spotX[k - 1], 209, 38, 38}});
    const eng::Text* number = screenText(std::to_string(k));
    // Has to stop the test here, since the next lines dereference the pointer.
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->fillColor(), (eng::Color{0, 200, 0}));
    EXPECT_FLOAT_EQ(number->fontSize(), 28);
  }
  EXPECT_EQ(seen.size(), 6u) << "every day from 1 to 6 comes up";
}

// ---------------- Question 1 ----------------

TEST_F(FirstQuestions, Question1ShakingMakesItSnowAndMovesOn2500msLater) {
  startRunAt("Question1");
  json d = dump();
  EXPECT_EQ(d["numberOfQuestions"], 0) << "the first scene of a run is not counted";
  EXPECT_FALSE(snow::isSnowing()) << "no snow over the summer picture";
  EXPECT_FALSE(objectShowing(d, "SummerBackground.png").is_null());
  EXPECT_TRUE(objectShowing(d, "Background.png").is_null());

  game.run("shake");
  d = dump();
  EXPECT_TRUE(heard(d, "yay"));
  EXPECT_TRUE(snow::isSnowing());
  EXPECT_FALSE(objectShowing(d, "Background.png").is_null()) << "winter over the summer picture";

  // The two waits bracket the change: still Question 1 after 2450 ms, already Question 2 after
  // 2550 ms.
  game.run("wait 2450");
  EXPECT_EQ(scene(), "Question1");
  game.run("wait 100");
  d = dump();
  EXPECT_EQ(d["scene"], "Question2");
  EXPECT_EQ(d["numberOfQuestions"], 1);
  EXPECT_EQ(d["lives"], 10);
  EXPECT_TRUE(snow::isSnowing()) << "the snowfall stays on for the rest of the run";
}

TEST_F(FirstQuestions, Question1TapsCostALifeEachAndNeverMakeSnow) {
  startRunAt("Question1");
  for (const char* point : {"240 200", "240 35", "20 300"}) {
    game.run(std::string("tap ") + point);
    EXPECT_TRUE(heard(dump(), "incorrect")) << point;
  }
  // Longer than the 2500 ms that a shake takes to move on, so a change started by one of the taps
  // would show by now.
  game.run("wait 3000");
  const json d = dump();
  EXPECT_EQ(d["lives"], 7);
  EXPECT_EQ(d["scene"], "Question1");
  EXPECT_FALSE(snow::isSnowing());
}

TEST_F(FirstQuestions, Question1AfterTheShakeTouchesAndShakesDoNothing) {
  startRunAt("Question1");
  game.run("shake\nwait 500");
  // Reads off the "yay" of the first shake, so that the next dump tells whether the second shake
  // plays it again.
  dump();
  game.run("tap 240 200\nshake\ntap 100 100");
  json d = dump();
  EXPECT_EQ(d["lives"], 10) << "the touch shield swallows the taps";
  EXPECT_FALSE(heard(d, "yay")) << "the listener is gone";
  // Brings the time since the first shake to 2400 ms, and the next wait to 2550 ms. Had the second
  // shake started the delay afresh, the scene would not change before about 3000 ms.
  game.run("wait 1900");
  EXPECT_EQ(scene(), "Question1");
  game.run("wait 150");
  EXPECT_EQ(scene(), "Question2") << "the second shake did not put the change off";
}

TEST_F(FirstQuestions, Question1ShakeUnderTheContinueOfferDoesNothing) {
  startRunAt("Question1", 1);
  // An ad has to be available before the tap takes the only life; the offer that comes up is the
  // state this test needs.
  game.run("ads available\ntap 240 200");
  ASSERT_EQ(dump()["continueOffer"], true);
  game.run("shake\nwait 3000");
  const json d = dump();
  EXPECT_FALSE(heard(d, "yay"));
  EXPECT_EQ(d["scene"], "Question1");
  EXPECT_EQ(d["continueOffer"], true);
  EXPECT_FALSE(snow::isSnowing());
}

TEST_F(FirstQuestions, Question1WinterIsLaidOverTheSummerWithTheTitleRedTheHudInFrontAndAWhiteFlashOnTop) {
  startRunAt("Question1");
  // Read before the shake; the text is what identifies the title among the objects afterwards.
  const std::string title = titleIn(*eng::currentScene()->view)->text();
  game.run("shake");
  const json d = dump();
  const json& objects = d["objects"];
  // The index of the first object from `from` on that is what `is` looks for, or -1.
  const auto indexOf = [&](int from, const std::function<bool(const json&)>& is) {
    // Each search below starts just above the object found before it, so finding the whole chain
    // proves the stacking order. A missing object yields -1, which fails its own comparison
    // further down, and the next search then starts from the bottom again.
    for (int i = std::max(from, 0); i < static_cast<int>(objects.size()); ++i)
      if (is(objects[static_cast<size_t>(i)])) return i;
    return -1;
  };
  const auto fullScreenRect = [](const json& o) { return o["kind"] == "rect" && o["w"] == 480 && o["h"] == 320; };
  const int summer = indexOf(0, [](const json& o) { return o["image"] == "SummerBackground.png"; });
  const int winter = indexOf(summer + 1, [](const json& o) { return o["image"] == "Background.png"; });
  const int shownTitle = indexOf(winter + 1, [&](const json& o) { return o["text"] == title; });
  const int hud = indexOf(shownTitle + 1, [](const json& o) { return str(o["text"]).rfind("Time:", 0) == 0; });
  // The flash differs from the other full-screen rectangles in letting touches through. Right
  // after the shake it has hardly begun to fade, hence an alpha above 0.9.
  const int flash = indexOf(hud + 1, [&](const json& o) {
    return fullScreenRect(o) && !o["touchable"].get<bool>() && o["alpha"].get<float>() > 0.9f;
  });
  // Searching above the flash keeps the miss catcher, a rectangle of the same size further down,
  // from being taken for the shield.
  const int shield = indexOf(flash + 1, [&](const json& o) { return fullScreenRect(o) && o["touchable"].get<bool>(); });
  EXPECT_GE(summer, 0);
  EXPECT_GT(winter, summer) << "the winter background over the summer one";
  EXPECT_GT(shownTitle, winter) << "the title back in front of it";
  EXPECT_GT(hud, shownTitle) << "and the HUD in front of the title";
  EXPECT_GT(flash, hud) << "a white flash over everything";
  EXPECT_GT(shield, flash) << "and the touch shield on top";
  EXPECT_EQ(screenText(title)->fillColor(), (eng::Color{220, 0, 0})) << "the title turns red";

  const auto fullScreenRects = [&](const json& dumped) {
    return std::count_if(dumped["objects"].begin(), dumped["objects"].end(), fullScreenRect);
  };
  EXPECT_EQ(fullScreenRects(d), 3) << "the miss catcher, the flash and the shield";
  // Together with the next wait this brackets the end of the fade, at 990 and 1010 ms.
  game.run("wait 990");
  EXPECT_EQ(fullScreenRects(dump()), 3);
  game.run("wait 20");
  EXPECT_EQ(fullScreenRects(dump()), 2) << "the white flash has faded in 1000 ms and gone";
}

// ---------------- Questions 2 and 4: nothing costs a life ----------------

struct HarmlessTouches {
  const char* scene;
  // Commands separated by line breaks. In Question 2 the second drag starts at (100, 150), where
  // the first one left the tree, so changing one means changing the other.
  const char* script;
};

class NoLifeLost : public FirstQuestions, public testing::WithParamInterface<HarmlessTouches> {};

TEST_P(NoLifeLost, TouchesAwayFromTheSolutionCostNothing) {
  startRunAt(GetParam().scene);
  game.run(GetParam().script);
  const json d = dump();
  EXPECT_EQ(d["lives"], 10);
  EXPECT_FALSE(heard(d, "incorrect"));
  EXPECT_EQ(d["scene"], GetParam().scene);
}

INSTANTIATE_TEST_SUITE_P(Questions2And4, NoLifeLost,
                         testing::Values(
                             // The background, the title, the tree (dark, then lit), and drags of the tree.
                             HarmlessTouches{"Question2",
                                             "tap 20 300\ntap 240 35\ntap 240 175\nwait 1000\ntap 240 175\n"
                                             "drag 240 175 100 150\ndrag 100 150 470 300\nwait 1000\ntap 460 20"},
                             // Around the toy and on the title.
                             HarmlessTouches{"Question4", "tap 20 300\ntap 240 50\ntap 460 300\ntap 20 160"}),
                         [](const auto& info) { return std::string(info.param.scene); });

// ---------------- Question 2 ----------------

TEST_F(FirstQuestions, Question2TheTreeHidesTheSwitch) {
  startRunAt("Question2");
  // The tap goes to the switch's centre, (240, 175), which is the tree's centre too. The tree lies
  // above it and is far larger, 185 by 242 against 39 by 57, so the switch gets nothing.
  tapOn("LightSwitch.png");
  game.run("wait 500");
  const json d = dump();
  EXPECT_EQ(d["scene"], "Question2");
  EXPECT_FALSE(heard(d, "click"));
}

TEST_F(FirstQuestions, Question2DraggingTheTreeAsideUncoversTheSwitch) {
  startRunAt("Question2");
  // Moves the tree 140 units. Its left edge ends at 380 - 92.5 = 287.5, clear of the switch's
  // right edge at 240 + 19.5 = 259.5.
  game.run("drag 240 175 380 175");
  EXPECT_NEAR(objectShowing(dump(), "ChristmasTreeOff.png")["x"].get<float>(), 380, 0.5);

  tapOn("LightSwitch.png");
  EXPECT_TRUE(heard(dump(), "click"));
  expectNextQuestionAfter(150, 100, "the switch flashes first");
}

TEST_F(FirstQuestions, Question2TheTreeIsDarkForASecondThenBlinks) {
  startRunAt("Question2");
  struct Moment {
    int atMs;
    bool lit;
  };
  int now = 0;
  // The moments lie in the middle of each second, well away from the changes, so a frame more or
  // less does not matter.
  for (const Moment m : {Moment{500, false}, Moment{1500, true}, Moment{2500, false}, Moment{3500, true}}) {
    // The moments count from the start while waits add up, so only the difference is waited: 500
    // ms first, then 1000 ms each time.
    game.run("wait " + std::to_string(m.atMs - now));
    now = m.atMs;
    const json d = dump();
    EXPECT_EQ(alphaOf(d, "ChristmasTreeOff.png"), m.lit ? 0 : 1) << m.atMs;
    EXPECT_EQ(alphaOf(d, "ChristmasTreeOn.png"), m.lit ? 1 : 0) << m.atMs;
  }
}

TEST_F(FirstQuestions, Question2TheLitTreeMovesWithADrag) {
  startRunAt("Question2");
  // 1200 ms falls in the first lit second, so it is the lit picture that is dragged.
  game.run("wait 1200\ndrag 240 175 100 190");
  const json d = dump();
  const json lit = objectShowing(d, "ChristmasTreeOn.png");
  ASSERT_FALSE(lit.is_null());
  EXPECT_EQ(lit["alpha"], 1);
  EXPECT_NEAR(lit["x"].get<float>(), 100, 0.5);
  EXPECT_NEAR(lit["y"].get<float>(), 190, 0.5);
  // The dark picture stays in the scene with alpha 0 and has to move along, or the tree would jump
  // at the next blink.
  const json dark = objectShowing(d, "ChristmasTreeOff.png");
  EXPECT_EQ(lit["x"], dark["x"]);
  EXPECT_EQ(lit["y"], dark["y"]);
}

// ---------------- Question 3 ----------------

TEST_F(FirstQuestions, Question3TenHitsBurstThePresentStepByStep) {
  startRunAt("Question3");
  // The picture after each of the first nine hits: worse after the 3rd, the 5th and the 8th.
  const std::vector<std::string> pictures = {"OrangePresent1.png", "OrangePresent1.png", "OrangePresent2.png",
                                             "OrangePresent2.png", "OrangePresent3.png", "OrangePresent3.png",
                                             "OrangePresent3.png", "OrangePresent4.png", "OrangePresent4.png"};
  // Covers nine hits only: the tenth leaves the scene, and present() would then report that there
  // is no present.
  for (size_t hit = 1; hit <= pictures.size(); ++hit) {
    hitPresent();
    EXPECT_EQ(present().image, pictures[hit - 1]) << "after hit " << hit;
    const json ball = objectShowing(dump(), "Snowball.png");
    EXPECT_EQ(ball["x"], 42) << "the snowball is back at rest after hit " << hit;
  }
  ASSERT_EQ(scene(), "Question3");

  awaitPresentInLine();
  throwSnowball();
  // Stepping single frames catches the next scene right at its start, while the white flash is
  // still almost opaque. A fixed wait could land well into the fade.
  for (int frame = 0; frame < 30 && scene() == "Question3"; ++frame) game.run("frames 1");
  json d = dump();
  ASSERT_EQ(d["scene"], "Question4");
  EXPECT_EQ(d["lives"], 10);
  const auto whiteOut = [](const json& d) {
    // Gives the alpha of a white-out that is still visible, or 0 if there is none, so a flash that
    // was removed and one faded to nothing count alike. Rectangles that take touches are skipped.
    for (const auto& o : d["objects"])
      if (o["kind"] == "rect" && !o["touchable"].get<bool>() && o["alpha"].get<float>() > 0 &&
          o["w"].get<float>() >= 480 && o["h"].get<float>() >= 320)
        return o["alpha"].get<float>();
    return 0.0f;
  };
  EXPECT_GT(whiteOut(d), 0.9f) << "the next scene shows through a white flash";
  game.run("wait 1050");
  EXPECT_EQ(whiteOut(dump()), 0.0f) << "the flash has faded";
}

TEST_F(FirstQuestions, Question3AThrowThatFliesPastCostsALifeAndTenHitsAreStillNeeded) {
  startRunAt("Question3");
  missPresent();
  json d = dump();
  EXPECT_EQ(d["lives"], 9);
  EXPECT_EQ(objectShowing(d, "Snowball.png")["x"], 42) << "the snowball comes back";
  EXPECT_EQ(present().image, "OrangePresent1.png");

  // If the miss had counted as a hit, the ninth real hit would already have changed the scene.
  for (int hit = 1; hit <= 9; ++hit) hitPresent();
  EXPECT_EQ(scene(), "Question3");
  hitPresent();
  d = dump();
  EXPECT_EQ(d["scene"], "Question4");
  EXPECT_EQ(d["lives"], 9);
}

TEST_F(FirstQuestions, Question3AThrowStartedAgainMidFlightCostsOnlyOnce) {
  startRunAt("Question3");
  // Both throws have to pass the present, so it must be out of the way before the first one
  // starts.
  awaitPresentOutOfLine();
  throwSnowball();
  game.run("frames 3");
  const json ball = objectShowing(dump(), "Snowball.png");
  ASSERT_GT(ball["x"].get<float>(), 42) << "the first throw is under way";
  // The tap follows the snowball to where it is in mid-flight, since its position is read again.
  throwSnowball();
  game.run("wait 700");
  EXPECT_EQ(lives(), 9);
}

TEST_F(FirstQuestions, Question3TouchesAwayFromTheSnowballCostNothing) {
  startRunAt("Question3");
  game.run("tap 240 250\ntap 240 35");
  tapOn(present().image);
  // Longer than the 600 ms in which a missed throw costs its life, so a throw started by one of
  // these taps would show in the count.
  game.run("wait 1000");
  EXPECT_EQ(lives(), 10);
}

TEST_F(FirstQuestions, Question3TheLastLifeFreezesThePresentUnderTheContinueOffer) {
  startRunAt("Question3", 1);
  game.run("ads available");
  missPresent();
  json d = dump();
  ASSERT_EQ(d["continueOffer"], true);
  // Compared exactly after the wait: a present still riding would move 2 units a frame, and the
  // snowball would turn by a degree.
  const float y = present().y;
  const float turn = objectShowing(d, "Snowball.png")["rotation"];
  game.run("wait 500");
  d = dump();
  EXPECT_EQ(present().y, y) << "the present stopped where it was";
  EXPECT_EQ(objectShowing(d, "Snowball.png")["rotation"], turn) << "the snowball stopped spinning";
}

// On a 4:3 screen the visible area reaches 20 units above and below the content area, and the present rides on
// the visible edges: from its start at (420, 160) down at 2 units a frame, turning at maxVisibleY - 40 and at
// minVisibleY + 80, while the snowball rests at (42, 160) turning a degree a frame.
TEST(Question3OnATabletScreen, ThePresentRidesBetweenTheVisibleEdgesAndTheSnowballSpins) {
  // 1024 pixels across 480 units give a scale of 2.133, so 768 pixels show 360 units of height: 40
  // more than the content, 20 at each end. The screen size goes in when the harness is built,
  // hence a harness of its own here.
  HarnessOptions tablet;
  tablet.width = 1024;
  tablet.height = 768;
  Harness game(tablet, zorbicStartup);
  startRun(game);
  ASSERT_NEAR(minVisibleY, -20, 0.01);
  ASSERT_NEAR(maxVisibleY, 340, 0.01);
  game.run("goto Question3");

  // Takes present and snowball from one dump, so that both belong to the same frame.
  const auto look = [&] {
    struct View {
      float presentX, presentY, ballX, ballY, ballTurn;
    } v{};
    const json d = game.dump();
    for (const auto& o : d["objects"]) {
      if (str(o["image"]) == "OrangePresent1.png") v.presentX = o["x"], v.presentY = o["y"];
      if (str(o["image"]) == "Snowball.png") v.ballX = o["x"], v.ballY = o["y"], v.ballTurn = o["rotation"];
    }
    return v;
  };
  auto before = look();
  EXPECT_EQ(before.presentX, WIDTH - 60);
  EXPECT_EQ(before.presentY, HEIGHT / 2);
  EXPECT_EQ(before.ballX, 42);
  EXPECT_EQ(before.ballY, HEIGHT / 2);

  // Lowest on screen means the largest y, so lowest is tracked with max and highest with min.
  float lowest = before.presentY, highest = before.presentY;
  std::vector<float> turns;  // where the present changed direction
  float lastStep = 0;
  // From 160 down to 300 takes 70 frames, up to 60 another 120, and down to 300 again 120 more.
  // That is 310, so 330 frames take in exactly three turns; the fourth would come at frame 430.
  for (int frame = 1; frame <= 330; ++frame) {
    game.run("frames 1");
    const auto now = look();
    const float step = now.presentY - before.presentY;
    ASSERT_EQ(std::abs(step), 2) << "frame " << frame;
    if (frame == 1) {
      EXPECT_GT(step, 0) << "it sets off downward";
    }
    // A turn shows only in the first step of the new direction, so the turning point is the
    // position before that step. A lastStep of 0 marks the first frame, which has nothing to
    // compare with.
    if (lastStep != 0 && step != lastStep) turns.push_back(before.presentY);
    EXPECT_EQ(now.presentX, before.presentX) << "it rides up and down only";
    // Adding 360 before the remainder handles the wrap: from 359 to 0 gives 0 - 359 + 360 = 1, and
    // from 10 to 11 gives 361, which also leaves 1.
    EXPECT_NEAR(std::fmod(now.ballTurn - before.ballTurn + 360, 360.0f), 1, 0.001) << "frame " << frame;
    lowest = std::max(lowest, now.presentY);
    highest = std::min(highest, now.presentY);
    lastStep = step;
    before = now;
  }
  EXPECT_NEAR(lowest, maxVisibleY - 40, 0.01);
  EXPECT_NEAR(highest, minVisibleY + 80, 0.01);
  const std::vector<float> expectedTurns = {maxVisibleY - 40, minVisibleY + 80, maxVisibleY - 40};
  // Has to hold before the loop, which indexes both lists with the same i.
  ASSERT_EQ(turns.size(), expectedTurns.size());
  for (size_t i = 0; i < turns.size(); ++i) EXPECT_NEAR(turns[i], expectedTurns[i], 0.01) << "turn " << i + 1;
}

// ---------------- Question 4 ----------------

TEST_F(FirstQuestions, Question4TheToyFlashesThenQuestion5) {
  startRunAt("Question4");
  tapOn("ToyBlaster.png");
  EXPECT_TRUE(heard(dump(), "click"));
  // Short enough that the toy is still on screen for the second tap.
  game.run("frames 3");
  tapOn("ToyBlaster.png");
  EXPECT_FALSE(heard(dump(), "click")) << "the toy no longer listens";
  expectNextQuestionAfter(100, 100);
}

// ---------------- Question 5 ----------------

class ChristmasDay : public FirstQuestions, public testing::WithParamInterface<int> {};

TEST_P(ChristmasDay, CountingOnToThe25thSolves) {
  const int k = GetParam();
  startRunAt("Question5");
  // Has to come before squareOfDay, which measures from the day showing at that moment.
  enterQuestion5ShowingDay(k);
  const Square christmas = squareOfDay(25);
  // Rows count from 0. Over the six possible days the 25th falls on indices 21 to 26, and dividing
  // any of them by 7 gives 3.
  EXPECT_EQ(christmas.row, 3) << "the 25th is in the fourth row";

  game.run("tap " + at(christmas.x, christmas.y));
  EXPECT_TRUE(heard(dump(), "click"));
  expectNextQuestionAfter(150, 100, "the calendar flashes first");
}

// Range leaves out its upper end, so this runs days 1 to 6.
INSTANTIATE_TEST_SUITE_P(EveryDayShown, ChristmasDay, testing::Range(1, 7),
                         [](const auto& info) { return "Day" + std::to_string(info.param); });

TEST_F(FirstQuestions, Question5EveryTouchOffChristmasDayCostsALife) {
  startRunAt("Question5");
  const int k = dayShown(dump());
  // Days 24, 26 and 18 probe close around the spot, which is 38 wide and so reaches past its own
  // square. With day 1 shown it ends at x = 304 + 19 = 323, and the centre of the 26th is at 338.
  // With day 6 shown, the 24th is at the end of the row above.
  const Square before = squareOfDay(24), after = squareOfDay(26), above = squareOfDay(18), shown = squareOfDay(k);
  const std::vector<std::string> wrong = {
      at(shown.x, shown.y), at(before.x, before.y), at(after.x, after.y), at(above.x, above.y), "240 35", "30 290",
      at(shown.x, shown.y)};
  // The seven taps bring the lives down from 10 to 3, so the run does not end before the last one.
  // A further point in the list has to leave at least one life.
  int expected = 10;
  for (const std::string& point : wrong) {
    game.run("tap " + point);
    const json d = dump();
    EXPECT_EQ(d["lives"], --expected) << "tap at " << point;
    EXPECT_TRUE(heard(d, "incorrect")) << point;
  }
  game.run("wait 300");
  EXPECT_EQ(scene(), "Question5");
}

TEST_F(FirstQuestions, Question5ASecondTouchOnChristmasDayRestartsTheFlash) {
  startRunAt("Question5");
  const Square christmas = squareOfDay(25);
  // The second tap lands 100 ms after the first, while the calendar is still flashing. The square
  // is worked out once, as the shown day does not change within an entry.
  game.run("tap " + at(christmas.x, christmas.y) + "\nwait 100\ntap " + at(christmas.x, christmas.y));
  expectNextQuestionAfter(150, 100, "the first flash's end no longer counts");
}

}  // namespace
