// Touches while the game is away: suspended (another window has the focus, the page is hidden), no press or
// release on a scene's miss catcher costs a life or plays a sound, and the click that gives the window its focus
// back is no touch either; the same spot once the game is back costs its life, so each case is a real miss.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/platform_internal.h"
#include "question_fixture.h"
#include "support/window_events.h"

namespace {

using namespace qtest;

class PausedTouchesTest : public QuestionRun {
 protected:
  // A left click of the window at a content point (the harness's window is 1440 x 960: 3 pixels a unit).
  static void windowEvent(Uint32 type, Uint8 windowEventKind, float x, float y, Uint32 at) {
    if (type == SDL_WINDOWEVENT) {
      testsupport::sendWindowEvent(windowEventKind, at);
    } else {
      testsupport::sendMouseEvent(type, static_cast<int>(x * 3), static_cast<int>(y * 3), at);
    }
  }

  // The miss the case names costs one life and plays "incorrect" once the game is back.
  void expectTheSpotIsAMiss(const std::string& spot) {
    game.run("tap " + spot + "\nwait 100");
    const json d = dump();
    EXPECT_EQ(d["lives"], 9) << "the spot is not on the miss catcher";
    EXPECT_EQ(timesHeard(d, "incorrect"), 1);
  }
};

// Every scene with a miss catcher, each at a spot where a touch misses what the scene means to be touched.
struct MissSpot {
  const char* scene;
  float x, y;
};
constexpr MissSpot kMissSpots[] = {
    {"Question1", 20, 300},  {"Question5", 20, 300},  {"Question6", 20, 300},  {"Question10", 20, 300},
    {"Question13", 20, 300}, {"Question16", 20, 300}, {"Question23", 20, 300}, {"Question24", 20, 300},
    {"Question30", 20, 300}, {"Question35", 20, 300}, {"Question36", 20, 300}, {"Question37", 20, 300},
    {"Question38", 20, 300}, {"Question39", 20, 300}, {"Question41", 20, 300}, {"Question42", 20, 300},
};

TEST_F(PausedTouchesTest, NoTouchOnTheMissCatcherCountsWhileTheGameIsSuspended) {
  for (const MissSpot& m : kMissSpots) {
    SCOPED_TRACE(m.scene);
    startRunAt(m.scene);
    const std::string spot = at(m.x, m.y);
    game.run("suspend\ndown " + spot + "\nup " + spot + "\ntap " + spot + "\ndown " + spot + "\nresume\nup " + spot +
             "\nwait 100");
    const json d = dump();
    EXPECT_EQ(d["scene"], m.scene);
    EXPECT_EQ(d["lives"], 10);
    EXPECT_TRUE(d["sounds"].empty()) << d["sounds"];
    expectTheSpotIsAMiss(spot);
  }
}

// The window loses its focus and the "Paused" veil comes up; clicks on it, and the click that gives the focus
// back (its press before or just after the focus returns), cost nothing.
TEST_F(PausedTouchesTest, ClicksOnThePausedVeilAndTheClickThatGivesTheFocusBackCostNothing) {
  startRunAt("Question1");
  const float x = 20, y = 300;
  windowEvent(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, 0, 0, 1000);
  for (Uint32 t : {1100u, 1300u}) {
    windowEvent(SDL_MOUSEBUTTONDOWN, 0, x, y, t);
    windowEvent(SDL_MOUSEBUTTONUP, 0, x, y, t + 80);
  }
  windowEvent(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, 0, 0, 2000);
  windowEvent(SDL_MOUSEBUTTONDOWN, 0, x, y, 2004);
  windowEvent(SDL_MOUSEBUTTONUP, 0, x, y, 2090);
  game.run("wait 100");
  json d = dump();
  EXPECT_EQ(d["lives"], 10);
  EXPECT_TRUE(d["sounds"].empty()) << d["sounds"];

  // The player's own click, once the game is back, is a touch again.
  windowEvent(SDL_MOUSEBUTTONDOWN, 0, x, y, 3000);
  windowEvent(SDL_MOUSEBUTTONUP, 0, x, y, 3080);
  game.run("wait 100");
  d = dump();
  EXPECT_EQ(d["lives"], 9);
  EXPECT_EQ(timesHeard(d, "incorrect"), 1);
}

}  // namespace
