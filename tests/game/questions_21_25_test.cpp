// Questions 21 to 25 played through the command protocol, as a player would: drags, taps and shakes where the
// objects are on screen, read back from the dump.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/globals.h"
#include "eng.h"
#include "question_fixture.h"
#include "questions/BellPhysics.h"

namespace {

using namespace qtest;

// Plays each of these five questions by sending text commands to the running game and checking the
// state it dumps as JSON. A typical test starts a run at its question, looks up an object in a
// fresh dump, drags or taps at the place found there, and dumps again to check lives, sounds,
// pictures and scene. Positions are read again after anything moves, since a stale one would send
// the touch to empty screen. The sound checks treat a dump as reporting what was heard since the
// dump before it, so the order of dumps and moves matters. Small helper classes for each question
// hold the repeated moves, and parameterised suites cover wrong drops, orders, last-life losses
// and random seeds.
class QuestionsTwentyOneToTwentyFive : public QuestionRun {
 protected:
  // The drag starts at the object's own centre, so the object ends up centred on (x, y). The tests
  // on free drops rely on this when they compare the bulb's resting place with the target exactly.
  void dragFrom(const json& o, float x, float y) { game.run("drag " + at(o["x"], o["y"]) + " " + at(x, y)); }
};

// ---------------- Question 21 ----------------

struct Bulb {
  const char* colour;
  float clipX;  // its own clip on the wire
};
// The clips from left to right, as the lit tree showed its lights.
const std::vector<Bulb> kClipsInOrder = {{"Orange", 80}, {"Green", 187}, {"Red", 292}, {"Blue", 399}};
// Content units with y growing downwards. An unlit bulb is 143 high, so one hung here has its
// centre at 250 - 71.5 + 15 = 193.5, which puts its lower edge at 265, 15 units below the clip's
// line.
constexpr float kClipY = 250;
constexpr float kOverWireY = 200;  // a bulb's centre here puts its socket on the wire

// The colour is spliced into the picture's file name, so "Orange" gives "LightOrangeOff.png". The
// colours in the tables must therefore be spelled as in the pictures' names, capital letter
// included.
std::string unlit(const std::string& colour) { return "Light" + colour + "Off.png"; }
std::string lit(const std::string& colour) { return "Light" + colour + "On.png"; }

using Question21 = QuestionsTwentyOneToTwentyFive;

// The table runs from the leftmost clip to the rightmost, so each bulb must wait at a smaller x
// than the one before it. The huge starting value of lastX lets the first bulb pass.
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

// Hanging a bulb swaps its unlit picture for the lit one, so both are checked: the first must be
// gone from the dump and the second there at full alpha.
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
    // There is no wait after the last bulb, because the blinking is timed from that drop and a
    // pause here would shift every sample below.
    if (i + 1 < kClipsInOrder.size()) game.run("wait 500");
  }
  EXPECT_EQ(lives(), 10);

  // Eight switches 300 ms apart, the first one off: off, on, off, ... and lit at the end.
  int now = 0;
  // Samples fall halfway between two switches, where a frame of delay cannot change the answer.
  // Switch k comes at 300k ms and is looked at 150 ms later: the first wait is 450 ms, the others
  // 300 ms. Odd switches turn the lights off and even ones on, so the eighth leaves them lit.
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
  // The loop ends at 300 * 8 + 150 = 2550 ms, which leaves 700 ms until the next question is due,
  // 3250 ms after the last bulb was hung.
  expectNextQuestionAfter(3250 - now, 100);
}

struct WrongDrop {
  const char* colour;
  float dropX;
  const char* why;
};

// GoogleTest finds this overload by the parameter's type and prints the reason in a failure
// message. Without it the struct would be shown as raw bytes.
void PrintTo(const WrongDrop& w, std::ostream* os) { *os << w.why; }

class Question21WrongClip : public QuestionsTwentyOneToTwentyFive, public testing::WithParamInterface<WrongDrop> {};

// A wrong clip must cost one life and leave the bulb usable. After the flight back the same bulb
// is dragged to its own clip, and the count has to stay at 9.
TEST_P(Question21WrongClip, CostsALifeAndTheBulbFliesBack) {
  startRunAt("Question21");
  const std::string bulb = unlit(GetParam().colour);
  const json before = objectShowing(dump(), bulb);
  dragFrom(before, GetParam().dropX, kOverWireY);
  json d = dump();
  EXPECT_EQ(d["lives"], 9) << GetParam().why;
  EXPECT_FALSE(heard(d, "click"));
  // Gives the bulb time to fly back. The dump taken before this wait may show it on its way, so
  // the place is read from a new one.
  game.run("wait 250");
  d = dump();
  const json after = objectShowing(d, bulb);
  EXPECT_NEAR(after["x"].get<float>(), before["x"].get<float>(), 0.01) << "back at its start";
  EXPECT_NEAR(after["y"].get<float>(), before["y"].get<float>(), 0.01);
  EXPECT_TRUE(objectShowing(d, lit(GetParam().colour)).is_null());

  // The cast to std::string makes this compare the text. Two plain char pointers would be compared
  // by address.
  for (const Bulb& b : kClipsInOrder)
    if (b.colour == std::string(GetParam().colour)) dragFrom(after, b.clipX, kOverWireY);
  d = dump();
  EXPECT_FALSE(objectShowing(d, lit(GetParam().colour)).is_null()) << "it still hangs on its own clip";
  EXPECT_EQ(d["lives"], 9);
}

// The two orange drops and the test that follows pin down how far a clip reaches. A bulb is 106
// wide, so centred at 136 its left edge is at 83 and it misses its clip at 80; centred at 133 the
// edge is at 80 and it hangs.
INSTANTIATE_TEST_SUITE_P(OtherColoursClips, Question21WrongClip,
                         testing::Values(WrongDrop{"Blue", 80, "blue on orange's clip"},
                                         WrongDrop{"Orange", 399, "orange on blue's clip"},
                                         WrongDrop{"Red", 187, "red on green's clip"},
                                         WrongDrop{"Green", 292, "green on red's clip"},
                                         // Its box one unit short of its own clip, reaching green's.
                                         WrongDrop{"Orange", 136, "orange just past its own clip"}),
                         [](const auto& info) {
                           // Test names must be unique and made of letters, digits or underscores.
                           // Orange occurs twice, so the drop's x is added, cast to int to avoid a
                           // decimal point: Orange399 and Orange136.
                           return std::string(info.param.colour) + std::to_string(static_cast<int>(info.param.dropX));
                         });

// The bulb's own clip wins whenever its box touches it, whatever else lies beneath. The hung bulb
// then sits at 80, not at the 133 where it was let go.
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
  // The bulb is looked up again for each spot because it starts from where the last drop left it.
  // At (240, 160) its lower edge is at 231.5, still above the wire at 250; at (100, 330) its upper
  // edge is at 258.5, already below it.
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
  // The place in the dump's list is taken as drawing order, a later object lying on top. The
  // lambda holds d by reference, so it must be called before d is replaced by a later dump if it
  // is to speak of this moment. It gives -1 for a picture that is not shown.
  const auto indexOf = [&d](const std::string& image) {
    for (size_t i = 0; i < d["objects"].size(); ++i)
      if (d["objects"][i]["image"] == image) return static_cast<int>(i);
    return -1;
  };
  EXPECT_GT(indexOf(unlit("Blue")), indexOf(unlit("Red")));
  // Blue and red overlap at this point, and the clip aimed at is blue's. Had the touch picked up
  // red, blue would stay unlit and the wrong clip would cost a life, which the check of 10 lives
  // at the end would catch too.
  game.run("drag 192 140 399 200");
  EXPECT_FALSE(objectShowing(dump(), lit("Blue")).is_null()) << "the touch reached blue, not red";

  dragFrom(objectShowing(dump(), unlit("Red")), 292, kOverWireY);
  // Starts on the hung red bulb. The wait leaves time for any movement to finish before its place
  // is compared.
  game.run("drag 292 200 100 120\nwait 300");
  d = dump();
  EXPECT_EQ(objectShowing(d, lit("Red"))["x"], 292) << "a hung bulb stays hung";
  EXPECT_EQ(d["lives"], 10);
}

// Mirroring replaces x by WIDTH - x for bulbs and clips alike, while the pictures keep their
// names. The table of clips can thus be reused with its x values turned round.
TEST_F(Question21, InAMirrorRunTheClipsAreMirroredToo) {
  startMirrorRunAt("Question21");
  // On screen the orange bulb waits at the left and its clip lies at the right.
  const json orange = objectShowing(dump(), unlit("Orange"));
  EXPECT_EQ(orange["x"], WIDTH - 384);
  for (const Bulb& b : kClipsInOrder) dragFrom(objectShowing(dump(), unlit(b.colour)), WIDTH - b.clipX, kOverWireY);
  const json d = dump();
  EXPECT_EQ(d["lives"], 10);
  for (const Bulb& b : kClipsInOrder) EXPECT_EQ(objectShowing(d, lit(b.colour))["x"], WIDTH - b.clipX) << b.colour;
  // A little longer than the 3250 ms from the last bulb to the next question.
  game.run("wait 3400");
  EXPECT_EQ(scene(), "Question22");
}

// Colour is not the only cue between the red and the orange bulb: the red one is a drop like the tree's red
// lights, narrowing to a point where it meets its socket, while the orange one stays round. Measured on the
// pictures: the width of the glass 6 units above the socket's collar against its widest.
TEST(Question21Bulbs, TheRedBulbIsADropAndTheOrangeOneRound) {
  struct Case {
    const char* image;
    bool drop;
  };
  const Case cases[] = {
      {"LightRedOff.png", true}, {"LightRedOn.png", true}, {"LightOrangeOff.png", false}, {"LightOrangeOn.png", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image);
    SDL_Surface* loaded = IMG_Load(eng::platform::assetPath(c.image).c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // In this format the bytes of a pixel lie in memory as red, green, blue, alpha on any
    // platform, so the alpha can be read at offset 3 of each pixel.
    SDL_Surface* png = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(png, nullptr);
    // The lit picture is the unlit one, 146 x 196 instead of 106 x 143, moved by (20, 26.5) inside its glow.
    const bool lit = png->w == 146;
    // Half the difference in size: (146 - 106) / 2 = 20 across and (196 - 143) / 2 = 26.5 down,
    // rounded to 27 because rows are whole. With this shift the same row numbers mean the same
    // part of the bulb in both pictures.
    const int dx = lit ? 20 : 0, dy = lit ? 27 : 0;
    // The glass, opaque and not the glow: the outline and the coloured glass are drawn solid.
    const auto widthAt = [&](int y) {
      // The width runs from the first solid pixel to the last, so a clear highlight inside the
      // glass does not shorten it. A row without solid pixels keeps first at -1 and counts as 0.
      // Rows are stepped by pitch, as a surface may pad them.
      int first = -1, last = -1;
      const auto* row = static_cast<const uint8_t*>(png->pixels) + (y + dy) * png->pitch;
      for (int x = dx; x < dx + 106; ++x) {
        if (row[x * 4 + 3] < 250) continue;
        if (first < 0) first = x;
        last = x;
      }
      return first < 0 ? 0 : last - first + 1;
    };
    int widest = 0;
    for (int y = 0; y < 80; ++y) widest = std::max(widest, widthAt(y));
    // Row 92 is where the collar begins in the unlit picture, so the glass is measured at row 86
    // there and, with the shift of 27, at row 113 in the lit one.
    const int nearSocket = widthAt(92 - 6);
    // widthAt reads the pixels through png, so both measurements have to be taken before this
    // call.
    SDL_FreeSurface(png);
    // Guards the ratios below, which would mean little if hardly any glass had been found. The
    // limits are whole-number arithmetic: for a widest row of 90 pixels, a drop must be under 36
    // near the socket and a round bulb over 49.
    ASSERT_GT(widest, 60);
    if (c.drop) {
      EXPECT_LT(nearSocket, widest * 4 / 10) << "it narrows to a point into its socket";
    } else {
      EXPECT_GT(nearSocket, widest * 55 / 100) << "still round there";
    }
  }
}

// ---------------- Question 22 ----------------

class Question22 : public QuestionsTwentyOneToTwentyFive {
 protected:
  // The spot over the word "snowman" in the title: the one rectangle on the title's line.
  json wordSpot() {
    // The line is matched to within one unit, and the width below 200 leaves out any broader
    // rectangle at the same height. The first match is returned.
    const json d = dump();
    for (const auto& o : d["objects"])
      if (o["kind"] == "rect" && std::abs(o["y"].get<float>() - questionTitlePosition) < 1 && o["w"].get<float>() < 200)
        return o;
    // An ASSERT cannot be used here, because it returns without a value and this method returns
    // json. The failure is recorded and a null result handed back.
    ADD_FAILURE() << "no spot on the title";
    return nullptr;
  }
  void touchWord() { game.run("tap " + at(wordSpot())); }
  // Let go at 175, the ball settles at 160, just as the small one goes from 125 to 112. Dropping
  // them off their final places lets a test see that the game moved them there.
  void stackMedium() { dragFrom(objectShowing(dump(), "SnowmanMedium.png"), 240, 175); }
  void stackSmall() { dragFrom(objectShowing(dump(), "SnowmanSmall.png"), 240, 125); }
  // The order is part of the rules: the word gives the third ball once the second is stacked, and
  // asking earlier costs a life. The large ball appears in its place and needs no drag.
  void buildTheBalls() {
    touchWord();
    touchWord();
    stackMedium();
    touchWord();
    stackSmall();
  }

  // The parts by name; of the two arms and the two gloves, the left one lies further left.
  json part(const json& d, const std::string& name) {
    // Returns the left or the right of two objects showing the same picture, whichever order the
    // dump lists them in. With x values 280 and 200 and the left one wanted, firstIsLeft is false
    // and differs from left, so index 1 is taken, the one at 200. Anything but exactly two gives
    // null, written as json so that both returns have the same type.
    const auto pick = [&](const std::string& image, bool left) {
      const std::vector<json> two = objectsShowing(d, image);
      if (two.size() != 2) return json(nullptr);
      const bool firstIsLeft = two[0]["x"].get<float>() < two[1]["x"].get<float>();
      return two[firstIsLeft == left ? 0 : 1];
    };
    if (name == "left arm") return pick("SnowmanArm.png", true);
    if (name == "right arm") return pick("SnowmanArm.png", false);
    if (name == "left glove") return pick("SnowmanGlove.png", true);
    if (name == "right glove") return pick("SnowmanGlove.png", false);
    if (name == "face") return objectShowing(d, "SnowmanFace.png");
    return objectShowing(d, "SnowmanHat.png");
  }
  // A point of the part that no other part covers: an arm below its glove.
  void touchPart(const std::string& name) {
    const json o = part(dump(), name);
    ASSERT_FALSE(o.is_null()) << name;
    // Of the six names only the two arms contain "arm". They are touched 10 units below their
    // centre, so the left one, placed at (200, 140), is tapped at (200, 150), clear of the glove
    // over it.
    const bool arm = name.find("arm") != std::string::npos;
    game.run("tap " + at(o["x"].get<float>(), o["y"].get<float>() + (arm ? 10.0f : 0.0f)));
  }
};

// The title asks for the snowman from right to left, and the spot takes a touch anywhere on "snowman" as the
// title draws it: measured on a screenshot, from the red of the title's letters.
TEST_F(Question22, TheTitleAsksForRightToLeftAndTheWholeWordSnowmanGivesTheBall) {
  startRunAt("Question22");
  EXPECT_FALSE(objectShowing(dump(), "Build a snowman right to left!").is_null());
  const std::string shot = game.documentsDir() + "/question22.png";
  game.run("screenshot " + shot);
  SDL_Surface* loaded = IMG_Load(shot.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* png = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(png, nullptr);
  const float unit = static_cast<float>(png->w) / WIDTH;  // pixels per content unit on this 3:2 screen
  // Tells the title's red from other colours by raw channel values: strong red with little green
  // and blue. The softened edges of the letters may fall outside these limits.
  const auto titleRed = [png](int x, int y) {
    const auto* p = static_cast<const uint8_t*>(png->pixels) + y * png->pitch + x * 4;
    return p[0] > 150 && p[1] < 90 && p[2] < 90;
  };
  // The columns of the title's line that hold red, grouped into words where a gap wider than between letters opens.
  const int top = static_cast<int>(15 * unit), bottom = static_cast<int>(55 * unit);
  struct Run {
    int left, right, top, bottom;
  };
  std::vector<Run> words;
  // Far enough to the left that the first red column opens a word. Without that, words.back()
  // below would be called on an empty vector.
  int lastRed = -1000;
  for (int x = 0; x < png->w; ++x) {
    for (int y = top; y < bottom; ++y) {
      if (!titleRed(x, y)) continue;
      // The gap scales with the screenshot: at 2 pixels per unit it is 12, so red at columns 100
      // and 112 belongs to one word, while red at 100 and 113 starts a second. More red pixels in
      // the same column give a distance of 0 and just widen the word's box.
      if (x - lastRed > static_cast<int>(6 * unit)) words.push_back({x, x, y, y});
      Run& w = words.back();
      w.right = x;
      w.top = std::min(w.top, y);
      w.bottom = std::max(w.bottom, y);
      lastRed = x;
    }
  }
  SDL_FreeSurface(png);
  // Checked before indexing, and also proof that the gap is right: a smaller one would split words
  // into letters, a larger one would join them. "snowman" is the third word, so index 2, with "a"
  // before it and "right" after it.
  ASSERT_EQ(words.size(), 6u) << "Build a snowman right to left!";
  const Run& snowman = words[2];
  // The pixel columns are inclusive, so 1 is added to reach the outer edge of the last one.
  // Dividing by unit brings screenshot pixels back to the content units used by the dump and by
  // the tap below.
  const float left = static_cast<float>(snowman.left) / unit, right = static_cast<float>(snowman.right + 1) / unit;
  const float high = static_cast<float>(snowman.top) / unit, low = static_cast<float>(snowman.bottom + 1) / unit;
  const Box spot = boxOf(wordSpot());
  EXPECT_LE(spot.xMin, left);
  EXPECT_GE(spot.xMax, right);
  EXPECT_LE(spot.yMin, high);
  EXPECT_GE(spot.yMax, low);
  // Not onto the words beside it.
  EXPECT_GT(spot.xMin, static_cast<float>(words[1].right + 1) / unit);
  EXPECT_LT(spot.xMax, static_cast<float>(words[3].left) / unit);

  // A touch on its last letter gives the first ball.
  game.run("tap " + at(right - 1, questionTitlePosition));
  const json d = dump();
  EXPECT_EQ(alphaOf(d, "SnowmanLarge.png"), 1);
  EXPECT_TRUE(heard(d, "click"));
}

// Follows the balls one by one: a ball is absent until the word gives it, and a stacked one jumps
// to its exact place and stops taking touches. With the last ball stacked, the six hidden parts
// must already be in place.
TEST_F(Question22, TheWordGivesTheBallsAndTheyStackIntoASnowman) {
  startRunAt("Question22");
  json d = dump();
  for (const char* ball : {"SnowmanLarge.png", "SnowmanMedium.png", "SnowmanSmall.png"})
    EXPECT_TRUE(objectShowing(d, ball).is_null()) << ball << " is hidden at first";

  touchWord();
  d = dump();
  EXPECT_TRUE(heard(d, "click"));
  const json large = objectShowing(d, "SnowmanLarge.png");
  ASSERT_FALSE(large.is_null());
  EXPECT_EQ(large["x"], 240);
  EXPECT_EQ(large["y"], 215);
  EXPECT_TRUE(objectShowing(d, "SnowmanMedium.png").is_null());

  touchWord();
  const json medium = objectShowing(dump(), "SnowmanMedium.png");
  ASSERT_FALSE(medium.is_null());
  EXPECT_EQ(medium["x"], 120);
  stackMedium();
  d = dump();
  EXPECT_TRUE(heard(d, "click"));
  EXPECT_EQ(objectShowing(d, "SnowmanMedium.png")["x"], 240);
  EXPECT_EQ(objectShowing(d, "SnowmanMedium.png")["y"], 160);
  EXPECT_FALSE(objectShowing(d, "SnowmanMedium.png")["touchable"].get<bool>()) << "a stacked ball stays put";

  touchWord();
  stackSmall();
  d = dump();
  EXPECT_EQ(objectShowing(d, "SnowmanSmall.png")["x"], 240);
  EXPECT_EQ(objectShowing(d, "SnowmanSmall.png")["y"], 112);
  EXPECT_EQ(d["lives"], 10);

  // The parts wait, hidden, in their places on the snowman.
  struct Place {
    const char* name;
    float x, y;
  };
  for (const Place p : {Place{"hat", 240, 77}, Place{"face", 240, 112}, Place{"left arm", 200, 140},
                        Place{"right arm", 280, 140}, Place{"left glove", 191, 131}, Place{"right glove", 289, 131}}) {
    const json o = part(d, p.name);
    ASSERT_FALSE(o.is_null()) << p.name;
    EXPECT_EQ(o["x"], p.x) << p.name;
    EXPECT_EQ(o["y"], p.y) << p.name;
    EXPECT_EQ(o["alpha"], 0) << p.name;
    // Each glove lies over its arm's centre, so the arm is touched where it shows beside the glove.
    const bool arm = std::string(p.name).ends_with("arm");
    EXPECT_EQ(o["touchable"].get<bool>(), !arm) << p.name;
  }
}

struct Dressing {
  const char* name;
  // Names as understood by part(). The right side comes first, then face and hat, then the left
  // side; within each of these pairs either order is accepted.
  std::vector<std::string> order;
};

void PrintTo(const Dressing& d, std::ostream* os) { *os << d.name; }

class Question22Dressing : public Question22, public testing::WithParamInterface<Dressing> {};

// The parts are already there but transparent, so being put on shows as alpha going from 0 to 1.
// Any rejected touch would make no click and fail at the part concerned.
TEST_P(Question22Dressing, FromRightToLeftInEitherOrderWithinEachStepThenQuestion23) {
  startRunAt("Question22");
  buildTheBalls();
  for (const std::string& name : GetParam().order) {
    touchPart(name);
    const json d = dump();
    EXPECT_TRUE(heard(d, "click")) << name;
    EXPECT_EQ(part(d, name)["alpha"], 1) << name << " shows";
  }
  expectNextQuestionAfter(1450, 100);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, Question22Dressing,
    testing::Values(Dressing{"ArmFirst", {"right arm", "right glove", "face", "hat", "left arm", "left glove"}},
                    Dressing{"GloveFirst", {"right glove", "right arm", "hat", "face", "left glove", "left arm"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Mixes right and wrong touches to show that a wrong one neither advances nor resets the order.
// Five of the eleven are refused, so the lives go from 10 to 5, and the six accepted ones still
// finish the snowman.
TEST_F(Question22, APartOutOfTurnCostsALifeAndStaysHidden) {
  startRunAt("Question22");
  buildTheBalls();
  struct Touch {
    const char* part;
    bool accepted;
  };
  const std::vector<Touch> touches = {{"face", false},      {"left glove", false}, {"right arm", true},
                                      {"hat", false},       {"right glove", true}, {"left arm", false},
                                      {"face", true},       {"left glove", false}, {"hat", true},
                                      {"left glove", true}, {"left arm", true}};
  int expected = 10;
  for (const Touch& t : touches) {
    touchPart(t.part);
    const json d = dump();
    if (!t.accepted) --expected;
    EXPECT_EQ(d["lives"], expected) << t.part;
    EXPECT_EQ(part(d, t.part)["alpha"], t.accepted ? 1 : 0) << t.part;
  }
  game.run("wait 1600");
  EXPECT_EQ(scene(), "Question23");
}

// A refused touch costs a life but does not use up the ball: once the medium one is stacked, the
// next touch still brings the small one.
TEST_F(Question22, TheWordWithNothingToGiveCostsALife) {
  startRunAt("Question22");
  touchWord();
  touchWord();
  EXPECT_EQ(lives(), 10);
  touchWord();
  json d = dump();
  EXPECT_EQ(d["lives"], 9) << "the small ball waits for the medium one to be stacked";
  EXPECT_TRUE(objectShowing(d, "SnowmanSmall.png").is_null());

  stackMedium();
  touchWord();
  d = dump();
  EXPECT_EQ(d["lives"], 9);
  EXPECT_FALSE(objectShowing(d, "SnowmanSmall.png").is_null());
  touchWord();
  EXPECT_EQ(lives(), 8) << "all three balls are out";
}

// Any release that is not on the ball below counts as a failed try, even without movement. The
// ball stays where it was let go and can be dragged on from there, which is why it is looked up
// again for each drag.
TEST_F(Question22, EveryReleaseOffTheBallBelowCostsALifeAndTheBallStaysThere) {
  startRunAt("Question22");
  touchWord();
  touchWord();
  game.run("tap 120 215");
  EXPECT_EQ(lives(), 9) << "a tap is a release too";
  dragFrom(objectShowing(dump(), "SnowmanMedium.png"), 130, 100);
  json d = dump();
  EXPECT_EQ(d["lives"], 8);
  EXPECT_EQ(objectShowing(d, "SnowmanMedium.png")["x"], 130);
  EXPECT_EQ(objectShowing(d, "SnowmanMedium.png")["y"], 100);

  stackMedium();
  touchWord();
  // Beside the medium ball, though over the large one.
  dragFrom(objectShowing(dump(), "SnowmanSmall.png"), 330, 215);
  d = dump();
  EXPECT_EQ(d["lives"], 7);
  EXPECT_EQ(objectShowing(d, "SnowmanSmall.png")["x"], 330);
  EXPECT_EQ(part(d, "face")["x"].get<float>() < -100, true) << "the parts wait out of reach";

  stackSmall();
  d = dump();
  EXPECT_EQ(d["lives"], 7);
  EXPECT_EQ(objectShowing(d, "SnowmanSmall.png")["y"], 112);
}

TEST_F(Question22, BeforeTheSnowmanStandsNoTouchReachesItsParts) {
  startRunAt("Question22");
  touchWord();
  touchWord();
  stackMedium();
  // Clears the click of the stacking, so that the check at the end hears nothing but what the six
  // taps caused.
  dump();
  // The places the parts will take later, the arms 10 units below their centres. The small ball is
  // not out yet, so the parts still wait off screen and these taps must cost nothing.
  for (const char* point : {"240 112", "240 77", "280 150", "289 131", "200 150", "191 131"})
    game.run(std::string("tap ") + point);
  const json d = dump();
  EXPECT_EQ(d["lives"], 10);
  EXPECT_FALSE(heard(d, "click"));
}

// Before the dressing, a touch on the word with no ball left costs a life. Here it must not, and
// the wait of 500 ms ends well before the next question is due at 1450 ms, so the check still
// falls in this question.
TEST_F(Question22, OnceDressedTheWordReactsNoMore) {
  startRunAt("Question22");
  buildTheBalls();
  for (const char* name : {"right arm", "right glove", "face", "hat", "left arm", "left glove"}) touchPart(name);
  dump();
  touchWord();
  game.run("wait 500");
  const json d = dump();
  EXPECT_EQ(d["lives"], 10);
  EXPECT_FALSE(heard(d, "incorrect"));
}

// ---------------- Question 23 ----------------

class Question23 : public QuestionsTwentyOneToTwentyFive {
 protected:
  // Touches add up over several calls, so 4 and then 1 widen the chimney. The fifth replaces the
  // narrow picture, so a test must not ask for more than five in total: a sixth would find nothing
  // under this name.
  void touchChimney(int times) {
    for (int i = 0; i < times; ++i) {
      tapOn("ChimneyNormal.png");
      game.run("wait 50");
    }
  }
  float legsY() { return objectShowing(dump(), "SantaLegs.png")["y"]; }
};

TEST_F(Question23, FiveTouchesWidenTheChimneyAndAShakeDropsSantaThrough) {
  startRunAt("Question23");
  const json legs = objectShowing(dump(), "SantaLegs.png");
  const json chimney = objectShowing(dump(), "ChimneyNormal.png");
  EXPECT_EQ(chimney["x"], 240);
  // The chimney is 194 high, so 97 is the way from its centre to its bottom edge, which lies 30
  // units below the visible screen.
  EXPECT_NEAR(chimney["y"].get<float>() + 97, maxVisibleY + 30, 0.01) << "its bottom below the screen";
  EXPECT_NEAR(legs["y"].get<float>(), chimney["y"].get<float>() - 135, 0.01);

  touchChimney(4);
  json d = dump();
  EXPECT_FALSE(objectShowing(d, "ChimneyNormal.png").is_null());
  EXPECT_TRUE(objectShowing(d, "ChimneyExpanded.png").is_null()) << "four touches are not enough";
  touchChimney(1);
  d = dump();
  EXPECT_TRUE(heard(d, "click"));
  EXPECT_TRUE(objectShowing(d, "ChimneyNormal.png").is_null());
  EXPECT_EQ(alphaOf(d, "ChimneyExpanded.png"), 1);

  game.run("shake");
  d = dump();
  EXPECT_TRUE(heard(d, "bloop"));
  game.run("wait 650");
  EXPECT_EQ(legsY(), HEIGHT + 2 * 141) << "Santa went all the way down";
  expectNextQuestionAfter(800, 100);
}

TEST_F(Question23, EachTouchGivesTheNarrowChimneyASmallPopAndTheWidenedOneAFullFlash) {
  startRunAt("Question23");
  const json chimney = find("ChimneyNormal.png");
  for (int touch = 1; touch <= 4; ++touch) {
    // The finger goes down and up in separate commands, so that the size can be read at the moment
    // of the touch, before the picture grows back. 254 x 194 shrinks to 228.6 x 174.6.
    game.run("down " + at(chimney));
    // A tenth off at once, not the usual fifth.
    EXPECT_NEAR(find("ChimneyNormal.png")["w"].get<float>(), 254 * 0.9f, 0.05) << "touch " << touch;
    EXPECT_NEAR(find("ChimneyNormal.png")["h"].get<float>(), 194 * 0.9f, 0.05) << "touch " << touch;
    game.run("up " + at(chimney) + "\nwait 300");
    EXPECT_NEAR(find("ChimneyNormal.png")["w"].get<float>(), 254, 0.05) << "back to its size";
  }
  // The fifth touch, which widens the chimney: the new picture starts at 254 * 0.8 = 203.2 instead
  // of the 228.6 of the small pop.
  game.run("down " + at(chimney));
  EXPECT_NEAR(find("ChimneyExpanded.png")["w"].get<float>(), 254 * 0.8f, 0.05) << "the widened chimney flashes";
  game.run("up " + at(chimney));
  EXPECT_EQ(lives(), 10);
}

// Shakes are tried after no touch and after four, each costing a life. A single further touch then
// widens the chimney, which shows that a failed shake leaves the count of touches alone.
TEST_F(Question23, AShakeBeforeTheChimneyIsWideCostsALifeAndSantaStaysStuck) {
  startRunAt("Question23");
  const float stuck = legsY();
  game.run("shake");
  EXPECT_EQ(lives(), 9);
  touchChimney(4);
  game.run("shake\nwait 700");
  json d = dump();
  EXPECT_EQ(d["lives"], 8);
  EXPECT_FALSE(heard(d, "bloop"));
  EXPECT_EQ(legsY(), stuck);
  touchChimney(1);
  game.run("shake\nwait 1600");
  d = dump();
  EXPECT_EQ(d["scene"], "Question24");
  EXPECT_EQ(d["lives"], 8);
}

TEST_F(Question23, MovingTheDeviceWithoutAShakeDoesNothing) {
  startRunAt("Question23");
  touchChimney(5);
  // The chimney is wide, so a shake here would solve the question. The last wait is longer than
  // the 1450 ms that the drop and the change of question take, so a wrongly detected shake would
  // show.
  game.run("accel -1 0 0\ntilt upside-down\nwait 500\ntilt upright\nwait 1600");
  const json d = dump();
  EXPECT_EQ(d["scene"], "Question23");
  EXPECT_EQ(d["lives"], 10);
  EXPECT_FALSE(heard(d, "bloop"));
}

TEST_F(Question23, TouchesOffTheNarrowChimneyAreMisses) {
  startRunAt("Question23");
  tapOn("SantaLegs.png");
  EXPECT_EQ(lives(), 9) << "Santa's legs lie under the miss catcher";
  // The first tap lands beside the chimney, the second on the title's line. Both count as misses,
  // as the one on the legs did.
  game.run("tap 60 200\ntap 240 35");
  EXPECT_EQ(lives(), 7);
  touchChimney(5);
  EXPECT_EQ(lives(), 7);
  tapOn("ChimneyExpanded.png");
  EXPECT_EQ(lives(), 6) << "the widened chimney reacts no more";
}

// The drop takes about 650 ms, so both taps fall within it. The same two taps cost a life each
// when Santa is not dropping.
TEST_F(Question23, WhileSantaDropsTouchesCostNothing) {
  startRunAt("Question23");
  touchChimney(5);
  game.run("shake\nwait 100\ntap 60 200");
  tapOn("ChimneyExpanded.png");
  game.run("wait 100");
  EXPECT_EQ(lives(), 10);
}

struct LastLoss {
  const char* name;
  int widenFirst;       // chimney touches before the loss
  const char* loss;     // the move that takes the last life
  const char* thenTry;  // what would otherwise cost or solve something under the offer
};

void PrintTo(const LastLoss& l, std::ostream* os) { *os << l.name; }

class Question23LastLife : public Question23, public testing::WithParamInterface<LastLoss> {};

// Starts with a single life, so that the first loss brings up the offer to continue. Under it
// neither a shake nor the passing of time may change the question.
TEST_P(Question23LastLife, NoShakeCountsUnderTheContinueOffer) {
  startRunAt("Question23", 1);
  game.run("ads available");
  touchChimney(GetParam().widenFirst);
  const float stuck = legsY();
  game.run(GetParam().loss);
  // Besides checking the offer, this dump takes in the sound of the first loss. An "incorrect" in
  // the later dump would therefore be a second one.
  json d = dump();
  ASSERT_EQ(d["continueOffer"], true);
  game.run(GetParam().thenTry);
  // More than the 1450 ms a solved question needs to change, so a drop or a change of scene set
  // off under the offer would have shown by now.
  game.run("wait 2000");
  d = dump();
  EXPECT_FALSE(heard(d, "incorrect")) << "no second loss";
  EXPECT_FALSE(heard(d, "bloop")) << "Santa does not drop by himself";
  EXPECT_EQ(legsY(), stuck);
  EXPECT_EQ(d["scene"], "Question23");
}

INSTANTIATE_TEST_SUITE_P(Losses, Question23LastLife,
                         testing::Values(LastLoss{"ShakeTooEarly", 0, "shake", "shake"},
                                         LastLoss{"LegsTouchedThenShakeWhenWide", 5, "tap 240 60", "shake"},
                                         LastLoss{"BackgroundTouchedThenShake", 2, "tap 60 200", "shake"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------- Question 24 ----------------

class Question24 : public QuestionsTwentyOneToTwentyFive {
 protected:
  // The live snowflake is the last in the dump, and the faint ones come before it in the order
  // they were left. The list must not be empty.
  json flake() { return objectsShowing(dump(), "Snowflake.png").back(); }  // above the faint ones it leaves
  // A touch on the snowflake where it has come to rest.
  void touchFlake() {
    tapAt(flake());
    // The flight takes 300 ms, so 320 ms later the snowflake is at rest and its place can be read.
    game.run("wait 320");
  }
  std::string titleText() {
    const json d = dump();
    // Matches the fixed start of the title, since the number and the word after it change. The
    // result is empty if no such title is shown.
    for (const auto& o : d["objects"])
      if (str(o["text"]).rfind("Make a snowstorm in ", 0) == 0) return o["text"];
    return "";
  }
};

TEST_F(Question24, FourteenTouchesMakeTheStormAndQuestion25AtOnce) {
  startRunAt("Question24");
  const json first = flake();
  EXPECT_EQ(first["x"], 240);
  EXPECT_EQ(first["y"], 160);
  for (int touch = 1; touch <= 13; ++touch) {
    const json before = flake();
    touchFlake();
    const json d = dump();
    EXPECT_TRUE(heard(d, "click")) << touch;
    const std::vector<json> flakes = objectsShowing(d, "Snowflake.png");
    // After touch n there are n faint flakes and the live one. The newest faint one is therefore
    // at index n - 1, the second from the end.
    ASSERT_EQ(flakes.size(), static_cast<size_t>(touch + 1)) << "one faint flake left per touch";
    const json left = flakes[static_cast<size_t>(touch - 1)];
    EXPECT_NEAR(left["alpha"].get<float>(), 0.3, 1e-4);
    EXPECT_NEAR(left["w"].get<float>(), 91 * 0.9, 0.01);
    EXPECT_EQ(left["x"], before["x"]) << "where the snowflake was";
    EXPECT_EQ(left["y"], before["y"]);
  }
  EXPECT_EQ(scene(), "Question24");
  // The fourteenth touch is not followed by a wait, so the dump shows that the next question
  // starts at once.
  tapAt(flake());
  const json d = dump();
  EXPECT_EQ(d["scene"], "Question25");
  EXPECT_EQ(d["lives"], 10);
}

class Question24Jumps : public Question24, public testing::WithParamInterface<uint32_t> {
 protected:
  Question24Jumps() : Question24() {}
};

TEST_P(Question24Jumps, TheSnowflakeLandsOnAWholeNumberPlaceInsideTheScreen) {
  // Seeded before the run starts, so that a failing layout can be repeated with the same seed.
  seedRandom(GetParam());
  startRunAt("Question24");
  std::vector<std::pair<float, float>> places;
  for (int touch = 1; touch <= 13; ++touch) {
    touchFlake();
    const json f = flake();
    const float x = f["x"], y = f["y"];
    EXPECT_EQ(x, std::round(x));
    EXPECT_EQ(y, std::round(y));
    EXPECT_GE(x, minVisibleX + 20);
    EXPECT_LE(x, maxVisibleX - 50);
    EXPECT_GE(y, minVisibleY + 60);
    EXPECT_LE(y, maxVisibleY - 30);
    places.emplace_back(x, y);
  }
  // std::unique drops equal neighbours alone, hence the sort before it. At least 9 of the 13
  // places must differ, which leaves room for chance repeats but not for a snowflake that stays
  // put.
  std::sort(places.begin(), places.end());
  EXPECT_GT(std::unique(places.begin(), places.end()) - places.begin(), 8) << "it goes somewhere new";
}

INSTANTIATE_TEST_SUITE_P(Seeds, Question24Jumps, testing::Values(1u, 7u, 42u, 2024u));

TEST_F(Question24, ATouchWhileTheSnowflakeFliesCounts) {
  startRunAt("Question24");
  int touches = 0;
  while (touches < 13) {
    tapAt(flake());
    ++touches;
    game.run("frames 6");  // a tenth of a second into its flight of 300 ms
  }
  EXPECT_EQ(objectsShowing(dump(), "Snowflake.png").size(), 14u);
  tapAt(flake());
  EXPECT_EQ(scene(), "Question25");
}

// The title shows 15 less the whole seconds gone by. At 950 ms it still says 15, at 1050 ms 14, at
// 13050 ms 2, and at 14050 ms 1, with "second" in the singular.
TEST_F(Question24, TheTitleCountsTheSecondsDown) {
  startRunAt("Question24");  // 100 ms in
  EXPECT_EQ(titleText(), "Make a snowstorm in 15 seconds!");
  game.run("wait 850");
  EXPECT_EQ(titleText(), "Make a snowstorm in 15 seconds!");
  game.run("wait 100");
  EXPECT_EQ(titleText(), "Make a snowstorm in 14 seconds!");
  game.run("wait 12000");
  EXPECT_EQ(titleText(), "Make a snowstorm in 2 seconds!");
  game.run("wait 1000");
  EXPECT_EQ(titleText(), "Make a snowstorm in 1 second!");
  EXPECT_EQ(lives(), 10);
}

TEST_F(Question24, ThirteenTouchesAreNotEnoughAndTheFifteenthSecondTakesEveryLife) {
  startRunAt("Question24");
  game.run("ads available");
  for (int touch = 1; touch <= 13; ++touch) touchFlake();
  // Finds the start of the last second to within 100 ms, however long the touches took. The limit
  // of 150 steps ends the loop even if the title never gets there.
  for (int i = 0; i < 150 && titleText() != "Make a snowstorm in 1 second!"; ++i) game.run("wait 100");
  // The title changed at 14.0 s and was noticed by 14.1 s, so this wait ends between 14.85 s and
  // 14.95 s, and the next one of 200 ms lands just past 15 s.
  game.run("wait 850");
  EXPECT_EQ(lives(), 10) << "within the fifteenth second";
  game.run("wait 200");
  json d = dump();
  EXPECT_EQ(d["lives"], 0) << "all ten lives at once";
  EXPECT_EQ(d["continueOffer"], true);
  EXPECT_EQ(d["scene"], "Question24");
  game.run("wait 3000");
  d = dump();
  EXPECT_FALSE(heard(d, "incorrect")) << "the countdown is over";
  EXPECT_EQ(titleText(), "Make a snowstorm in 1 second!");
}

TEST_F(Question24, AMissCostsALifeAndTheCountdownRunsOn) {
  startRunAt("Question24");
  game.run("tap 30 200\ntap 360 280");
  EXPECT_EQ(lives(), 8);
  game.run("wait 1000");
  EXPECT_EQ(titleText(), "Make a snowstorm in 14 seconds!");
}

// The run is about 2.1 s old at the miss, so the title reads 13. The wait of 15 s goes well past
// the moment when the time would have run out.
TEST_F(Question24, AMissOnTheLastLifeStopsTheCountdownUnderTheOffer) {
  startRunAt("Question24", 1);
  game.run("ads available\nwait 2000\ntap 30 200");
  json d = dump();
  ASSERT_EQ(d["continueOffer"], true);
  const std::string frozen = titleText();
  EXPECT_EQ(frozen, "Make a snowstorm in 13 seconds!");
  game.run("wait 15000");
  d = dump();
  EXPECT_EQ(titleText(), frozen);
  EXPECT_FALSE(heard(d, "incorrect")) << "no second loss when the seconds would have run out";
}

TEST_F(Question24, TheTitleLetsTouchesThroughToTheSnowflakeBeneathIt) {
  // The snowflake jumps to random places: look through a few seeds for a run where it comes to rest under the
  // title, so that the check does not hang on one seed's layout.
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    seedRandom(seed);
    startRunAt("Question24");
    const json title = objectShowing(dump(), "Make a snowstorm in 15 seconds!");
    ASSERT_FALSE(title.is_null());
    const Box titleBox = boxOf(title);
    for (int touch = 1; touch <= 13; ++touch) {
      const Box f = boxOf(flake());
      const float x = (f.xMin + f.xMax) / 2;
      // The snowflake's upper edge must reach above the tapped line at y 35, with its middle at
      // least 10 units inside the title's ends, so that the tap is over both.
      if (f.yMin < 35 && x > titleBox.xMin + 10 && x < titleBox.xMax - 10) {
        game.run("tap " + at(x, 35));  // on the title, over the snowflake
        const json d = dump();
        EXPECT_EQ(d["lives"], 10) << "the touch reached the snowflake (seed " << seed << ")";
        // The touches before this one left touch - 1 faint flakes. This tap adds one more if it
        // got through, and with the live snowflake that makes touch + 1.
        EXPECT_EQ(objectsShowing(d, "Snowflake.png").size(), static_cast<size_t>(touch + 1)) << "seed " << seed;
        return;
      }
      touchFlake();
    }
  }
  // Ends in a failure and not in a quiet pass, since without a suitable run nothing has been
  // checked.
  FAIL() << "in no run of seeds 1 to 40 did the snowflake come to rest under the title";
}

// ---------------- Question 25 and the bell's outline ----------------

TEST(BellOutline, OneFixtureOfFiveCornersScaledOnceWithItsMaterialKept) {
  const std::vector<eng::Point> corners = {
      {-42.5f, 40.5f}, {-27.5f, -18.5f}, {-2.5f, -45.5f}, {23.5f, -27.5f}, {41.5f, 40.5f}};
  // The scales follow one another on purpose: if a call changed shared corners in place, the 0.5
  // after the 2 would give the original size. At 0.5 the third corner (-2.5, -45.5) has to be
  // (-1.25, -22.75). The material values must not scale.
  for (const float scale : {1.0f, 2.0f, 0.5f}) {
    const auto bell = BellPhysics::physicsData(scale).get("Bell");
    ASSERT_TRUE(bell.has_value()) << scale;
    EXPECT_FLOAT_EQ(bell->density, 0.8f) << scale;
    EXPECT_FLOAT_EQ(bell->friction, 0.4f);
    EXPECT_FLOAT_EQ(bell->bounce, 0.1f);
    EXPECT_EQ(bell->categoryBits, 1);
    EXPECT_EQ(bell->maskBits, 65535);
    ASSERT_EQ(bell->polygons.size(), 1u);
    ASSERT_EQ(bell->polygons[0].size(), corners.size());
    for (size_t i = 0; i < corners.size(); ++i) {
      EXPECT_FLOAT_EQ(bell->polygons[0][i].x, corners[i].x * scale) << "corner " << i << " at scale " << scale;
      EXPECT_FLOAT_EQ(bell->polygons[0][i].y, corners[i].y * scale) << "corner " << i << " at scale " << scale;
    }
  }
  const auto unscaled = BellPhysics::physicsData().get("Bell");
  ASSERT_TRUE(unscaled.has_value());
  EXPECT_FLOAT_EQ(unscaled->polygons[0][2].y, -45.5f) << "scale 1 when none is given";
  // A name without a shape gives an empty optional, so callers have to test the result before
  // using it.
  EXPECT_FALSE(BellPhysics::physicsData().get("Star").has_value());
}

class Question25 : public QuestionsTwentyOneToTwentyFive {
 protected:
  // The bell carrying this number, where it is now (it may be swinging).
  json bell(int n) {
    // The bells share one picture, so a bell is told by the number closest to it. Number and bells
    // come from the same dump, because positions from two moments could pair a swinging bell with
    // the wrong number.
    const json d = dump();
    const json number = objectShowing(d, std::to_string(n));
    json nearest = nullptr;
    float best = 1e9f;
    for (const json& b : objectsShowing(d, "Bell.png")) {
      const float dist =
          std::hypot(b["x"].get<float>() - number["x"].get<float>(), b["y"].get<float>() - number["y"].get<float>());
      if (dist < best) best = dist, nearest = b;
    }
    return nearest;
  }
  // Looks the bell up anew for each ring, so that one still swinging is hit where it is now.
  void ring(int n) { tapAt(bell(n)); }
};

TEST_F(Question25, FourBellsNumberedFromLeftToRightHangFromTheirHooks) {
  startRunAt("Question25");
  struct Place {
    int n;
    float x, y;
  };
  // The hooks run down to the right in even steps, 110 across and 30 down from one bell to the
  // next.
  const std::vector<Place> places = {{1, 75, 120}, {2, 185, 150}, {3, 295, 180}, {4, 405, 210}};
  for (const Place& p : places) {
    const json b = bell(p.n);
    ASSERT_FALSE(b.is_null()) << p.n;
    EXPECT_NEAR(b["x"].get<float>(), p.x, 1.5) << "bell " << p.n;
    EXPECT_NEAR(b["y"].get<float>(), p.y, 1.5) << "bell " << p.n;
  }
  // Three seconds under physics: the bells may sway a little, which is why the limits are wider
  // than at the start, but they must not slip off their hooks.
  game.run("wait 3000");
  for (const Place& p : places) {
    const json b = bell(p.n);
    EXPECT_NEAR(b["x"].get<float>(), p.x, 6) << "bell " << p.n << " still hangs in its place";
    EXPECT_NEAR(b["y"].get<float>(), p.y, 3) << "bell " << p.n << " does not fall";
  }
  EXPECT_EQ(lives(), 10);
}

// The price is read as digits, 4, 2, 1, 3, and the bells have to be rung in that order.
TEST_F(Question25, RingingByThePriceFortyTwoThirteenSolvesOnTheFourthRing) {
  startRunAt("Question25");
  for (const int n : {4, 2, 1}) {
    ring(n);
    const json d = dump();
    EXPECT_TRUE(heard(d, "click")) << n;
    EXPECT_EQ(d["lives"], 10);
    game.run("wait 200");
  }
  EXPECT_EQ(scene(), "Question25");
  ring(3);
  const json d = dump();
  EXPECT_EQ(d["scene"], "Question26") << "at once";
  EXPECT_EQ(d["lives"], 10);
}

// Sideways movement alone could be a bell flying off, so the rotation and the limited change in
// height are checked too: together they show it turning about its hook.
TEST_F(Question25, ARungBellSwingsToTheRightOnItsHook) {
  startRunAt("Question25");
  const json before = bell(4);
  ring(4);
  game.run("wait 150");
  const json after = bell(4);
  EXPECT_GT(after["x"].get<float>(), before["x"].get<float>() + 5) << "pushed to the right";
  EXPECT_LT(after["rotation"].get<float>(), -5) << "turning on its hook";
  EXPECT_LT(std::abs(after["y"].get<float>() - before["y"].get<float>()), 20) << "held by the hook";
  EXPECT_NEAR(bell(1)["x"].get<float>(), 75, 1.5) << "the others hang still";
}

// After the refused second ring, going on with 2, 1 and 3 solves the question. The first ring of 4
// is thus still counted, and the repeated one neither advanced nor reset the order.
TEST_F(Question25, TheSameBellTwiceCostsALifeWithoutRingingIt) {
  startRunAt("Question25");
  ring(4);
  game.run("wait 200");
  dump();
  ring(4);
  json d = dump();
  EXPECT_EQ(d["lives"], 9);
  EXPECT_FALSE(heard(d, "click"));
  for (const int n : {2, 1, 3}) ring(n);
  d = dump();
  EXPECT_EQ(d["scene"], "Question26") << "the count stayed where it was";
  EXPECT_EQ(d["lives"], 9);
}

class Question25WrongFirst : public Question25, public testing::WithParamInterface<int> {};

TEST_P(Question25WrongFirst, AnyBellButFourFirstCostsALifeAndStaysStill) {
  startRunAt("Question25");
  const int n = GetParam();
  const json before = bell(n);
  ring(n);
  game.run("wait 200");
  const json d = dump();
  EXPECT_EQ(d["lives"], 9);
  EXPECT_FALSE(heard(d, "click"));
  EXPECT_NEAR(bell(n)["x"].get<float>(), before["x"].get<float>(), 1.5) << "not rung";
  // The full order from the start still works, so the wrong bell did not count as a first step.
  for (const int next : {4, 2, 1, 3}) ring(next);
  EXPECT_EQ(scene(), "Question26");
}

INSTANTIATE_TEST_SUITE_P(Bells, Question25WrongFirst, testing::Values(1, 2, 3),
                         [](const auto& info) { return "Bell" + std::to_string(info.param); });

// The bells change sides and the push changes direction, but the order of the numbers stays 4, 2,
// 1, 3.
TEST_F(Question25, InAMirrorRunBellOneHangsAtTheRightAndARungBellSwingsLeft) {
  startMirrorRunAt("Question25");
  EXPECT_NEAR(bell(1)["x"].get<float>(), WIDTH - 75, 1.5);
  const float before = bell(4)["x"];
  ring(4);
  game.run("wait 150");
  EXPECT_LT(bell(4)["x"].get<float>(), before - 5);
  for (const int n : {2, 1, 3}) ring(n);
  const json d = dump();
  EXPECT_EQ(d["scene"], "Question26");
  EXPECT_EQ(d["lives"], 10);
}

// Unlike in questions 23 and 24, a tap on the background is no miss here. The last tap lies
// between the first two bells and below them.
TEST_F(Question25, TouchesOffTheBellsCostNothing) {
  startRunAt("Question25");
  game.run("tap 20 300\ntap 240 50\ntap 460 60\ntap 130 260");
  EXPECT_EQ(lives(), 10);
}

}  // namespace
