// Questions 21 to 25 played through the command protocol, as a player would: drags, taps and shakes where the
// objects are on screen, read back from the dump.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/globals.h"
#include "question_fixture.h"

namespace {

using namespace qtest;

class QuestionsTwentyOneToTwentyFive : public QuestionRun {
 protected:
  QuestionsTwentyOneToTwentyFive() { ensureScenes(22, 26); }

  void dragFrom(const json& o, float x, float y) { game.run("drag " + at(o["x"], o["y"]) + " " + at(x, y)); }
};

// ---------------- Question 21 ----------------

struct Bulb {
  const char* colour;
  float clipX;  // its own clip on the wire
};
// The clips from left to right, as the lit tree showed its lights.
const std::vector<Bulb> kClipsInOrder = {{"Orange", 80}, {"Green", 187}, {"Red", 292}, {"Blue", 399}};
constexpr float kClipY = 250;
constexpr float kOverWireY = 200;  // a bulb's centre here puts its socket on the wire

std::string unlit(const std::string& colour) { return "Light" + colour + "Off.png"; }
std::string lit(const std::string& colour) { return "Light" + colour + "On.png"; }

using Question21 = QuestionsTwentyOneToTwentyFive;

TEST_F(Question21, TheBulbsWaitInTheReverseOrder) {
  startRunAt("Question21");
  const json d = dump();
  float lastX = 1e9f;
  for (const Bulb& b : kClipsInOrder) {
    const json bulb = objectShowing(d, unlit(b.colour));
    ASSERT_FALSE(bulb.is_null()) << b.colour;
    EXPECT_LT(bulb["x"].get<float>(), lastX) << b.colour << " waits left of the one before it";
    EXPECT_EQ(bulb["y"], 120);
    EXPECT_TRUE(bulb["touchable"].get<bool>());
    EXPECT_TRUE(objectShowing(d, lit(b.colour)).is_null()) << "no bulb is lit yet";
    lastX = bulb["x"];
  }
}

TEST_F(Question21, HangingEachBulbOnItsOwnClipLightsItThenTheStringBlinksAndQuestion22) {
  startRunAt("Question21");
  for (size_t i = 0; i < kClipsInOrder.size(); ++i) {
    const Bulb& b = kClipsInOrder[i];
    dragFrom(objectShowing(dump(), unlit(b.colour)), b.clipX, kOverWireY);
    const json d = dump();
    EXPECT_TRUE(heard(d, "click")) << b.colour;
    EXPECT_TRUE(objectShowing(d, unlit(b.colour)).is_null()) << b.colour << " shows lit";
    const json on = objectShowing(d, lit(b.colour));
    ASSERT_FALSE(on.is_null()) << b.colour;
    EXPECT_EQ(on["alpha"], 1);
    EXPECT_EQ(on["x"], b.clipX);
    EXPECT_NEAR(on["y"].get<float>(), kClipY - 143.0f / 2 + 15, 0.01) << "its socket on the clip";
    EXPECT_FALSE(on["touchable"].get<bool>()) << "a hung bulb reacts no more";
    if (i + 1 < kClipsInOrder.size()) game.run("wait 500");
  }
  EXPECT_EQ(lives(), 10);

  // Eight switches 300 ms apart, the first one off: off, on, off, ... and lit at the end.
  int now = 0;
  for (int k = 1; k <= 8; ++k) {
    game.run("wait " + std::to_string(300 * k + 150 - now));
    now = 300 * k + 150;
    const json d = dump();
    const bool on = k % 2 == 0;
    for (const Bulb& b : kClipsInOrder) {
      EXPECT_EQ(alphaOf(d, lit(b.colour)), on ? 1 : 0) << b.colour << " after switch " << k;
      EXPECT_EQ(objectShowing(d, unlit(b.colour)).is_null(), on) << b.colour << " after switch " << k;
    }
  }
  game.run("wait " + std::to_string(3250 - now));
  EXPECT_EQ(scene(), "Question21");
  game.run("wait 100");
  const json d = dump();
  EXPECT_EQ(d["scene"], "Question22");
  EXPECT_EQ(d["lives"], 10);
}

struct WrongDrop {
  const char* colour;
  float dropX;
  const char* why;
};

class Question21WrongClip : public QuestionsTwentyOneToTwentyFive, public testing::WithParamInterface<WrongDrop> {};

TEST_P(Question21WrongClip, CostsALifeAndTheBulbFliesBack) {
  startRunAt("Question21");
  const std::string bulb = unlit(GetParam().colour);
  const json before = objectShowing(dump(), bulb);
  dragFrom(before, GetParam().dropX, kOverWireY);
  json d = dump();
  EXPECT_EQ(d["lives"], 9) << GetParam().why;
  EXPECT_FALSE(heard(d, "click"));
  game.run("wait 250");
  d = dump();
  const json after = objectShowing(d, bulb);
  EXPECT_NEAR(after["x"].get<float>(), before["x"].get<float>(), 0.01) << "back at its start";
  EXPECT_NEAR(after["y"].get<float>(), before["y"].get<float>(), 0.01);
  EXPECT_TRUE(objectShowing(d, lit(GetParam().colour)).is_null());

  for (const Bulb& b : kClipsInOrder)
    if (b.colour == std::string(GetParam().colour)) dragFrom(after, b.clipX, kOverWireY);
  d = dump();
  EXPECT_FALSE(objectShowing(d, lit(GetParam().colour)).is_null()) << "it still hangs on its own clip";
  EXPECT_EQ(d["lives"], 9);
}

INSTANTIATE_TEST_SUITE_P(
    OtherColoursClips, Question21WrongClip,
    testing::Values(WrongDrop{"Blue", 80, "blue on orange's clip"}, WrongDrop{"Orange", 399, "orange on blue's clip"},
                    WrongDrop{"Red", 187, "red on green's clip"}, WrongDrop{"Green", 292, "green on red's clip"},
                    // Its box one unit short of its own clip, reaching green's.
                    WrongDrop{"Orange", 136, "orange just past its own clip"}),
    [](const auto& info) { return std::string(info.param.colour) + std::to_string(static_cast<int>(info.param.dropX)); });

TEST_F(Question21, ABulbThatStillReachesItsOwnClipHangsEvenOverTheNextOne) {
  startRunAt("Question21");
  // Its left edge on orange's clip, its right edge over green's.
  dragFrom(objectShowing(dump(), unlit("Orange")), 133, kOverWireY);
  const json d = dump();
  EXPECT_EQ(d["lives"], 10);
  EXPECT_TRUE(heard(d, "click"));
  EXPECT_EQ(objectShowing(d, lit("Orange"))["x"], 80);
}

TEST_F(Question21, ABulbLetGoAwayFromTheWireStaysWhereItIsAtNoCost) {
  startRunAt("Question21");
  // Above the wire; and below it, clear of the strip over it.
  struct Spot {
    float x, y;
  };
  for (const Spot s : {Spot{300, 150}, Spot{240, 160}, Spot{100, 330}}) {
    dragFrom(objectShowing(dump(), unlit("Green")), s.x, s.y);
    game.run("wait 300");
    const json d = dump();
    EXPECT_EQ(d["lives"], 10) << s.x << " " << s.y;
    const json bulb = objectShowing(d, unlit("Green"));
    EXPECT_EQ(bulb["x"], s.x);
    EXPECT_EQ(bulb["y"], s.y);
  }
  // From there it still hangs on its clip.
  dragFrom(objectShowing(dump(), unlit("Green")), 187, kOverWireY);
  EXPECT_FALSE(objectShowing(dump(), lit("Green")).is_null());
}

TEST_F(Question21, AGrabbedBulbComesToTheFrontAndAHungOneCannotBeMoved) {
  startRunAt("Question21");
  // Blue starts beneath red; let go over red's place, it lies on top of it.
  dragFrom(objectShowing(dump(), unlit("Blue")), 192, 140);
  json d = dump();
  const auto indexOf = [&d](const std::string& image) {
    for (size_t i = 0; i < d["objects"].size(); ++i)
      if (d["objects"][i]["image"] == image) return static_cast<int>(i);
    return -1;
  };
  EXPECT_GT(indexOf(unlit("Blue")), indexOf(unlit("Red")));
  game.run("drag 192 140 399 200");
  EXPECT_FALSE(objectShowing(dump(), lit("Blue")).is_null()) << "the touch reached blue, not red";

  dragFrom(objectShowing(dump(), unlit("Red")), 292, kOverWireY);
  game.run("drag 292 200 100 120\nwait 300");
  d = dump();
  EXPECT_EQ(objectShowing(d, lit("Red"))["x"], 292) << "a hung bulb stays hung";
  EXPECT_EQ(d["lives"], 10);
}

}  // namespace
