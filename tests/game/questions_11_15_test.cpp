// Questions 11 to 15 played through the command protocol, as a player would: taps, rubs and drags where the
// objects are on screen, read back from the dump.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/run.h"
#include "core/startup.h"
#include "eng.h"
#include "support/harness.h"

namespace {

using nlohmann::json;

// A scene these questions lead to, for as long as it is not there yet: a bare scene carrying the HUD.
class BareQuestion : public eng::Scene {
 public:
  explicit BareQuestion(int number) {
    currentQuestion = number;
    view->insert(HUD);
  }
};

void ensureNextScenes() {
  for (int n = 12; n <= 16; ++n) {
    const std::string name = "Question" + std::to_string(n);
    if (!eng::hasScene(name)) eng::registerScene(name, [n] { return std::make_unique<BareQuestion>(n); });
  }
}

std::string str(const json& v) { return v.is_string() ? v.get<std::string>() : ""; }

// Every object of the dump showing this image or text, bottom to top.
std::vector<json> objectsShowing(const json& d, const std::string& what) {
  std::vector<json> found;
  for (const auto& o : d["objects"])
    if (str(o["image"]) == what || str(o["text"]) == what) found.push_back(o);
  return found;
}

// The first object of the dump showing this image or text; null when nothing shows it.
json objectShowing(const json& d, const std::string& what) {
  const auto all = objectsShowing(d, what);
  return all.empty() ? json(nullptr) : all.front();
}

bool heard(const json& d, const std::string& cue) {
  for (const auto& s : d["sounds"])
    if (s == cue) return true;
  return false;
}

std::string at(float x, float y) {
  std::ostringstream s;
  s << x << ' ' << y;
  return s.str();
}

struct Box {
  float xMin, yMin, xMax, yMax;
};
Box boxOf(const json& o) {
  const float x = o["x"], y = o["y"], w = o["w"], h = o["h"];
  return {x - w / 2, y - h / 2, x + w / 2, y + h / 2};
}
bool overlap(const Box& a, const Box& b) {
  return a.xMin <= b.xMax && b.xMin <= a.xMax && a.yMin <= b.yMax && b.yMin <= a.yMax;
}

class QuestionsElevenToFifteen : public testing::Test {
 protected:
  QuestionsElevenToFifteen() { ensureNextScenes(); }

  // A run as mode selection starts it (clock running, the lives given, the HUD up), on the given scene, with
  // sounds on as the sound prompt's "Yes" leaves them.
  void startRunAt(const std::string& scene, int lives = 10) {
    game.run("wait 100");
    shouldPlaySounds = true;
    resetGameComponents();
    setGameLives(lives);
    startMainTimer();
    showHUD();
    enter(scene);
  }
  // Enters the scene afresh (a new instance, new random choices).
  void enter(const std::string& scene) {
    game.run("wait 100\ngoto " + scene + "\nwait 100");  // touches wait for the change of scene to settle
    game.dump();                                         // what came before is not the scene's
  }

  json dump() { return game.dump(); }
  std::string scene() { return dump()["scene"]; }
  int lives() { return dump()["lives"]; }

  void tapAt(const json& o) { game.run("tap " + at(o["x"], o["y"])); }
  void tapOn(const std::string& what) {
    const json o = objectShowing(dump(), what);
    ASSERT_FALSE(o.is_null()) << what << " is not on screen";
    tapAt(o);
  }

  static HarnessOptions seeded(uint32_t seed) {
    HarnessOptions o;
    o.seed = seed;
    return o;
  }
  Harness game{seeded(11), zorbicStartup};
};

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
  game.run("wait 150");
  EXPECT_EQ(scene(), "Question11") << "the card pops first";
  game.run("wait 100");
  d = dump();
  EXPECT_EQ(d["scene"], "Question12");
  EXPECT_EQ(d["lives"], 10);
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

}  // namespace
