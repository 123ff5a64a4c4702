// Questions 36 to 40 played through the command protocol, as a player would: drags, shakes and taps where the
// objects are on screen, read back from the dump.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/globals.h"
#include "core/run.h"
#include "core/startup.h"
#include "eng.h"
#include "question_fixture.h"
#include "support/harness.h"

namespace {

using namespace qtest;

class LaterQuestions : public QuestionRun {
 protected:
  explicit LaterQuestions(uint32_t seed = 11) : QuestionRun(seed) {}

  json find(const std::string& what) {
    const json o = objectShowing(dump(), what);
    EXPECT_FALSE(o.is_null()) << what << " is not on screen";
    return o;
  }
  // With the last life gone the player takes the continue: a watched video builds the scene again.
  void takeTheContinue() {
    const json button = find("ButtonRed.png");
    game.run("tap " + at(button["x"], button["y"]) + "\nvideo completed\nwait 100");
  }
};

// ---------------- Question 36 ----------------

constexpr const char* kStockings = "Fireplace_stockingsnormal.png";
constexpr const char* kBurnt = "Fireplace_stockingsburn.png";

class Stockings : public LaterQuestions {
 protected:
  float fireplaceY() { return find("Fireplace_fireplace.png")["y"]; }
  // Grabs the stockings where they hang and lets go at height y, straight above or below.
  void liftTo(float y) {
    const json s = find(kStockings);
    game.run("drag " + at(s["x"], s["y"]) + " " + at(s["x"], y));
  }
};

TEST_F(Stockings, LiftedHighAboveTheMantelTheyAreSafe) {
  startRunAt("Question36");
  const json s = find(kStockings);
  EXPECT_EQ(s["y"], fireplaceY() - 42) << "they hang over the fire";
  liftTo(40);
  const json d = dump();
  EXPECT_EQ(d["scene"], "Question37");
  EXPECT_TRUE(heard(d, "click"));
  EXPECT_EQ(d["lives"], 10);
  game.run("wait 11000");
  EXPECT_EQ(lives(), 10) << "the burn ended with the scene";
}

struct LetGo {
  float aboveLine;  // how far above the line (fireplace y - 110) the stockings are let go
  bool safe;
};

class LetGoHeights : public Stockings, public testing::WithParamInterface<LetGo> {};

TEST_P(LetGoHeights, SafeOnlyAtOrAboveTheLine) {
  startRunAt("Question36");
  const float y = fireplaceY() - 110 - GetParam().aboveLine;
  liftTo(y);
  json d = dump();
  if (GetParam().safe) {
    EXPECT_EQ(d["scene"], "Question37");
    return;
  }
  EXPECT_EQ(d["scene"], "Question36");
  EXPECT_EQ(d["lives"], 10) << "letting go low costs nothing by itself";
  EXPECT_EQ(find(kStockings)["y"], y) << "they stay where they were let go";
  EXPECT_EQ(find(kBurnt)["y"], y) << "the charring goes with them";
  EXPECT_GT(alphaOf(dump(), kBurnt), 0) << "and goes on";
}

INSTANTIATE_TEST_SUITE_P(Question36, LetGoHeights,
                         testing::Values(LetGo{20, true}, LetGo{0, true}, LetGo{-1, false}, LetGo{-60, false}),
                         [](const auto& info) {
                           const float a = info.param.aboveLine;
                           return (a < 0 ? "Below" : "Above") + std::to_string(static_cast<int>(a < 0 ? -a : a));
                         });

TEST_F(Stockings, TheyMoveOnlyUpAndDownAndNoLowerThan80BelowTheMiddle) {
  startRunAt("Question36");
  const json s = find(kStockings);
  game.run("drag " + at(s["x"], s["y"]) + " 120 300");
  json d = dump();
  EXPECT_EQ(objectShowing(d, kStockings)["y"], HEIGHT / 2 + 80);
  EXPECT_EQ(objectShowing(d, kStockings)["x"], s["x"]);
  EXPECT_EQ(objectShowing(d, kBurnt)["y"], HEIGHT / 2 + 80);
  EXPECT_EQ(d["lives"], 10);

  // Picked up again far from the centre: the centre jumps to the finger's height, no grip offset.
  game.run("down " + at(s["x"].get<float>() + 60, HEIGHT / 2 + 100) + "\nmove 300 150");
  EXPECT_EQ(find(kStockings)["y"], 150);
  game.run("up 300 150");
  EXPECT_EQ(scene(), "Question36");
}

TEST_F(Stockings, ACancelledLiftIsNotJudged) {
  startRunAt("Question36");
  const json s = find(kStockings);
  game.run("down " + at(s["x"], s["y"]) + "\nmove " + at(s["x"], 30) + "\ncancel " + at(s["x"], 30));
  EXPECT_EQ(scene(), "Question36");
  EXPECT_EQ(find(kStockings)["y"], 30);
  game.run("drag " + at(s["x"], 30) + " " + at(s["x"], 20));
  EXPECT_EQ(scene(), "Question37") << "the stockings still listen";
}

TEST_F(Stockings, TheyCharOverTenSeconds) {
  startRunAt("Question36");
  EXPECT_LT(alphaOf(dump(), kBurnt), 0.02);
  game.run("wait 5000");
  EXPECT_NEAR(alphaOf(dump(), kBurnt), 0.5, 0.03);
  EXPECT_EQ(find(kBurnt)["touchable"], false) << "touches pass through to the stockings";
  EXPECT_EQ(scene(), "Question36");
}

struct Burning {
  int lives;
  const char* scene;
  int livesAfter;
};

class LettingThemBurn : public Stockings, public testing::WithParamInterface<Burning> {};

TEST_P(LettingThemBurn, CostsThreeLivesAndMovesOnOnlyWhenAffordable) {
  startRunAt("Question36", GetParam().lives);
  game.run("ads available\nwait 9850");
  EXPECT_EQ(lives(), GetParam().lives);
  game.run("wait 250");
  const json d = dump();
  EXPECT_EQ(d["scene"], GetParam().scene);
  EXPECT_EQ(d["lives"], GetParam().livesAfter);
  EXPECT_TRUE(heard(d, "incorrect"));
  EXPECT_EQ(d["continueOffer"], GetParam().livesAfter <= 0);
}

INSTANTIATE_TEST_SUITE_P(Question36, LettingThemBurn,
                         testing::Values(Burning{10, "Question37", 7}, Burning{4, "Question37", 1},
                                         Burning{3, "Question36", 0},
                                         // more than the lives left: the count goes below zero
                                         Burning{1, "Question36", -2}),
                         [](const auto& info) { return std::to_string(info.param.lives) + "Lives"; });

TEST_F(Stockings, ABurnWhileHoldingThemLetsGo) {
  startRunAt("Question36");
  const json s = find(kStockings);
  game.run("down " + at(s["x"], s["y"]) + "\nmove " + at(s["x"], 100) + "\nwait 10100");
  EXPECT_EQ(scene(), "Question37");
  EXPECT_EQ(lives(), 7);
  game.run("move 240 40\nup 240 40");
  EXPECT_EQ(lives(), 7) << "the rest of that touch judges nothing";
}

TEST_F(Stockings, EveryTouchOffTheStockingsCostsALife) {
  startRunAt("Question36");
  const json fire = find("Fireplace_fire.png");
  const json fireplace = find("Fireplace_fireplace.png");
  const std::vector<std::string> misses = {at(fire["x"], fire["y"].get<float>() + 20), "240 35", "20 300",
                                           at(fireplace["x"].get<float>() - 140, fireplace["y"]), "460 100"};
  int expected = 10;
  for (const std::string& p : misses) {
    game.run("tap " + p);
    EXPECT_EQ(lives(), --expected) << p;
  }
  tapOn(kStockings);
  EXPECT_EQ(lives(), expected) << "a tap on the stockings is free";
  EXPECT_EQ(scene(), "Question36");
}

TEST_F(Stockings, AMissOnTheLastLifeStopsTheCharringUnderTheOffer) {
  startRunAt("Question36", 1);
  game.run("ads available\nwait 3000\ntap 20 300");
  ASSERT_EQ(dump()["continueOffer"], true);
  const float alpha = alphaOf(dump(), kBurnt);
  game.run("wait 8000");
  const json d = dump();
  EXPECT_EQ(alphaOf(d, kBurnt), alpha);
  EXPECT_EQ(d["lives"], 0);
  EXPECT_FALSE(heard(d, "incorrect")) << "no burn after the miss";

  takeTheContinue();
  EXPECT_EQ(scene(), "Question36");
  EXPECT_LT(alphaOf(dump(), kBurnt), 0.02) << "the scene starts afresh";
  EXPECT_EQ(find(kStockings)["y"], fireplaceY() - 42);
  game.run("wait 10100");
  EXPECT_EQ(scene(), "Question37") << "with ten lives again the burn moves on";
  EXPECT_EQ(lives(), 7);
}

// ---------------- Question 37 ----------------

constexpr const char* kSnow = "Tree_snow.png";

TEST_F(LaterQuestions, Question37AShakeSlidesTheSnowOffAndMovesOn2000msLater) {
  startRunAt("Question37");
  const json tree = find("Tree_tree.png");
  EXPECT_EQ(find(kSnow)["y"], tree["y"].get<float>() - 55) << "the snow lies on the top of the tree";

  game.run("shake\nframes 3");
  EXPECT_TRUE(heard(dump(), "click"));
  EXPECT_LT(find("Tree_tree.png")["w"].get<float>(), 197) << "the tree pops as the snow comes loose";
  game.run("wait 350");
  const float halfway = find(kSnow)["y"];
  EXPECT_GT(halfway, tree["y"].get<float>() - 55);
  EXPECT_LT(halfway, maxVisibleY + 100);
  game.run("wait 450");
  EXPECT_EQ(find(kSnow)["y"], maxVisibleY + 100) << "off the bottom of the screen";
  EXPECT_EQ(find("Tree_tree.png")["y"], tree["y"]) << "the tree stays";

  game.run("wait 1100");
  EXPECT_EQ(scene(), "Question37");
  game.run("wait 100");
  const json d = dump();
  EXPECT_EQ(d["scene"], "Question38");
  EXPECT_TRUE(heard(d, "click"));
  EXPECT_EQ(d["lives"], 10);
}

TEST_F(LaterQuestions, Question37EveryTouchBeforeTheShakeCostsALife) {
  startRunAt("Question37");
  const json tree = find("Tree_tree.png");
  const json snow = find(kSnow);
  const std::vector<std::string> touches = {at(tree["x"], tree["y"].get<float>() + 60), at(snow["x"], snow["y"]),
                                            "240 35", "20 300", "460 20"};
  int expected = 10;
  for (const std::string& p : touches) {
    game.run("tap " + p);
    EXPECT_EQ(lives(), --expected) << p;
  }
  game.run("drag " + at(snow["x"], snow["y"]) + " 240 300");
  EXPECT_EQ(lives(), --expected) << "dragging the snow is a touch like any other";
  EXPECT_EQ(find(kSnow)["y"], snow["y"]);
}

TEST_F(LaterQuestions, Question37TouchesAfterTheShakeCostNothing) {
  startRunAt("Question37");
  game.run("shake\nwait 100");
  dump();
  game.run("tap 240 200\ntap 240 35\nwait 500\ntap 20 300");
  EXPECT_EQ(lives(), 10);
  EXPECT_FALSE(heard(dump(), "incorrect"));
}

TEST_F(LaterQuestions, Question37OnlyAShakeSolvesIt) {
  startRunAt("Question37");
  // Held any way, turned upside down and back: no shake, no snow off; a device without a sensor never gets one.
  game.run("accel 0.3 -0.9 0.1\ntilt upside-down\nwait 500\ntilt upright\nwait 20000");
  const json d = dump();
  EXPECT_EQ(d["scene"], "Question37");
  EXPECT_EQ(d["lives"], 10);
  EXPECT_FALSE(heard(d, "click"));
  EXPECT_EQ(find(kSnow)["y"], find("Tree_tree.png")["y"].get<float>() - 55);
}

TEST_F(LaterQuestions, Question37ASecondShakeDoesNotPutTheChangeOff) {
  startRunAt("Question37");
  game.run("shake\nwait 1000");
  dump();
  game.run("shake");
  EXPECT_FALSE(heard(dump(), "click")) << "the scene no longer listens";
  game.run("wait 1050");
  EXPECT_EQ(scene(), "Question38");
}

TEST_F(LaterQuestions, Question37AShakeUnderTheContinueOfferDoesNothing) {
  startRunAt("Question37", 1);
  game.run("ads available\ntap 240 200");
  ASSERT_EQ(dump()["continueOffer"], true);
  const float snowY = find(kSnow)["y"];
  game.run("shake\nwait 3000");
  json d = dump();
  EXPECT_FALSE(heard(d, "click"));
  EXPECT_EQ(d["scene"], "Question37");
  EXPECT_EQ(find(kSnow)["y"], snowY);

  takeTheContinue();
  game.run("shake\nwait 2100");
  d = dump();
  EXPECT_EQ(d["scene"], "Question38") << "the scene built again listens afresh";
  EXPECT_EQ(d["lives"], 10);
}

// ---------------- Question 38 ----------------

class RealSanta : public LaterQuestions {
 protected:
  // How wide a piece of the title is drawn, measured as the title is (its font and size, one line).
  static float widthOf(const std::string& words) {
    eng::Text* t = eng::newText(nullptr, {.text = words, .font = TEXT, .fontSize = 22});
    const float w = t->width();
    t->removeSelf();
    return w;
  }
  // Where the words stand on screen, from the title as it is shown: its one line is centred on the title.
  struct Span {
    float left, right, y;
  };
  Span wordsInTitle(const std::string& words) {
    const json title = find(kTitle);
    const std::string text = title["text"];
    const size_t at = text.find(words);
    EXPECT_NE(at, std::string::npos) << words;
    const float lineLeft = title["x"].get<float>() - widthOf(text) / 2;
    const float left = lineLeft + widthOf(text.substr(0, at + words.size())) - widthOf(words);
    return {left, left + widthOf(words), title["y"]};
  }
  static constexpr const char* kTitle = "Tap only the real Santa!";
};

TEST_F(RealSanta, TheWordsRealSantaAreTheAnswer) {
  startRunAt("Question38");
  const Span words = wordsInTitle("real Santa");
  game.run("tap " + at((words.left + words.right) / 2, words.y));
  const json d = dump();
  EXPECT_EQ(d["scene"], "Question39") << "at once";
  EXPECT_TRUE(heard(d, "click"));
  EXPECT_EQ(d["lives"], 10);
}

TEST_F(RealSanta, TheTargetCoversTheWordsAndNoOther) {
  startRunAt("Question38");
  const Span words = wordsInTitle("real Santa");
  // The target: 100 x 25, 65 right of the title's centre.
  const json title = find(kTitle);
  const float targetX = title["x"].get<float>() + 65;
  EXPECT_GE(words.left, targetX - 50 - 5) << "\"real\" starts at the target's left edge";
  EXPECT_LE(words.right, targetX + 50 + 5) << "\"Santa\" ends at its right edge";

  struct Touch {
    float x, y;
    bool solves;
  };
  const Span tap = wordsInTitle("Tap"), only = wordsInTitle("only");
  const Touch touches[] = {
      {(tap.left + tap.right) / 2, tap.y, false},  // the other words of the title
      {(only.left + only.right) / 2, only.y, false},
      {targetX - 48, title["y"].get<float>() - 11, true},  // the target's corners
      {targetX + 48, title["y"].get<float>() + 11, true},
      {targetX + 53, title["y"], false},  // just outside it
      {targetX, title["y"].get<float>() + 14, false},
  };
  for (const Touch& t : touches) {
    enter("Question38");
    game.run("tap " + at(t.x, t.y));
    const json d = dump();
    EXPECT_EQ(d["scene"], t.solves ? "Question39" : "Question38") << t.x << " " << t.y;
    EXPECT_EQ(heard(d, "incorrect"), !t.solves) << t.x << " " << t.y;
  }
}

TEST_F(RealSanta, EitherSantaCostsALifeEveryTime) {
  startRunAt("Question38");
  const std::vector<json> santas = objectsShowing(dump(), "Santa.png");
  ASSERT_EQ(santas.size(), 2u);
  EXPECT_EQ(santas[0]["y"], santas[1]["y"]);
  EXPECT_EQ(santas[0]["x"].get<float>() + 180, santas[1]["x"].get<float>());
  int expected = 10;
  for (const json& santa : {santas[0], santas[1], santas[0], santas[1], santas[1]}) {
    tapAt(santa);
    const json d = dump();
    EXPECT_EQ(d["lives"], --expected);
    EXPECT_TRUE(heard(d, "click"));
    EXPECT_TRUE(heard(d, "incorrect"));
  }
  tapAt(santas[0]);
  game.run("frames 3");
  EXPECT_LT(objectShowing(dump(), "Santa.png")["w"].get<float>(), 148) << "the Santa touched pops";
  game.run("wait 400");
  EXPECT_EQ(scene(), "Question38");
}

TEST_F(RealSanta, TouchesAroundTheSantasCostALife) {
  startRunAt("Question38");
  int expected = 10;
  for (const char* p : {"240 165", "20 300", "460 100", "240 300"}) {
    game.run(std::string("tap ") + p);
    EXPECT_EQ(lives(), --expected) << p;
  }
}

// ---------------- Question 39 ----------------

// The two skates as the dump shows them: the small one at the back, the big one in front, and the front one's boot
// (the upright bar of its hit area), where a player touches it.
struct Skates {
  json back, front, boot;
};
Skates skatesIn(const json& d) {
  Skates s;
  for (const auto& o : d["objects"]) {
    if (o["image"] == "Skate.png") (o["w"].get<float>() < 120 ? s.back : s.front) = o;
    if (o["kind"] == "rect" && o["w"] == 50 && o["h"] == 100) s.boot = o;
  }
  return s;
}
float xOf(const json& o) { return o["x"]; }
float yOf(const json& o) { return o["y"]; }

// A point on the back skate that the front skate's boot does not cover: where a player sees and touches it.
std::string onTheBackSkate(const Skates& s) {
  const Box front = boxOf(s.front);
  const Box boot{xOf(s.front) - 47, yOf(s.front) - 50, xOf(s.front) + 50, yOf(s.front) + 50.5f};
  for (const auto& [dx, dy] : {std::pair{30.0f, -25.0f}, std::pair{-35.0f, -10.0f}, std::pair{0.0f, -35.0f}}) {
    const float x = xOf(s.back) + dx, y = yOf(s.back) + dy;
    const bool onFront = x >= front.xMin && x <= front.xMax && y >= front.yMin && y <= front.yMax;
    const bool onBoot = x >= boot.xMin && x <= boot.xMax && y >= boot.yMin && y <= boot.yMax;
    if (!onFront && !onBoot) return at(x, y);
  }
  ADD_FAILURE() << "the back skate is hidden";
  return "0 0";
}

// Strides, always the skate behind, until the scene changes; the number of strides it took (0 when it never did).
int skateToTheEnd(Harness& game) {
  for (int stride = 1; stride <= 20; ++stride) {
    const Skates s = skatesIn(game.dump());
    const bool frontBehind = xOf(s.front) < xOf(s.back);
    game.run("tap " + (frontBehind ? at(xOf(s.boot), yOf(s.boot)) : onTheBackSkate(s)));
    game.run("wait 250");
    const json d = game.dump();
    if (d["scene"] != "Question39") return stride;
    const Skates after = skatesIn(d);
    EXPECT_EQ(xOf(frontBehind ? after.front : after.back), xOf(frontBehind ? s.front : s.back) + 80) << stride;
    EXPECT_EQ(xOf(frontBehind ? after.back : after.front), xOf(frontBehind ? s.back : s.front)) << stride;
  }
  return 0;
}

// The strides the visible area asks for: the skate behind goes 80 on, until the other is past maxVisibleX - 40.
int stridesNeeded(float frontX, float backX) {
  for (int n = 1;; ++n) {
    float& behind = frontX < backX ? frontX : backX;
    behind += 80;
    const float other = &behind == &frontX ? backX : frontX;
    if (other > maxVisibleX - 40) return n;
  }
}

TEST_F(LaterQuestions, Question39TheSkatesTakeTurnsToTheEnd) {
  startRunAt("Question39");
  const Skates s = skatesIn(dump());
  EXPECT_EQ(xOf(s.front), WIDTH / 2 - 170);
  EXPECT_EQ(yOf(s.front), HEIGHT / 2);
  EXPECT_EQ(xOf(s.back), xOf(s.front) + 40);
  EXPECT_EQ(yOf(s.back), yOf(s.front) - 20);
  ASSERT_EQ(maxVisibleX, 480);
  EXPECT_EQ(stridesNeeded(xOf(s.front), xOf(s.back)), 10);
  EXPECT_EQ(skateToTheEnd(game), 10);
  const json d = dump();
  EXPECT_EQ(d["scene"], "Question40");
  EXPECT_EQ(d["lives"], 10);
}

TEST_F(LaterQuestions, Question39TheLastStrideEndsBeforeTheChange) {
  startRunAt("Question39");
  for (int stride = 0; stride < 9; ++stride) {
    const Skates s = skatesIn(dump());
    game.run("tap " + (xOf(s.front) < xOf(s.back) ? at(xOf(s.boot), yOf(s.boot)) : onTheBackSkate(s)) + "\nwait 250");
  }
  const Skates s = skatesIn(dump());
  ASSERT_LT(xOf(s.back), xOf(s.front));
  game.run("tap " + onTheBackSkate(s));
  expectNextQuestionAfter(150, 100, "the tenth stride is still under way");
}

TEST_F(LaterQuestions, Question39TheSkateAheadCostsALife) {
  startRunAt("Question39");
  Skates s = skatesIn(dump());
  game.run("tap " + onTheBackSkate(s));
  json d = dump();
  EXPECT_EQ(d["lives"], 9) << "the back skate is ahead at first";
  EXPECT_TRUE(heard(d, "click"));
  game.run("wait 300");
  EXPECT_EQ(skatesIn(dump()).back["x"], s.back["x"]) << "it does not move";

  game.run("tap " + at(xOf(s.boot), yOf(s.boot)) + "\nwait 300");
  s = skatesIn(dump());
  game.run("tap " + at(xOf(s.boot), yOf(s.boot)) + "\nwait 300");
  d = dump();
  EXPECT_EQ(d["lives"], 8) << "the front skate, having moved, is ahead";
  EXPECT_EQ(xOf(skatesIn(d).front), xOf(s.front));
}

TEST_F(LaterQuestions, Question39TouchesDuringAStrideAreSwallowed) {
  startRunAt("Question39");
  const Skates s = skatesIn(dump());
  game.run("tap " + at(xOf(s.boot), yOf(s.boot)) + "\nframes 3");
  dump();
  game.run("tap " + onTheBackSkate(skatesIn(dump())));
  const Skates mid = skatesIn(dump());
  game.run("tap " + at(xOf(mid.boot), yOf(mid.boot)));
  json d = dump();
  EXPECT_FALSE(heard(d, "click"));
  EXPECT_EQ(d["lives"], 10);
  game.run("wait 300");
  d = dump();
  EXPECT_EQ(xOf(skatesIn(d).front), xOf(s.front) + 80) << "one stride only";
  EXPECT_EQ(xOf(skatesIn(d).back), xOf(s.back));
}

TEST_F(LaterQuestions, Question39TheFrontSkateTakesTouchesOnlyOnItsBoot) {
  startRunAt("Question39");
  const Skates s = skatesIn(dump());
  // Its open top right lies over the back skate, which is ahead: a life, and the back skate pops.
  game.run("tap " + at(xOf(s.front) + 40, yOf(s.front) - 30) + "\nframes 3");
  json d = dump();
  EXPECT_EQ(d["lives"], 9);
  EXPECT_LT(skatesIn(d).back["w"].get<float>(), 104);
  EXPECT_EQ(skatesIn(d).front["w"], 130);
  // Its bottom left corner, off the boot and off the back skate: the miss catcher.
  game.run("wait 300\ntap " + at(xOf(s.front) - 60, yOf(s.front) + 48) + "\nframes 3");
  d = dump();
  EXPECT_EQ(d["lives"], 8);
  EXPECT_EQ(skatesIn(d).front["w"], 130) << "the front skate was not touched";
  // The toe end of its foot is the boot: it moves.
  game.run("wait 300\ntap " + at(xOf(s.front) + 45, yOf(s.front) + 40) + "\nwait 250");
  EXPECT_EQ(xOf(skatesIn(dump()).front), xOf(s.front) + 80);
  EXPECT_EQ(lives(), 8);
}

TEST_F(LaterQuestions, Question39TouchesOffTheSkatesCostALife) {
  startRunAt("Question39");
  int expected = 10;
  for (const char* p : {"300 160", "240 35", "460 160", "20 300"}) {
    game.run(std::string("tap ") + p);
    EXPECT_EQ(lives(), --expected) << p;
  }
}

TEST_F(LaterQuestions, Question39InAMirrorRunTheSkatesStandOnTheRightAndGlideLeft) {
  startMirrorRunAt("Question39");
  Skates s = skatesIn(dump());
  EXPECT_EQ(xOf(s.front), 410);
  EXPECT_EQ(xOf(s.back), 370) << "the small skate, ahead, stands left of the big one on screen";
  // The small skate where the big one does not cover it: it is ahead, a life.
  game.run("tap 330 130\nwait 250");
  EXPECT_EQ(lives(), 9);
  EXPECT_EQ(xOf(skatesIn(dump()).back), 370);
  // The big skate's boot: it is behind and glides 80 to the left on screen.
  game.run("tap " + at(xOf(s.boot), yOf(s.boot)) + "\nwait 250");
  s = skatesIn(dump());
  EXPECT_EQ(xOf(s.front), 330);
  // Now the small skate is behind: touched where it shows right of the big one, it glides past it.
  game.run("tap 410 130\nwait 250");
  s = skatesIn(dump());
  EXPECT_EQ(xOf(s.back), 290);
  EXPECT_EQ(xOf(s.front), 330);
  EXPECT_EQ(lives(), 9);
}

// On a wider screen the end lies further right and takes more strides.
TEST(Question39OnAWideScreen, TakesMoreStrides) {
  HarnessOptions wide;
  wide.width = 1920;
  wide.height = 1080;
  Harness game(wide, zorbicStartup);
  startRun(game);
  game.run("goto Question39\nwait 100");
  ASSERT_GT(maxVisibleX, 520);
  const Skates s = skatesIn(game.dump());
  const int needed = stridesNeeded(xOf(s.front), xOf(s.back));
  EXPECT_EQ(needed, 11);
  EXPECT_EQ(skateToTheEnd(game), needed);
  EXPECT_EQ(game.dump()["scene"], "Question40");
}

// ---------------- Question 40 ----------------

class Snowballs : public LaterQuestions {
 protected:
  explicit Snowballs(uint32_t seed = 11) : LaterQuestions(seed) {}
  static std::vector<json> balls(const json& d) { return objectsShowing(d, "Snowball.png"); }
  static bool onScreen(const json& o) {
    return xOf(o) > minVisibleX + 10 && xOf(o) < maxVisibleX - 10 && yOf(o) > minVisibleY + 10 &&
           yOf(o) < maxVisibleY - 10;
  }
  // The scene's age: the run's fixture enters a scene and waits 100 ms.
  void noteEntry() { entered_ = eng::nowMs() - 100; }
  double sinceEntry() const { return eng::nowMs() - entered_; }
  void waitUntil(double ms) { game.run("wait " + std::to_string(static_cast<int>(ms - sinceEntry()))); }

  // Plays until `untilMs` after entry, smashing each snowball as soon as it shows on screen, up to `smashes` of
  // them; the number smashed.
  int defend(int untilMs, int smashes) {
    int smashed = 0;
    while (sinceEntry() < untilMs - 50) {
      game.run("wait 50");
      for (const json& ball : balls(dump())) {
        if (smashed == smashes || !onScreen(ball)) continue;
        tapAt(ball);
        ++smashed;
      }
    }
    return smashed;
  }
  float aimX() { return WIDTH / 2; }
  float aimY() { return HEIGHT / 2 - 40; }

 private:
  double entered_ = 0;
};

struct Defence {
  int smashes;  // how many of the eight snowballs the player smashes
  int livesAfter;
};

class Defences : public Snowballs, public testing::WithParamInterface<Defence> {};

TEST_P(Defences, EveryBallThatGetsThroughCostsALifeAndTheSceneEndsAt6200ms) {
  startRunAt("Question40");
  noteEntry();
  EXPECT_EQ(defend(5900, GetParam().smashes), GetParam().smashes);
  waitUntil(6100);
  json d = dump();
  EXPECT_EQ(d["scene"], "Question40");
  EXPECT_EQ(d["lives"], GetParam().livesAfter);
  EXPECT_TRUE(balls(d).empty()) << "all eight have been thrown and are gone";
  game.run("wait 150");
  d = dump();
  EXPECT_EQ(d["scene"], "Question41");
  EXPECT_EQ(d["lives"], GetParam().livesAfter);
}

INSTANTIATE_TEST_SUITE_P(Question40, Defences, testing::Values(Defence{8, 10}, Defence{5, 7}, Defence{0, 2}),
                         [](const auto& info) { return "Smash" + std::to_string(info.param.smashes); });

TEST_F(Snowballs, OneIsThrownEvery600msEightInAll) {
  startRunAt("Question40");
  const json globe = find("Snowglobe.png");
  EXPECT_EQ(xOf(globe), WIDTH / 2);
  EXPECT_EQ(yOf(globe), HEIGHT / 2 + 20);
  struct Moment {
    int atMs;
    size_t flying;  // thrown and not yet at the globe
    int lives;
  };
  // Thrown at 600, 1200, ... 4800 ms, each at the globe 1200 ms later.
  const Moment moments[] = {{550, 0, 10}, {650, 1, 10}, {1750, 2, 10}, {1850, 2, 9},
                            {4850, 2, 4}, {5950, 1, 3}, {6050, 0, 2}};
  int now = 100;
  for (const Moment& m : moments) {
    game.run("wait " + std::to_string(m.atMs - now));
    now = m.atMs;
    const json d = dump();
    EXPECT_EQ(balls(d).size(), m.flying) << m.atMs;
    EXPECT_EQ(d["lives"], m.lives) << m.atMs;
  }
}

TEST_F(Snowballs, ASmashedBallBurstsInAPuffOfIce) {
  startRunAt("Question40");
  game.run("wait 1000");
  const json ball = balls(dump()).at(0);
  tapAt(ball);
  json d = dump();
  EXPECT_TRUE(heard(d, "click"));
  EXPECT_TRUE(balls(d).empty());
  json puff;
  for (const auto& o : d["objects"])
    if (o["kind"] == "circle") puff = o;
  ASSERT_FALSE(puff.is_null()) << "a puff where the ball was";
  EXPECT_NEAR(xOf(puff), xOf(ball), 6);
  EXPECT_NEAR(yOf(puff), yOf(ball), 6);
  const auto puffs = [this] {
    std::vector<json> found;
    const json d = dump();
    for (const auto& o : d["objects"])
      if (o["kind"] == "circle") found.push_back(o);
    return found;
  };
  game.run("frames 6");
  const std::vector<json> growing = puffs();
  ASSERT_EQ(growing.size(), 1u);
  EXPECT_GT(growing[0]["w"].get<float>(), 100) << "it grows";
  EXPECT_LT(growing[0]["alpha"].get<float>(), 0.8) << "as it fades";
  game.run("wait 250");
  EXPECT_TRUE(puffs().empty()) << "and is gone";
  game.run("wait 500");  // past 1800 ms, when it would have reached the globe; before the next one does
  EXPECT_EQ(lives(), 10) << "the smashed ball never reaches the globe";
}

TEST_F(Snowballs, TouchesOffTheSnowballsDoNothing) {
  startRunAt("Question40");
  const json globe = find("Snowglobe.png");
  game.run("wait 300");
  for (const std::string& p : {at(xOf(globe), yOf(globe)), std::string("240 35"), std::string("20 300")}) {
    game.run("tap " + p);
    EXPECT_EQ(lives(), 10) << p;
  }
  EXPECT_FALSE(heard(dump(), "incorrect"));
}

TEST_F(Snowballs, TheLastLifeStopsEverythingUnderTheOffer) {
  startRunAt("Question40", 2);
  game.run("ads available\nwait 1750");  // the first ball reaches the globe at 1800 ms: one life left
  game.run("wait 100");
  ASSERT_EQ(lives(), 1);
  game.run("wait 1200");  // the second at 2400 ms takes the last
  json d = dump();
  ASSERT_EQ(d["continueOffer"], true);
  ASSERT_EQ(d["lives"], 0);
  const std::vector<json> frozen = balls(d);
  ASSERT_EQ(frozen.size(), 2u) << "thrown at 1800 and 2400 ms, still on their way";
  game.run("wait 5000");
  d = dump();
  EXPECT_EQ(d["scene"], "Question40") << "the scene no longer moves on by itself";
  EXPECT_EQ(d["lives"], 0);
  const std::vector<json> later = balls(d);
  ASSERT_EQ(later.size(), frozen.size()) << "nothing more is thrown";
  for (size_t i = 0; i < later.size(); ++i) {
    EXPECT_EQ(later[i]["x"], frozen[i]["x"]) << "the flights stopped";
    EXPECT_EQ(later[i]["y"], frozen[i]["y"]);
  }

  takeTheContinue();
  EXPECT_EQ(scene(), "Question40");
  EXPECT_TRUE(balls(dump()).empty()) << "the scene starts afresh";
  game.run("wait 6200");
  d = dump();
  EXPECT_EQ(d["scene"], "Question41");
  EXPECT_EQ(d["lives"], 2);
}

// Every snowball flies from one of the three launch points straight at the top of the globe, turning.
class LaunchPoints : public Snowballs, public testing::WithParamInterface<uint32_t> {
 protected:
  LaunchPoints() : Snowballs(GetParam()) {}

  // Follows the eight throws of the scene on screen; the launch point (1 above, 2 right, 3 left) of each, 0 for a
  // ball that came from none of them.
  std::vector<int> watchThrows() {
    const eng::Point starts[] = {
        {WIDTH / 2, minVisibleY - 50}, {maxVisibleX + 50, HEIGHT / 2}, {minVisibleX - 50, HEIGHT / 2}};
    std::vector<int> from;
    int now = 100;
    for (int thrown = 1; thrown <= 8; ++thrown) {
      game.run("wait " + std::to_string(600 * thrown + 100 - now));
      now = 600 * thrown + 100;
      const json newest = balls(dump()).back();  // the latest ball lies on top
      int launch = 0;
      for (int i = 0; i < 3; ++i) {
        // On the line from this start to the aim point, and still near the start (100 ms of a 1200 ms flight).
        const float dx = aimX() - starts[i].x, dy = aimY() - starts[i].y;
        const float ox = xOf(newest) - starts[i].x, oy = yOf(newest) - starts[i].y;
        const float along = (ox * dx + oy * dy) / (dx * dx + dy * dy);
        const float across = std::abs(ox * dy - oy * dx) / std::hypot(dx, dy);
        if (across < 1 && along > 0 && along < 0.15f) launch = i + 1;
      }
      if (launch == 0) ADD_FAILURE() << "throw " << thrown << " at " << xOf(newest) << " " << yOf(newest);
      from.push_back(launch);
    }
    return from;
  }
};

TEST_P(LaunchPoints, AboveLeftOrRightOfTheScreenAimedAtTheGlobe) {
  startRunAt("Question40");
  std::set<int> used;
  for (int entry = 0; entry < 3; ++entry) {
    setGameLives(10);  // every throw reaches the globe: enough lives for all
    if (entry > 0) enter("Question40");
    for (const int launch : watchThrows()) {
      EXPECT_NE(launch, 0) << "entry " << entry;
      used.insert(launch);
    }
  }
  EXPECT_EQ(used, (std::set<int>{1, 2, 3})) << "24 throws use every launch point";
}

INSTANTIATE_TEST_SUITE_P(Question40, LaunchPoints, testing::Values(1u, 2u, 3u),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
