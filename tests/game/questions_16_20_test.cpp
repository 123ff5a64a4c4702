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
#include "support/harness.h"

namespace {

using nlohmann::json;

// Where a scene leads, for as long as the real one is not there: a bare scene carrying the HUD.
class BareScene : public eng::Scene {
 public:
  BareScene() { view->insert(HUD); }
};

void ensureScenes() {
  for (const char* name : {"Question17", "Question18", "Question19", "Question20", "Question21"})
    if (!eng::hasScene(name)) eng::registerScene(name, [] { return std::make_unique<BareScene>(); });
}

bool shows(const json& o, const std::string& what) { return o["image"] == what || o["text"] == what; }

// The first object of the dump showing this image or text; null when nothing shows it.
json objectShowing(const json& d, const std::string& what) {
  for (const auto& o : d["objects"])
    if (shows(o, what)) return o;
  return nullptr;
}

bool heard(const json& d, const std::string& cue) {
  for (const auto& s : d["sounds"])
    if (s == cue) return true;
  return false;
}

// Fully transparent objects are not listed: they count as alpha 0.
float alphaOf(const json& d, const std::string& what) {
  const json o = objectShowing(d, what);
  return o.is_null() ? 0.0f : o["alpha"].get<float>();
}

int timesHeard(const json& d, const std::string& cue) {
  return static_cast<int>(std::count(d["sounds"].begin(), d["sounds"].end(), cue));
}

std::string at(float x, float y) {
  std::ostringstream s;
  s << x << ' ' << y;
  return s.str();
}
std::string at(const json& o) { return at(o["x"].get<float>(), o["y"].get<float>()); }

class QuestionsSixteenToTwenty : public testing::Test {
 protected:
  QuestionsSixteenToTwenty() { ensureScenes(); }

  // A run as mode selection starts it (clock at 0 and running, the lives given, the HUD up), on the given scene,
  // with sounds on as the sound prompt's "Yes" leaves them.
  void startRunAt(const std::string& scene, int lives = 10) {
    game.run("wait 100");
    shouldPlaySounds = true;
    resetGameComponents();
    setGameLives(lives);
    startMainTimer();
    showHUD();
    enter(scene);
  }
  // Into the scene again, with everything it draws at entry drawn afresh.
  void enter(const std::string& scene) {
    game.run("goto " + scene + "\nwait 100");  // touches wait for the change of scene to settle
    game.dump();                               // what came before is not the scene's
  }

  json dump() { return game.dump(); }
  std::string scene() { return dump()["scene"]; }
  int lives() { return dump()["lives"]; }

  json find(const std::string& what) {
    const json o = objectShowing(dump(), what);
    EXPECT_FALSE(o.is_null()) << what << " is not on screen";
    return o;
  }
  void tapOn(const std::string& what) {
    const json o = objectShowing(dump(), what);
    ASSERT_FALSE(o.is_null()) << what << " is not on screen";
    game.run("tap " + at(o));
  }

  static HarnessOptions seeded() {
    HarnessOptions o;
    o.seed = 16;
    return o;
  }
  Harness game{seeded(), zorbicStartup};
};

// ---------------- Question 16: the mug hides the Heat button ----------------

class HotChocolate : public QuestionsSixteenToTwenty {
 protected:
  void SetUp() override { startRunAt("Question16"); }
  void moveMugTo(float x, float y) { game.run("drag " + at(find("Mug.png")) + " " + at(x, y)); }
};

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
  game.run("wait 2000");
  const json after = dump();
  EXPECT_FALSE(heard(after, "click"));
  EXPECT_EQ(after["scene"], "Question16");
  EXPECT_EQ(after["lives"], 10) << "a touch on the mug costs nothing";
}

TEST_F(HotChocolate, HeatUnderTheMovedMugSteamsAndMovesOn1500msLater) {
  moveMugTo(380, 250);
  const json mug = find("Mug.png");
  tapOn("Heat");  // the label passes the touch to the button
  json d = dump();
  EXPECT_TRUE(heard(d, "click"));
  EXPECT_EQ(alphaOf(d, "ButtonRed.png"), 0);
  EXPECT_EQ(alphaOf(d, "Heat"), 0);

  game.run("wait 1400");
  d = dump();
  EXPECT_EQ(d["scene"], "Question16");
  const json steam = objectShowing(d, "MugHeat.png");
  EXPECT_GT(steam["alpha"].get<float>(), 0.9f) << "the steam has faded in";
  EXPECT_NEAR(steam["x"].get<float>(), mug["x"].get<float>() - 30, 0.5) << "over the mug where it now stands";
  EXPECT_NEAR(steam["y"].get<float>(), mug["y"].get<float>() - 120 - 100 * 1400.0f / 1500, 3) << "rising";

  game.run("wait 100");
  d = dump();
  EXPECT_EQ(d["scene"], "Question17");
  EXPECT_EQ(d["lives"], 10);
}

TEST_F(HotChocolate, TheUncoveredEndOfTheButtonIsEnough) {
  moveMugTo(320, 175);  // the mug's left edge at 222: the button's left part, from 164, shows
  game.run("tap 185 175");
  EXPECT_TRUE(heard(dump(), "click"));
  game.run("wait 1550");
  EXPECT_EQ(scene(), "Question17");
}

TEST_F(HotChocolate, MissesCostALifeEachDragsNothing) {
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
  game.run("drag 240 175 -200 500 20");
  const json mug = find("Mug.png");
  EXPECT_NEAR(mug["x"].get<float>(), minVisibleX + 98, 0.5);
  EXPECT_NEAR(mug["y"].get<float>(), maxVisibleY - 80, 0.5);
}

TEST_F(HotChocolate, AfterHeatTouchesCostNothingAndTheMugStaysPut) {
  moveMugTo(380, 250);
  tapOn("Heat");
  const json mug = find("Mug.png");
  game.run("tap 40 290\ntap 220 175\ndrag " + at(mug) + " 100 100");
  const json d = dump();
  EXPECT_EQ(d["lives"], 10);
  EXPECT_EQ(timesHeard(d, "click"), 0) << "the button went with its first touch";
  EXPECT_EQ(objectShowing(d, "Mug.png")["x"], mug["x"]) << "the mug is no longer draggable";
  game.run("wait 1500");
  EXPECT_EQ(scene(), "Question17");
}

}  // namespace
