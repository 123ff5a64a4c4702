// Questions 11 to 15 played through the command protocol, as a player would: taps, rubs and drags where the
// objects are on screen, read back from the dump.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/run.h"
#include "core/startup.h"
#include "eng.h"
#include "question_fixture.h"

namespace {

using namespace qtest;

using QuestionsElevenToFifteen = QuestionRun;

// ---------------- Question 11 ----------------

class GiftCard : public QuestionsElevenToFifteen {
 protected:
  static constexpr int kPieces = 93;
  static constexpr float kRowY[3] = {196, 208, 220};  // each inside one row of pieces only

  int piecesLeft() { return static_cast<int>(objectsShowing(dump(), "GiftCardPiece.png").size()); }
  std::string titleText() {
    const json d = dump();
    for (const auto& o : d["objects"])
      if (o["kind"] == "text" && o["y"].get<float>() < 60 && str(o["text"]).find("gift card") != std::string::npos)
        return o["text"];
    return "";
  }

  // A finger pressed at the left of the strip and slid along one row to the right, a unit at a time.
  void rubRow(float y, float fromX = 104, float toX = 372) {
    std::string script = "down " + at(fromX, y) + "\n";
    for (float x = fromX + 1; x <= toX; x += 1) script += "move " + at(x, y) + "\n";
    script += "up " + at(toX, y);
    game.run(script);
  }
  void rubEverything() {
    for (const float y : kRowY) rubRow(y);
  }
};

TEST_F(GiftCard, RubbingOffEveryPieceThenTappingTheCardMovesOn) {
  startRunAt("Question11");
  ASSERT_EQ(piecesLeft(), kPieces);
  EXPECT_EQ(titleText(), "Scratch the gift card!");

  rubRow(kRowY[0]);
  EXPECT_EQ(piecesLeft(), kPieces - 31) << "one stroke clears every piece of its row";
  rubRow(kRowY[1]);
  rubRow(kRowY[2]);
  json d = dump();
  EXPECT_EQ(piecesLeft(), 0);
  EXPECT_TRUE(heard(d, "click"));
  EXPECT_EQ(titleText(), "Tap the gift card to continue!");
  EXPECT_FALSE(objectShowing(d, "GiftCardBottom.png").is_null()) << "the code shows";

  game.run("wait 250");
  tapOn("GiftCard.png");
  EXPECT_TRUE(heard(dump(), "click"));
  expectNextQuestionAfter(150, 100, "the card pops first");
}

TEST_F(GiftCard, TapsClearThePiecesUnderTheFrame) {
  startRunAt("Question11");
  // The frame lies over the strip but takes no touches. Four pieces overlap at this point; the press and the
  // release of a tap each take the topmost piece left under the finger.
  const std::string point = "242 204";
  const json frame = objectShowing(dump(), "GiftCardTop.png");
  ASSERT_FALSE(frame.is_null());
  ASSERT_TRUE(overlap(boxOf(frame), Box{242, 204, 242, 204}));
  game.run("tap " + point);
  EXPECT_EQ(piecesLeft(), kPieces - 2);
  game.run("tap " + point);
  EXPECT_EQ(piecesLeft(), kPieces - 4);
  game.run("tap " + point);
  EXPECT_EQ(piecesLeft(), kPieces - 4) << "no piece is left under that point";
}

TEST_F(GiftCard, EachPieceCountsOnceAndTheLastOneIsNeeded) {
  startRunAt("Question11");
  // The top-left corner of the strip lies under the first piece alone: many taps there clear one piece.
  for (int tap = 0; tap < 6; ++tap) game.run("tap 112 194");
  EXPECT_EQ(piecesLeft(), kPieces - 1);

  // Everything but the last piece of the bottom row (centred on 358, 216).
  rubRow(kRowY[0]);
  rubRow(kRowY[1]);
  rubRow(kRowY[2], 104, 350);
  ASSERT_EQ(piecesLeft(), 1);
  EXPECT_EQ(titleText(), "Scratch the gift card!");
  EXPECT_FALSE(heard(dump(), "click"));

  game.run("tap 364 222");
  EXPECT_EQ(piecesLeft(), 0);
  EXPECT_EQ(titleText(), "Tap the gift card to continue!");
}

TEST_F(GiftCard, TheCardIgnoresTouchesUntilTheLastPieceIsGoneAndTheTitleHasPopped) {
  startRunAt("Question11");
  const json card = objectShowing(dump(), "GiftCard.png");
  const std::string onCard = at(card["x"], card["y"].get<float>() - 60);  // above the strip
  game.run("tap " + onCard + "\nwait 300");
  EXPECT_FALSE(heard(dump(), "click"));

  rubEverything();
  dump();
  game.run("frames 3\ntap " + onCard + "\nwait 500");
  json d = dump();
  EXPECT_FALSE(heard(d, "click")) << "the title is still popping";
  EXPECT_EQ(d["scene"], "Question11");

  game.run("tap " + onCard + "\nwait 250");
  EXPECT_EQ(scene(), "Question12");
}

TEST_F(GiftCard, NothingCostsALife) {
  startRunAt("Question11");
  game.run("tap 20 300\ntap 240 35\ntap 460 20\ntap 240 100\ndrag 60 80 420 250");
  rubEverything();
  game.run("wait 300\ntap 20 300\ntap 240 35");
  const json d = dump();
  EXPECT_EQ(d["lives"], 10);
  EXPECT_FALSE(heard(d, "incorrect"));
  EXPECT_EQ(d["scene"], "Question11");
}

// ---------------- Question 12 ----------------

class Icicles : public QuestionsElevenToFifteen {
 protected:
  static constexpr float kHangY = 40, kHalfHeight = 49.5f, kSpeed = 6;

  struct Icicle {
    float x, y;
  };
  // The icicles on screen, in the order they drop (a caught one has vanished).
  static std::vector<Icicle> iciclesIn(const json& d) {
    std::vector<Icicle> all;
    for (const json& o : objectsShowing(d, "Icicle.png")) all.push_back({o["x"], o["y"]});
    return all;
  }
  std::vector<Icicle> icicles() { return iciclesIn(dump()); }
  int falling() {
    int n = 0;
    for (const Icicle& i : icicles()) n += i.y > kHangY;
    return n;
  }
  // The centre y at which a falling icicle is gone: its top edge 20 units below the visible area.
  static float goneY() { return maxVisibleY + kHalfHeight + 20; }

  // Frame by frame, catches each falling icicle (told apart by its x) that `when` picks, touching the part of it
  // that is still on screen, until the scene changes or the frames run out.
  void catchIcicles(const std::function<bool(const Icicle&)>& when, int frames = 400) {
    for (int f = 0; f < frames; ++f) {
      const json d = dump();
      if (d["scene"] != "Question12") return;
      for (const Icicle& i : iciclesIn(d)) {
        if (i.y <= kHangY || caught_.count(i.x) || !when(i)) continue;
        caught_.insert(i.x);
        game.run("tap " + at(i.x, std::min(i.y, maxVisibleY - 1)));
      }
      game.run("frames 1");
    }
  }
  void catchEveryIcicle() {
    catchIcicles([](const Icicle&) { return true; });
  }
  std::set<float> caught_;
};

TEST_F(Icicles, TheyHangAtRandomPlacesAndDropOneEvery600ms) {
  // The scene's own clock: entered at 0, looked at just before and after each release.
  game.run("wait 100");
  shouldPlaySounds = true;
  resetGameComponents();
  startMainTimer();
  showHUD();
  game.run("goto Question12\nwait 550");
  auto all = icicles();
  ASSERT_EQ(all.size(), 5u);
  for (const Icicle& i : all) {
    EXPECT_EQ(i.y, kHangY);
    EXPECT_EQ(i.x, std::round(i.x)) << "a whole number";
    EXPECT_GE(i.x, 30);
    EXPECT_LE(i.x, WIDTH - 30);
  }
  for (int released = 1; released <= 5; ++released) {
    game.run("wait 100");
    all = icicles();
    for (int k = 0; k < 5; ++k)
      EXPECT_EQ(all[static_cast<size_t>(k)].y > kHangY, k < released)
          << "icicle " << k + 1 << " at " << released * 600 + 50 << " ms";
    game.run("wait 500");
  }
}

TEST_F(Icicles, TheTitleHangsInFrontOfThemALittleLeftOfTheMiddle) {
  startRunAt("Question12");
  const json d = dump();
  const json title = objectShowing(d, "Quick! Catch the icicles!");
  ASSERT_FALSE(title.is_null());
  EXPECT_NEAR(title["x"].get<float>(), WIDTH / 2 - 4, 0.5);
  size_t titleAt = 0, lastIcicleAt = 0;
  for (size_t k = 0; k < d["objects"].size(); ++k) {
    if (d["objects"][k] == title) titleAt = k;
    if (d["objects"][k]["image"] == "Icicle.png") lastIcicleAt = k;
  }
  EXPECT_GT(titleAt, lastIcicleAt);
}

TEST_F(Icicles, CatchingAllFiveMovesOnWithEveryLife) {
  startRunAt("Question12");
  catchEveryIcicle();
  const json d = dump();
  EXPECT_EQ(d["scene"], "Question13");
  EXPECT_EQ(d["lives"], 10);
  EXPECT_EQ(caught_.size(), 5u);
}

TEST_F(Icicles, ACaughtIciclePopsThenVanishesInABurstOfIce) {
  startRunAt("Question12");
  game.run("wait 600");
  const Icicle first = icicles().front();
  ASSERT_GT(first.y, kHangY);
  game.run("tap " + at(first.x, first.y));
  json d = dump();
  EXPECT_TRUE(heard(d, "click"));
  const float stoppedAt = icicles().front().y;
  game.run("frames 3\ntap " + at(first.x, stoppedAt));
  EXPECT_FALSE(heard(dump(), "click")) << "a stopped icicle takes no more catches";
  EXPECT_EQ(icicles().front().y, stoppedAt) << "it stopped where it was caught";

  game.run("wait 150");
  d = dump();
  EXPECT_EQ(objectsShowing(d, "Icicle.png").size(), 4u) << "the caught icicle has vanished";
  bool burst = false;
  for (const auto& o : d["objects"])
    if (o["kind"] == "circle" && std::abs(o["x"].get<float>() - first.x) < 1 && o["w"].get<float>() > 50) burst = true;
  EXPECT_TRUE(burst) << "a growing puff of ice where it was";
  game.run("wait 250");
  d = dump();
  for (const auto& o : d["objects"]) EXPECT_NE(o["kind"], "circle") << "the puff has faded away";
}

TEST_F(Icicles, TouchingAHangingIcicleDoesNothing) {
  startRunAt("Question12");
  for (const Icicle& i : icicles()) game.run("tap " + at(i.x, i.y));
  const json d = dump();
  EXPECT_FALSE(heard(d, "click"));
  EXPECT_FALSE(heard(d, "incorrect"));
  EXPECT_EQ(falling(), 0);
  game.run("wait 550");
  EXPECT_EQ(falling(), 1) << "only the first has dropped, on its own time";
}

TEST_F(Icicles, OneCaughtJustBeforeItLeavesTheScreenCostsNothing) {
  startRunAt("Question12");
  // Each is caught as its top edge reaches the last few units of the screen.
  catchIcicles([&](const Icicle& i) { return i.y - kHalfHeight >= maxVisibleY - 8; });
  const json d = dump();
  EXPECT_EQ(d["scene"], "Question13");
  EXPECT_EQ(d["lives"], 10);
}

struct LetFall {
  unsigned seed;
  std::set<int> fall;  // which icicles (1 to 5, in the order they drop) are let fall; the others are caught
};

class IciclesLetFall : public Icicles, public testing::WithParamInterface<LetFall> {};

TEST_P(IciclesLetFall, EachFallenIcicleCostsALifeAndTheSceneStillMovesOn) {
  startRunAt("Question12");
  seedRandom(GetParam().seed);
  enter("Question12");
  // Told apart by where they hang.
  std::vector<float> order;
  for (const Icicle& i : icicles()) order.push_back(i.x);
  ASSERT_EQ(std::set<float>(order.begin(), order.end()).size(), 5u) << "pick a seed with five different places";

  catchIcicles([&](const Icicle& i) {
    const int k = static_cast<int>(std::find(order.begin(), order.end(), i.x) - order.begin()) + 1;
    return GetParam().fall.count(k) == 0;
  });
  const json d = dump();
  EXPECT_EQ(d["scene"], "Question13");
  EXPECT_EQ(d["lives"], 10 - static_cast<int>(GetParam().fall.size()));
}

INSTANTIATE_TEST_SUITE_P(Seeds, IciclesLetFall,
                         testing::Values(LetFall{1, {}}, LetFall{2, {3}}, LetFall{3, {1, 5}}, LetFall{4, {2, 3, 4}},
                                         LetFall{5, {1, 2, 3, 4, 5}}),
                         [](const auto& info) {
                           std::string name = "Seed" + std::to_string(info.param.seed) + "Falling";
                           for (int k : info.param.fall) name += std::to_string(k);
                           return name;
                         });

TEST_F(Icicles, TheLastLifeFreezesTheOthersUnderTheContinueOffer) {
  startRunAt("Question12", 1);
  game.run("ads available");
  for (int f = 0; f < 200 && !dump()["continueOffer"].get<bool>(); ++f) game.run("frames 1");
  ASSERT_EQ(dump()["continueOffer"], true) << "the first icicle fell";
  const auto frozen = icicles();
  game.run("wait 3000");
  const json d = dump();
  const auto later = icicles();
  ASSERT_EQ(later.size(), frozen.size());
  for (size_t k = 0; k < later.size(); ++k) EXPECT_EQ(later[k].y, frozen[k].y) << "icicle " << k + 1;
  EXPECT_EQ(d["lives"], 0) << "one life lost, not more";
  EXPECT_EQ(d["scene"], "Question12");
}

TEST_F(Icicles, ACatchStillPoppingWhenTheLastLifeFallsDoesNotMoveOnUnderTheContinueOffer) {
  startRunAt("Question12", 1);
  game.run("ads available");
  // Told apart by where they hang, in the order they drop.
  std::vector<float> order;
  for (const Icicle& i : icicles()) order.push_back(i.x);
  ASSERT_EQ(std::set<float>(order.begin(), order.end()).size(), 5u) << "pick a seed with five different places";
  const auto yOf = [&](const json& d, size_t k) {
    for (const Icicle& i : iciclesIn(d))
      if (i.x == order[k]) return i.y;
    return kHangY;  // caught and gone
  };

  // The first three are caught as they drop; the fifth a few frames before the fourth falls past the bottom, so
  // the fourth takes the last life while the fifth is still popping.
  for (int f = 0; f < 400 && !dump()["continueOffer"].get<bool>(); ++f) {
    const json d = dump();
    for (size_t k = 0; k < 5; ++k) {
      const float y = yOf(d, k);
      const bool catchNow = k < 3 || (k == 4 && yOf(d, 3) >= goneY() - 3 * kSpeed);
      if (y <= kHangY || caught_.count(order[k]) || !catchNow) continue;
      caught_.insert(order[k]);
      game.run("tap " + at(order[k], std::min(y, maxVisibleY - 1)));
    }
    game.run("frames 1");
  }
  ASSERT_EQ(dump()["continueOffer"], true) << "the fourth fell";
  ASSERT_EQ(caught_.size(), 4u) << "the fifth was caught before";

  game.run("wait 1000");
  const json d = dump();
  EXPECT_EQ(d["scene"], "Question12") << "the last catch does not solve the scene under the offer";
  EXPECT_EQ(d["continueOffer"], true);
  EXPECT_EQ(d["lives"], 0);
}

TEST_F(Icicles, TheyHangElsewhereAtEveryEntry) {
  startRunAt("Question12");
  std::set<std::vector<float>> seen;
  for (int entry = 0; entry < 3; ++entry) {
    std::vector<float> xs;
    for (const Icicle& i : icicles()) xs.push_back(i.x);
    seen.insert(xs);
    enter("Question12");
  }
  EXPECT_EQ(seen.size(), 3u);
}

// ---------------- Question 13 ----------------

class Wreath : public QuestionsElevenToFifteen {
 protected:
  static constexpr float kZoneX = 240, kZoneY = 125;  // the upper door, where the nail goes in

  json nail() { return objectShowing(dump(), "WreathNail.png"); }
  json wreath() { return objectShowing(dump(), "Wreath.png"); }
  json head() { return objectShowing(dump(), "WreathNailHead.png"); }

  // The nail's end that sticks out at the left edge of the screen, or the nail itself once it has been moved.
  std::string nailGrip() {
    const json n = nail();
    const Box b = boxOf(n);
    return at(std::max(b.xMin, minVisibleX) + 8, n["y"]);
  }
  void dragNailTo(float x, float y) { game.run("drag " + nailGrip() + " " + at(x, y)); }
  // Lets the nail go with its drawn head at (x, y): the head's middle lies 23.75 units from the nail's middle,
  // towards the inside of the screen.
  void dragNailHeadTo(float x, float y) { dragNailTo(x - (wantsMirrorMode ? -kHeadAlong : kHeadAlong), y); }
  static constexpr float kHeadAlong = 23.75f;
  // The nail picked up and held still at (x, y) before it is let go: where its head is drawn then, on screen.
  eng::Point headHeldAt(float x, float y) {
    game.run("down " + nailGrip() + "\nmove " + at(x, y) + "\nmove " + at(x, y));
    const Box b = boxOf(nail());
    const float fromEnd = 59.0f / 2 - kHeadAlong;
    return {wantsMirrorMode ? b.xMin + fromEnd : b.xMax - fromEnd, (b.yMin + b.yMax) / 2};
  }
  void dragWreathTo(float x, float y) {
    const json w = wreath();
    game.run("drag " + at(w["x"], w["y"]) + " " + at(x, y));
  }
};

TEST_F(Wreath, TheNailOnTheDoorThenTheWreathOnTheNail) {
  startRunAt("Question13");
  json n = nail();
  ASSERT_FALSE(n.is_null());
  EXPECT_EQ(n["w"], 59) << "lying on its side";
  EXPECT_NEAR(boxOf(n).xMax, minVisibleX + 19.5f, 0.01) << "only its end shows";

  // Held over the upper door, then let go: the head shows just where it was drawn on the nail.
  const eng::Point held = headHeldAt(kZoneX - 10, 110);
  EXPECT_NEAR(held.x, kZoneX - 10 + kHeadAlong, 0.5);
  game.run("up " + at(kZoneX - 10, 110));
  json d = dump();
  EXPECT_TRUE(heard(d, "click"));
  EXPECT_TRUE(objectShowing(d, "WreathNail.png").is_null()) << "driven in, only the head shows";
  const json h = objectShowing(d, "WreathNailHead.png");
  ASSERT_FALSE(h.is_null());
  EXPECT_NEAR(h["x"].get<float>(), held.x, 0.5);
  EXPECT_NEAR(h["y"].get<float>(), held.y, 0.5);

  dragWreathTo(kZoneX, 125);
  d = dump();
  EXPECT_TRUE(heard(d, "click"));
  const json w = objectShowing(d, "Wreath.png");
  EXPECT_EQ(w["x"], h["x"]);
  EXPECT_NEAR(w["y"].get<float>(), h["y"].get<float>() + 31.5f, 0.01) << "its top edge 10 units above the head";

  // While it hangs nothing costs a life and the wreath stays put.
  game.run("tap 20 300\ntap 240 250\ndrag " + at(w["x"], w["y"]) + " 400 250\nwait 1200");
  d = dump();
  EXPECT_EQ(d["lives"], 10);
  EXPECT_EQ(d["scene"], "Question13");
  EXPECT_EQ(objectShowing(d, "Wreath.png")["x"], w["x"]);
  game.run("wait 150");
  d = dump();
  EXPECT_EQ(d["scene"], "Question14");
  EXPECT_EQ(d["lives"], 10);
}

TEST_F(Wreath, InAMirrorRunTheNailPokesInFromTheRight) {
  startMirrorRunAt("Question13");
  const json n = nail();
  EXPECT_NEAR(boxOf(n).xMin, maxVisibleX - 19.5f, 0.01);
  const eng::Point held = headHeldAt(WIDTH - kZoneX + 10, 110);
  EXPECT_NEAR(held.x, WIDTH - kZoneX + 10 - kHeadAlong, 0.5) << "its head on its left";
  game.run("up " + at(WIDTH - kZoneX + 10, 110));
  ASSERT_FALSE(head().is_null());
  EXPECT_NEAR(head()["x"].get<float>(), held.x, 0.5);
  dragWreathTo(WIDTH - kZoneX, 125);
  game.run("wait 1550");
  const json d = dump();
  EXPECT_EQ(d["scene"], "Question14");
  EXPECT_EQ(d["lives"], 10);
}

TEST_F(Wreath, OnTheDoorBeforeTheNailItSlidesBackAndCostsALife) {
  startRunAt("Question13");
  const json start = wreath();
  dragWreathTo(240, 150);
  json d = dump();
  EXPECT_EQ(d["lives"], 9);
  EXPECT_TRUE(heard(d, "incorrect"));
  game.run("wait 150");
  const json back = wreath();
  EXPECT_EQ(back["x"], start["x"]);
  EXPECT_EQ(back["y"], start["y"]);
}

TEST_F(Wreath, WithTheLastLifeTheWreathStaysOnTheDoor) {
  startRunAt("Question13", 1);
  game.run("ads available");
  dragWreathTo(240, 150);
  game.run("wait 200");
  const json d = dump();
  EXPECT_EQ(d["continueOffer"], true);
  const json w = objectShowing(d, "Wreath.png");
  EXPECT_EQ(w["x"], 240);
  EXPECT_EQ(w["y"], 150);
}

TEST_F(Wreath, DropsThatCostNothing) {
  startRunAt("Question13");
  // The wreath beside the door.
  dragWreathTo(400, 200);
  EXPECT_EQ(wreath()["x"], 400) << "it stays where it was dropped";
  // The nail on the lower door falls to the doorstep; in the open it stays where it was let go.
  dragNailHeadTo(240, 240);
  game.run("wait 500");
  EXPECT_EQ(nail()["y"], 180 + 221 / 2.0 - 14);
  EXPECT_TRUE(head().is_null());
  dragNailTo(90, 200);
  EXPECT_EQ(nail()["x"], 90);
  // Picked up again, it still goes in on the upper door.
  dragNailTo(220, 90);
  ASSERT_FALSE(head().is_null());
  // The wreath on the door away from the nail's head stays there.
  dragWreathTo(260, 245);
  json d = dump();
  EXPECT_EQ(objectShowing(d, "Wreath.png")["y"], 245);
  EXPECT_EQ(d["lives"], 10);
  EXPECT_FALSE(heard(d, "incorrect"));
  // From there, onto the head, it hangs.
  dragWreathTo(220, 100);
  game.run("wait 1550");
  EXPECT_EQ(scene(), "Question14");
}

TEST_F(Wreath, TouchesThatMissTheNailAndTheWreathCostALifeEach) {
  startRunAt("Question13");
  const json door = objectShowing(dump(), "WreathDoor.png");
  const std::vector<std::string> misses = {"20 300", at(door["x"], door["y"]), "240 35", "460 160"};
  int expected = 10;
  for (const std::string& point : misses) {
    game.run("tap " + point);
    EXPECT_EQ(lives(), --expected) << point;
  }
  EXPECT_EQ(scene(), "Question13");
}

TEST_F(Wreath, TheNailLiesAtANewHeightAtEveryEntryAlsoAfterAContinue) {
  startRunAt("Question13", 1);
  std::set<float> heights;
  for (int entry = 0; entry < 4; ++entry) {
    const float y = nail()["y"];
    EXPECT_EQ(y, std::round(y));
    EXPECT_GE(y, 30);
    EXPECT_LE(y, HEIGHT - 30);
    heights.insert(y);
    // The last life on the door, then the continue: the scene is built again.
    game.run("ads available\ntap 240 250\ntap 240 260\nvideo completed\nwait 200");
    ASSERT_EQ(scene(), "Question13");
    ASSERT_EQ(dump()["continueOffer"], false);
    setGameLives(1);
  }
  EXPECT_GE(heights.size(), 3u);
}

// The nail goes in where the player sees its head, and only on the door: the zone's every corner lies on the
// drawn door. A head on the rest of the door does not hold, and the nail visibly drops to the doorstep; one beside
// the door stays where it was let go. Either costs nothing.
TEST_F(Wreath, TheNailGoesInWhereItsHeadIsOnlyWhereTheDoorIsDrawn) {
  enum Outcome { In, Falls, Stays };
  struct Case {
    float x, y;  // the head's middle when let go
    Outcome outcome;
  };
  const Case cases[] = {
      {186, 76, In},  // the zone's corners
      {294, 76, In},     {186, 174, In},
      {294, 174, In},    {200, 120, In},     // on the upper panel, the nail's middle over the frame
      {180, 125, Falls},                     // on the frame, beside the zone
      {300, 125, Falls}, {240, 200, Falls},  // low on the door
      {150, 125, Stays},                     // beside the door, though the nail's end reaches over it
      {240, 50, Stays},                      // above the door
  };
  // The door picture, 132 x 221, at (240, 180): where it is opaque, the door is drawn.
  SDL_Surface* door = IMG_Load(eng::platform::assetPath("WreathDoor.png").c_str());
  ASSERT_NE(door, nullptr) << IMG_GetError();
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(door, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(door);
  ASSERT_NE(rgba, nullptr);
  const auto drawnAt = [rgba](float x, float y) {
    const int px = static_cast<int>(x - (240 - 66)), py = static_cast<int>(y - (180 - 110.5f));
    if (px < 0 || py < 0 || px >= rgba->w || py >= rgba->h) return false;
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + py * rgba->pitch;
    return row[px * 4 + 3] > 200;
  };
  constexpr float kDoorstep = 180 + 221 / 2.0f - 14;  // lying on its side at the door's foot
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "the nail's head let go at " << c.x << ", " << c.y);
    startRunAt("Question13");
    dragNailHeadTo(c.x, c.y);
    json d = dump();
    const json h = objectShowing(d, "WreathNailHead.png");
    EXPECT_EQ(!h.is_null(), c.outcome == In);
    EXPECT_EQ(heard(d, "click"), c.outcome == In);
    if (c.outcome == In) {
      EXPECT_NEAR(h["x"].get<float>(), c.x, 0.01);
      EXPECT_NEAR(h["y"].get<float>(), c.y, 0.01);
      EXPECT_TRUE(drawnAt(h["x"], h["y"])) << "the head shows on the door";
      continue;
    }
    const float letGoX = c.x - kHeadAlong;
    EXPECT_NEAR(nail()["x"].get<float>(), letGoX, 0.01);
    EXPECT_NEAR(nail()["y"].get<float>(), c.y, 0.01) << "let go where it was";
    game.run("wait 150");
    if (c.outcome == Falls) {
      EXPECT_GT(nail()["y"].get<float>(), c.y + 5) << "on its way down";
    }
    game.run("wait 400");
    d = dump();
    EXPECT_NEAR(objectShowing(d, "WreathNail.png")["y"].get<float>(), c.outcome == Falls ? kDoorstep : c.y, 0.01);
    EXPECT_NEAR(objectShowing(d, "WreathNail.png")["x"].get<float>(), letGoX, 0.01);
    EXPECT_EQ(d["lives"], 10);
  }
  SDL_FreeSurface(rgba);
}

// A nail caught as it falls stays in the hand, and from there it still goes in.
TEST_F(Wreath, AFallingNailCanBeCaughtAndDrivenIn) {
  startRunAt("Question13");
  dragNailHeadTo(240, 200);
  game.run("wait 100");
  const json falling = nail();
  game.run("down " + at(falling) + "\nwait 500");
  EXPECT_NEAR(nail()["y"].get<float>(), falling["y"].get<float>(), 0.01) << "held, it falls no further";
  game.run("move " + at(240 - kHeadAlong, 100) + "\nup " + at(240 - kHeadAlong, 100));
  const json h = head();
  ASSERT_FALSE(h.is_null());
  EXPECT_NEAR(h["x"].get<float>(), 240, 0.01);
  EXPECT_NEAR(h["y"].get<float>(), 100, 0.01);
}

// ---------------- Question 14 ----------------

class Elves : public QuestionsElevenToFifteen {
 protected:
  static constexpr const char* kTitle = "Tap purple, green, red, then yellow!";

  json elf(const std::string& colour) { return objectShowing(dump(), "Elf" + colour + ".png"); }
  void tapElf(const std::string& colour) { tapOn("Elf" + colour + ".png"); }
  // The last word of the title, where a player reads it: near the right end of the line.
  void tapYellow() {
    const json title = objectShowing(dump(), kTitle);
    ASSERT_FALSE(title.is_null());
    game.run("tap " + at(boxOf(title).xMax - 30, title["y"]));
  }
  // Touches one target: "Purple", "Green", "Red", "Orange" or "yellow" (the word).
  void touch(const std::string& target) {
    if (target == "yellow")
      tapYellow();
    else
      tapElf(target);
  }
  struct Corner {
    float x, y;
  };
  Corner cornerOf(const std::string& colour) {
    const json e = elf(colour);
    return {e["x"], e["y"]};
  }
};

TEST_F(Elves, PurpleGreenRedThenTheWordYellow) {
  startRunAt("Question14");
  for (const char* colour : {"Purple", "Green", "Red"}) {
    tapElf(colour);
    const json d = dump();
    EXPECT_TRUE(heard(d, "click")) << colour;
    EXPECT_EQ(objectShowing(d, std::string("Elf") + colour + ".png")["alpha"], 0.5) << colour;
    game.run("wait 400");  // the elves move on between touches
  }
  EXPECT_EQ(elf("Orange")["alpha"], 1);
  tapYellow();
  const json d = dump();
  EXPECT_TRUE(heard(d, "click"));
  EXPECT_EQ(d["scene"], "Question15") << "at once";
  EXPECT_EQ(d["lives"], 10);
}

TEST_F(Elves, InAMirrorRunTheWordYellowIsWhereTheFlippedTitleShowsIt) {
  startMirrorRunAt("Question14");
  for (const char* colour : {"Purple", "Green", "Red"}) tapElf(colour);
  // The end of the title now lies at the left of the screen: the word's spot, read from the screen.
  const json d = dump();
  json spot;
  for (const auto& o : d["objects"])
    if (o["kind"] == "rect" && o["touchable"].get<bool>() && o["w"] == 80) spot = o;
  ASSERT_FALSE(spot.is_null());
  EXPECT_NEAR(spot["x"].get<float>(), WIDTH - 380, 0.5);
  tapAt(spot);
  EXPECT_EQ(scene(), "Question15");
  EXPECT_EQ(lives(), 10);
}

TEST_F(Elves, EveryElfMovesToTheNextCornerEvery600ms) {
  // The scene's own clock, from its entry.
  game.run("wait 100");
  resetGameComponents();
  startMainTimer();
  showHUD();
  game.run("goto Question14\nwait 550");
  const Corner topLeft{160, 120}, topRight{310, 120}, bottomLeft{160, 230}, bottomRight{310, 230};
  const std::vector<Corner> cycle = {topLeft, topRight, bottomLeft, bottomRight};
  const std::vector<std::pair<std::string, size_t>> starts = {{"Green", 0}, {"Orange", 1}, {"Purple", 2}, {"Red", 3}};
  for (int moves = 0; moves <= 5; ++moves) {
    for (const auto& [colour, start] : starts) {
      const Corner expected = cycle[(start + static_cast<size_t>(moves)) % 4];
      const Corner now = cornerOf(colour);
      EXPECT_EQ(now.x, expected.x) << colour << " after " << moves << " moves";
      EXPECT_EQ(now.y, expected.y) << colour << " after " << moves << " moves";
    }
    game.run("wait 600");
  }
}

struct WrongTouch {
  int step;            // 1 to 4: the step at which it comes
  const char* target;  // what is touched instead
};

class ElvesWrongTouch : public Elves, public testing::WithParamInterface<WrongTouch> {};

TEST_P(ElvesWrongTouch, CostsALifeAndTheStepStays) {
  startRunAt("Question14");
  const std::vector<std::string> order = {"Purple", "Green", "Red", "yellow"};
  const int step = GetParam().step;
  for (int k = 0; k < step - 1; ++k) touch(order[static_cast<size_t>(k)]);
  dump();
  touch(GetParam().target);
  json d = dump();
  EXPECT_EQ(d["lives"], 9);
  EXPECT_TRUE(heard(d, "incorrect"));
  EXPECT_FALSE(heard(d, "click"));
  EXPECT_EQ(d["scene"], "Question14");
  // The rest of the order still solves it.
  for (size_t k = static_cast<size_t>(step - 1); k < order.size(); ++k) touch(order[k]);
  d = dump();
  EXPECT_EQ(d["scene"], "Question15");
  EXPECT_EQ(d["lives"], 9);
}

INSTANTIATE_TEST_SUITE_P(Touches, ElvesWrongTouch,
                         testing::Values(WrongTouch{1, "Orange"}, WrongTouch{2, "Orange"}, WrongTouch{3, "Orange"},
                                         WrongTouch{4, "Orange"}, WrongTouch{1, "yellow"}, WrongTouch{2, "yellow"},
                                         WrongTouch{3, "yellow"}, WrongTouch{1, "Green"}, WrongTouch{1, "Red"},
                                         WrongTouch{2, "Purple"}, WrongTouch{3, "Green"}, WrongTouch{4, "Red"}),
                         [](const auto& info) {
                           return std::string(info.param.target) + "AtStep" + std::to_string(info.param.step);
                         });

TEST_F(Elves, ATouchedElfStaysHalfTransparentAndKeepsMoving) {
  startRunAt("Question14");
  const Corner before = cornerOf("Purple");
  tapElf("Purple");
  game.run("wait 650");
  const json purple = elf("Purple");
  EXPECT_EQ(purple["alpha"], 0.5);
  EXPECT_FALSE(purple["x"] == before.x && purple["y"] == before.y) << "it moved on";
}

TEST_F(Elves, TouchesOffTheElvesAndTheWordCostNothing) {
  startRunAt("Question14");
  game.run("tap 20 300\ntap 100 35\ntap 240 35\ntap 460 160\ntap 235 175\nwait 700");
  const json d = dump();
  EXPECT_EQ(d["lives"], 10);
  EXPECT_FALSE(heard(d, "click"));
  EXPECT_FALSE(heard(d, "incorrect"));
}

TEST_F(Elves, TheLastLifeStopsThemUnderTheContinueOffer) {
  startRunAt("Question14", 1);
  game.run("ads available");
  tapElf("Orange");
  ASSERT_EQ(dump()["continueOffer"], true);
  const Corner green = cornerOf("Green");
  game.run("wait 2000");
  const Corner later = cornerOf("Green");
  EXPECT_EQ(later.x, green.x);
  EXPECT_EQ(later.y, green.y);
}

// ---------------- Question 15 ----------------

class Presents : public QuestionsElevenToFifteen {
 protected:
  static constexpr float kSize = 70;
  static constexpr Box kChimney{370, 15, 460, 45};  // the word "chimney" at the end of the title
  static constexpr float kChimneyX = 415, kChimneyY = 30;

  static std::string imageOf(const std::string& colour) { return "Present" + colour + ".png"; }
  json present(const std::string& colour) { return objectShowing(dump(), imageOf(colour)); }

  // A point of the present that nothing touchable drawn above it covers, so that a touch there takes hold of it.
  std::pair<float, float> gripOn(const std::string& colour) {
    const json d = dump();
    const json& objects = d["objects"];
    size_t self = objects.size();
    for (size_t k = 0; k < objects.size(); ++k)
      if (objects[k]["image"] == imageOf(colour)) self = k;
    EXPECT_LT(self, objects.size()) << colour << " is not on screen";
    if (self == objects.size()) return {0, 0};
    const auto turn = [](const json& o) { return o["rotation"].get<float>() * 3.14159265f / 180; };
    const auto toStage = [&](const json& o, float u, float v) {
      const float a = turn(o);
      return std::pair<float, float>{o["x"].get<float>() + u * std::cos(a) - v * std::sin(a),
                                     o["y"].get<float>() + u * std::sin(a) + v * std::cos(a)};
    };
    // Presents are turned squares; everything else is taken by its box.
    const auto covers = [&](const json& o, std::pair<float, float> p) {
      if (str(o["image"]).rfind("Present", 0) != 0) return overlap(boxOf(o), Box{p.first, p.second, p.first, p.second});
      const float a = turn(o);
      const float dx = p.first - o["x"].get<float>(), dy = p.second - o["y"].get<float>();
      const float u = dx * std::cos(a) + dy * std::sin(a), v = -dx * std::sin(a) + dy * std::cos(a);
      return std::abs(u) <= kSize / 2 && std::abs(v) <= kSize / 2;
    };
    // From the middle outwards, to within a few units of its edges.
    for (float v = 0; v <= 32; v = v > 0 ? -v : 4 - v) {
      for (float u = 0; u <= 32; u = u > 0 ? -u : 4 - u) {
        const auto p = toStage(objects[self], u, v);
        if (p.first < 2 || p.first > WIDTH - 2 || p.second < 2 || p.second > HEIGHT - 2) continue;
        bool covered = false;
        for (size_t k = self + 1; k < objects.size() && !covered; ++k)
          covered = objects[k]["touchable"].get<bool>() && covers(objects[k], p);
        if (!covered) return p;
      }
    }
    ADD_FAILURE() << colour << " is covered all over";
    return {0, 0};
  }

  // Takes hold of the present and slides the finger onto the word, then holds it there, moving a little, until
  // the present goes in (or the frames run out); then lets go.
  void dragToChimney(const std::string& colour) {
    const auto [x0, y0] = gripOn(colour);
    game.run("down " + at(x0, y0));
    constexpr int kMoves = 30;
    for (int k = 1; k <= kMoves + 60 && !wentIn_; ++k) {
      const float f = std::min(1.0f, static_cast<float>(k) / kMoves);
      const float jiggle = k > kMoves ? static_cast<float>(k % 3) - 1 : 0;
      game.run("move " + at(x0 + (chimneyOnScreenX_ - x0) * f + jiggle, y0 + (kChimneyY - y0) * f) + "\nframes 1");
      listen();
    }
    game.run("up " + at(chimneyOnScreenX_, kChimneyY));
  }
  void listen() {
    const json d = dump();
    for (const auto& cue : d["sounds"]) {
      heardSinceDrag_.push_back(cue);
      wentIn_ = wentIn_ || cue == "bloop" || cue == "incorrect";
    }
  }
  // The drag of one present onto the word, once the others have come to rest, with what it sounded like.
  json dragIn(const std::string& colour) {
    settle();
    wentIn_ = false;
    heardSinceDrag_ = json::array();
    dump();
    dragToChimney(colour);
    return heardSinceDrag_;
  }
  void settle() { game.run("wait 1500"); }

  float chimneyOnScreenX_ = kChimneyX;  // where a player sees the word
  bool wentIn_ = false;
  json heardSinceDrag_;
};

class PresentsSolved : public Presents, public testing::WithParamInterface<unsigned> {};

TEST_P(PresentsSolved, TheThreePrimaryColoursGoDownTheChimney) {
  startRunAt("Question15");
  seedRandom(GetParam());
  enter("Question15");
  // As a player would: one primary after another, trying again when the others were in the way.
  std::vector<std::string> left = {"Blue", "Red", "Yellow"};
  for (int attempt = 0; attempt < 9 && !left.empty(); ++attempt) {
    const std::string colour = left[static_cast<size_t>(attempt) % left.size()];
    const json sounds = dragIn(colour);
    EXPECT_EQ(std::find(sounds.begin(), sounds.end(), "incorrect"), sounds.end()) << colour;
    if (std::find(sounds.begin(), sounds.end(), "bloop") == sounds.end()) continue;
    left.erase(std::find(left.begin(), left.end(), colour));
    if (left.empty()) break;
    game.run("wait 150");
    EXPECT_TRUE(present(colour).is_null()) << colour << " has gone down the chimney";
    EXPECT_EQ(scene(), "Question15") << "after " << colour;
  }
  ASSERT_TRUE(left.empty()) << left.front() << " never reached the word";
  // The change comes 100 ms after the third went in (a frame ago).
  expectNextQuestionAfter(60, 50);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PresentsSolved, testing::Values(1u, 2u, 3u, 4u, 5u, 6u));

TEST_F(Presents, InAMirrorRunTheyGoDownTheFlippedChimney) {
  startMirrorRunAt("Question15");
  chimneyOnScreenX_ = WIDTH - kChimneyX;
  std::vector<std::string> left = {"Blue", "Red", "Yellow"};
  for (int attempt = 0; attempt < 9 && !left.empty(); ++attempt) {
    const std::string colour = left[static_cast<size_t>(attempt) % left.size()];
    const json sounds = dragIn(colour);
    if (std::find(sounds.begin(), sounds.end(), "bloop") != sounds.end())
      left.erase(std::find(left.begin(), left.end(), colour));
  }
  game.run("wait 150");
  const json d = dump();
  EXPECT_EQ(d["scene"], "Question16");
  EXPECT_EQ(d["lives"], 10);
}

class PresentsWrongColour : public Presents, public testing::WithParamInterface<const char*> {};

TEST_P(PresentsWrongColour, CostsTwoLivesAndVanishesLikeARightOne) {
  startRunAt("Question15");
  const json sounds = dragIn(GetParam());
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "incorrect"), sounds.end());
  game.run("wait 150");
  const json d = dump();
  EXPECT_EQ(d["lives"], 8);
  EXPECT_TRUE(objectShowing(d, imageOf(GetParam())).is_null()) << "it went down the chimney all the same";
  EXPECT_EQ(d["scene"], "Question15");
}

INSTANTIATE_TEST_SUITE_P(NotPrimary, PresentsWrongColour,
                         testing::Values("Black", "Green", "Pink", "Purple", "Orange"));

TEST_F(Presents, AWrongOneWithTheLastLifeLeftTakesTwoAndOffersAContinue) {
  startRunAt("Question15", 1);
  game.run("ads available");
  dragIn("Green");
  const json d = dump();
  EXPECT_EQ(d["lives"], -1) << "two lives, even when only one was left";
  EXPECT_EQ(d["continueOffer"], true);
}

TEST_F(Presents, TwoPrimariesAreNotEnoughAndAWrongOneDoesNotCountForTheThird) {
  startRunAt("Question15");
  dragIn("Blue");
  dragIn("Red");
  dragIn("Green");
  game.run("wait 300");
  const json d = dump();
  EXPECT_EQ(d["scene"], "Question15");
  EXPECT_EQ(d["lives"], 8);
  dragIn("Yellow");
  game.run("wait 150");
  EXPECT_EQ(scene(), "Question16");
}

TEST_F(Presents, APresentFlungOntoTheWordDoesNotGoIn) {
  startRunAt("Question15");
  settle();
  // A sharp upward flick towards the word, let go well below it: the present flies on by itself.
  const auto [x0, y0] = gripOn("Red");
  game.run("down " + at(x0, y0) + "\nmove " + at(x0, y0 - 80) + "\nframes 2\nmove " + at(kChimneyX, y0 - 220) +
           "\nframes 2\nup " + at(kChimneyX, y0 - 220));
  ASSERT_TRUE(objectShowing(dump(), "PresentRed.png")["alpha"] == 1);
  bool reachedTheWord = false;
  for (int f = 0; f < 120; ++f) {
    game.run("frames 1");
    const json red = present("Red");
    ASSERT_FALSE(red.is_null());
    reachedTheWord = reachedTheWord || overlap(boxOf(red), kChimney);
  }
  ASSERT_TRUE(reachedTheWord) << "the flick was too weak to reach the word";
  const json d = dump();
  EXPECT_FALSE(heard(d, "bloop"));
  EXPECT_EQ(d["lives"], 10);
  // The walls keep every present on screen.
  for (const auto& o : d["objects"]) {
    if (str(o["image"]).rfind("Present", 0) != 0) continue;
    EXPECT_GE(o["x"].get<float>(), 0);
    EXPECT_LE(o["x"].get<float>(), WIDTH);
    EXPECT_GE(o["y"].get<float>(), 0);
    EXPECT_LE(o["y"].get<float>(), HEIGHT);
  }
}

TEST_F(Presents, DraggedAboutAndDroppedElsewhereNothingHappens) {
  startRunAt("Question15");
  settle();
  const auto [x0, y0] = gripOn("Black");
  game.run("down " + at(x0, y0) + "\nmove 240 150\nframes 20\nmove 300 120\nframes 20");
  const json held = present("Black");
  EXPECT_LT(held["y"].get<float>(), 200) << "it follows the finger";
  game.run("up 300 120\nwait 1500\ntap 20 150\ntap 240 35\ntap 460 100");
  const json d = dump();
  EXPECT_EQ(d["lives"], 10);
  EXPECT_FALSE(heard(d, "incorrect"));
  EXPECT_GT(present("Black")["y"].get<float>(), 200) << "let go, it falls back down";
}

class PresentsAtTheStart : public Presents, public testing::WithParamInterface<unsigned> {};

TEST_P(PresentsAtTheStart, EightPresentsInPairsTurnedAtRandom) {
  startRunAt("Question15");
  seedRandom(GetParam());
  game.run("wait 100\ngoto Question15");  // looked at before the first step moves them
  const json d = dump();
  const std::vector<std::pair<std::string, float>> expected = {{"Blue", 80},    {"Black", 180}, {"Green", 280},
                                                               {"Red", 380},    {"Pink", 80},   {"Purple", 180},
                                                               {"Yellow", 280}, {"Orange", 380}};
  std::vector<json> presents;
  for (const auto& o : d["objects"])
    if (str(o["image"]).rfind("Present", 0) == 0) presents.push_back(o);
  ASSERT_EQ(presents.size(), expected.size());
  std::set<float> turns;
  for (size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(presents[k]["image"], imageOf(expected[k].first)) << "bottom to top";
    EXPECT_EQ(presents[k]["x"], expected[k].second);
    EXPECT_EQ(presents[k]["y"], 100);
    const float turn = presents[k]["rotation"];
    EXPECT_EQ(turn, std::round(turn));
    EXPECT_GE(turn, -30);
    EXPECT_LE(turn, 30);
    turns.insert(turn);
  }
  EXPECT_GE(turns.size(), 3u) << "turned at random";
}

INSTANTIATE_TEST_SUITE_P(Seeds, PresentsAtTheStart, testing::Values(1u, 2u, 3u));

}  // namespace
