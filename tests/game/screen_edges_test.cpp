// What stands against the visible edges (the HUD's texts and answer button, mode selection's back button, the
// continue offer's close button and veil) follows them when a page's resize lays the picture out afresh: a page
// opened upright and then turned, or one whose address bar hides, shows them where a page opened at its new size
// does, and inside what the player sees.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "core/globals.h"
#include "core/run.h"
#include "core/startup.h"
#include "eng.h"
#include "question_fixture.h"
#include "support/harness.h"

namespace {

using qtest::Box;
using qtest::boxOf;
using qtest::json;
using qtest::objectShowing;

struct Size {
  int w, h;
};

// What is anchored, by what it shows, with the visible area it was seen in.
struct Seen {
  std::map<std::string, Box> boxes;
  eng::Screen screen;
};

void note(Seen& seen, const json& d, const std::string& what) {
  const json o = objectShowing(d, what);
  ASSERT_FALSE(o.is_null()) << what << " is not on screen";
  seen.boxes[what] = boxOf(o);
}

// The game launched at one size and, when `resized` is given, laid out afresh at that size at the moment `when`
// names: right after launch (the phone turned on the "turn your phone" card), on mode selection, or with the
// continue offer up. Mode selection's back button is looked at on its screen, the rest under the offer.
enum class When { AfterLaunch, OnModeSelection, UnderTheOffer };
Seen anchoredThings(Size launched, const Size* resized, When when) {
  HarnessOptions o;
  o.width = launched.w;
  o.height = launched.h;
  Harness game(o, zorbicStartup);
  auto resizeAt = [&](When now) {
    if (resized && when == now) game.run("relayout " + std::to_string(resized->w) + " " + std::to_string(resized->h));
  };
  resizeAt(When::AfterLaunch);
  Seen seen;
  game.run("wait 100\ngoto pregame\nwait 100");
  showHUD();
  resizeAt(When::OnModeSelection);
  if (when != When::UnderTheOffer) note(seen, game.dump(), "BackButton.png");

  game.run("goto Question3\nwait 100");
  setGameLives(1);
  loseLife(1);
  game.run("wait 100");
  resizeAt(When::UnderTheOffer);
  const json d = game.dump();
  EXPECT_EQ(d["continueOffer"], true);
  for (const char* what : {"CloseButton.png", "AnswerButton.png", "Lives: 0", "Time: 0"}) note(seen, d, what);
  // The offer's veil: the one rectangle at 80 % over the whole screen.
  for (const auto& obj : d["objects"])
    if (obj["kind"] == "rect" && std::abs(obj["alpha"].get<float>() - 0.8f) < 0.01f) seen.boxes["veil"] = boxOf(obj);
  EXPECT_EQ(seen.boxes.count("veil"), 1u);
  seen.screen = eng::screen();
  return seen;
}

TEST(ScreenEdges, ALayoutAfreshPutsTheHUDAndTheButtonsWhereALaunchAtThatSizeDoes) {
  struct Case {
    const char* name;
    Size launched, resized;
    When when;
  };
  const Case cases[] = {
      {"a phone opened upright, then turned", {1170, 2532}, {2532, 1170}, When::AfterLaunch},
      {"its address bar hides on mode selection", {1334, 750}, {1864, 860}, When::OnModeSelection},
      {"its address bar hides under the offer", {1334, 750}, {1864, 860}, When::UnderTheOffer},
      {"a wide page made narrow under the offer", {1864, 860}, {1200, 900}, When::UnderTheOffer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Seen turned = anchoredThings(c.launched, &c.resized, c.when);
    const Seen opened = anchoredThings(c.resized, nullptr, c.when);
    ASSERT_EQ(turned.boxes.size(), opened.boxes.size());
    const eng::Screen& s = opened.screen;
    EXPECT_EQ(turned.screen.minVisibleX, s.minVisibleX);
    EXPECT_EQ(turned.screen.minVisibleY, s.minVisibleY);
    for (const auto& [what, box] : turned.boxes) {
      SCOPED_TRACE(what);
      const Box& want = opened.boxes.at(what);
      EXPECT_NEAR(box.xMin, want.xMin, 0.05f);
      EXPECT_NEAR(box.yMin, want.yMin, 0.05f);
      EXPECT_NEAR(box.xMax, want.xMax, 0.05f);
      EXPECT_NEAR(box.yMax, want.yMax, 0.05f);
      if (what == "veil") {
        // It reaches past every edge.
        EXPECT_LE(box.xMin, s.minVisibleX);
        EXPECT_LE(box.yMin, s.minVisibleY);
        EXPECT_GE(box.xMax, s.maxVisibleX);
        EXPECT_GE(box.yMax, s.maxVisibleY);
      } else {
        EXPECT_GE(box.xMin, s.minVisibleX);
        EXPECT_GE(box.yMin, s.minVisibleY);
        EXPECT_LE(box.xMax, s.maxVisibleX);
        EXPECT_LE(box.yMax, s.maxVisibleY);
      }
    }
  }
}

// A desktop window keeps the area it launched with: its resize moves nothing, and the game's edges stay.
TEST(ScreenEdges, ADesktopWindowsResizeKeepsTheEdges) {
  HarnessOptions o;
  o.width = 1440;
  o.height = 960;
  Harness game(o, zorbicStartup);
  game.run("wait 100\ngoto pregame\nwait 100");
  const json before = objectShowing(game.dump(), "BackButton.png");
  eng::platform::resizeWindow(2880, 960);
  const json after = objectShowing(game.dump(), "BackButton.png");
  EXPECT_EQ(maxVisibleX, 480);
  EXPECT_EQ(before["x"], after["x"]);
  EXPECT_EQ(before["y"], after["y"]);
}

}  // namespace
