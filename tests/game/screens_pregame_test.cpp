// Mode selection: which modes are open, the "Locked" alerts, the set-up of a run in each mode, and the prize
// milestones applied on the visit itself.

#include "progress/prizesList.h"
#include "screens_fixture.h"

namespace {

using screenstest::inScene;
using screenstest::Screens;
using settings::Table;
namespace tap = screenstest;

constexpr eng::Color kUnchanged{255, 255, 255}, kHalfBright{128, 128, 128};

struct ModeIcon {
  const char* image;
  const char* touch;
  const char* key;
  const char* lockedMessage;
};
const ModeIcon kLockable[] = {
    {"ModeMirror.png", tap::kTapMirror, "ModeMirror", "Complete Normal to unlock Mirror."},
    {"ModeSuddenDeath.png", tap::kTapSuddenDeath, "ModeSuddenDeath", "Complete Mirror to unlock Sudden Death."},
    {"ModeEndurance.png", tap::kTapEndurance, "ModeEndurance", "Complete Sudden Death to unlock Endurance."},
};

Table ownedPrizes(int owned) {
  Table t;
  for (int i = 0; i < owned; ++i) t["Purchased" + std::string(prizesList::prizeArray[i].name)] = 1LL;
  return t;
}

class ModeSelection : public Screens {
 protected:
  // Touches a mode icon and lets Question1 come up.
  nlohmann::json startWith(const char* touch) {
    dump();  // forget what was played before
    run(touch);
    run("wait 100");
    return dump();
  }
};

TEST_F(ModeSelection, AFreshSaveOpensOnlyNormalAndLockedModesOnlyExplainThemselves) {
  launchToModeSelection();
  auto d = dump();
  for (const auto& prize : prizesList::prizeArray)
    EXPECT_EQ(d["save"]["Purchased" + std::string(prize.name)], 0) << prize.name;
  EXPECT_EQ(screenstest::fillOf("ModeNormal.png"), kUnchanged);

  for (const ModeIcon& m : kLockable) {
    SCOPED_TRACE(m.image);
    EXPECT_FALSE(d["save"].contains(m.key));
    EXPECT_EQ(screenstest::fillOf(m.image), kHalfBright);

    run(m.touch);
    run("wait 1500");
    auto shown = dump();
    ASSERT_EQ(shown["alerts"].size(), 1u);
    EXPECT_EQ(shown["alerts"][0]["title"], "Locked");
    EXPECT_EQ(shown["alerts"][0]["message"], m.lockedMessage);
    EXPECT_EQ(shown["alerts"][0]["buttons"], nlohmann::json::array({"Dismiss"}));
    EXPECT_EQ(shown["sounds"], nlohmann::json::array({"click"}));
    // Nothing of a run has started.
    EXPECT_EQ(shown["scene"], "pregame");
    EXPECT_EQ(shown["time"], 0);
    EXPECT_FALSE(shown["hud"]["visible"]);

    run("alert Dismiss");
    EXPECT_TRUE(dump()["alerts"].empty());
  }
}

TEST_F(ModeSelection, AModeKeyHoldingAnythingButOneIsLocked) {
  struct Case {
    settings::Value stored;
    bool open;
  };
  const Case cases[] = {{1LL, true}, {std::string("1"), false}, {2LL, false}, {0LL, false}, {-1LL, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.stored));
    saveBeforeLaunch({{"ModeSuddenDeath", c.stored}});
    launchToModeSelection();
    EXPECT_EQ(screenstest::fillOf("ModeSuddenDeath.png"), c.open ? kUnchanged : kHalfBright);
    auto d = startWith(tap::kTapSuddenDeath);
    EXPECT_EQ(d["scene"], c.open ? "Question1" : "pregame");
    EXPECT_EQ(d["alerts"].size(), c.open ? 0u : 1u);
  }
}

TEST_F(ModeSelection, OwnedPrizesOpenModesOnTheVisitItself) {
  struct Case {
    int owned;
    bool suddenDeath, endurance, mirror;
  };
  const Case cases[] = {{6, false, false, false}, {7, true, false, false},  {13, true, false, false},
                        {14, true, true, false},  {20, true, true, false}, {21, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.owned) + " prizes owned");
    saveBeforeLaunch(ownedPrizes(c.owned));
    launchToModeSelection();
    const bool open[] = {c.mirror, c.suddenDeath, c.endurance};
    for (size_t i = 0; i < std::size(kLockable); ++i) {
      EXPECT_EQ(screenstest::fillOf(kLockable[i].image), open[i] ? kUnchanged : kHalfBright) << kLockable[i].image;
      EXPECT_EQ(settings::loadNumber(kLockable[i].key) == 1, open[i]) << kLockable[i].key;
    }
  }
}

TEST_F(ModeSelection, EachModeStartsItsRunOnQuestionOne) {
  struct Case {
    const char* touch;
    const char* mode;
    const char* lives;
    bool mirrored;
  };
  const Case cases[] = {
      {tap::kTapNormal, "normal", "Lives: 10", false},
      {tap::kTapMirror, "mirror", "Lives: 10", true},
      {tap::kTapSuddenDeath, "suddendeath", "Lives: 1", false},
      {tap::kTapEndurance, "endurance", "Lives: 10", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    saveBeforeLaunch({{"ModeMirror", 1LL}, {"ModeSuddenDeath", 1LL}, {"ModeEndurance", 1LL}});
    launchToModeSelection();
    auto d = startWith(c.touch);
    EXPECT_EQ(d["scene"], "Question1");
    EXPECT_EQ(d["sounds"], nlohmann::json::array({"click"}));
    EXPECT_EQ(d["playerMode"], c.mode);
    EXPECT_EQ(d["wantsMirrorMode"], c.mirrored);
    EXPECT_EQ(d["hud"]["visible"], true);
    EXPECT_EQ(d["hud"]["time"], "Time: 0");
    EXPECT_EQ(d["hud"]["lives"], c.lives);
    // The first question was already built flipped in a Mirror run.
    EXPECT_EQ(eng::stage().xScale, c.mirrored ? -1.0f : 1.0f);
    EXPECT_EQ(eng::stage().x, c.mirrored ? WIDTH : 0.0f);

    run("wait 1000");
    EXPECT_EQ(dump()["hud"]["time"], "Time: 1") << "the clock ticks";
  }
}

TEST_F(ModeSelection, ANewRunAfterALostOneStartsAtClockZeroAndCountZero) {
  launchToModeSelection();
  startWith(tap::kTapNormal);
  run("wait 7000");
  numberOfQuestions = 6;  // as if the run had gone on to Question6
  currentQuestion = 6;
  run("ads unavailable");
  loseLife(10);  // no video: the run ends on its end screen
  run("wait 100");
  ASSERT_EQ(eng::currentSceneName(), "probe_gameover");

  goTo("menu");
  run(tap::kTapPlay);
  run("wait 100");
  auto d = startWith(tap::kTapNormal);
  EXPECT_EQ(d["scene"], "Question1");
  EXPECT_EQ(d["time"], 0);
  EXPECT_EQ(d["lives"], 10);
  // Question1 counts itself only when the clock is past 0: a clock left running by the last run would show here.
  EXPECT_EQ(d["numberOfQuestions"], 0);
  EXPECT_EQ(d["currentQuestion"], 1);
}

TEST_F(ModeSelection, TheBackButtonReturnsToTheMenu) {
  launchToModeSelection();
  dump();
  run(tap::kTapBack);
  run("wait 100");
  auto d = dump();
  EXPECT_EQ(d["scene"], "menu");
  EXPECT_EQ(d["sounds"], nlohmann::json::array({"click"}));
}

TEST_F(ModeSelection, TheBackButtonSitsInTheVisibleTopRightCornerOnEveryScreenShape) {
  struct Case {
    int width, height;
    float right, top;  // the visible area's edges
  };
  const Case cases[] = {{1440, 960, 480, 0}, {1024, 768, 480, -20}, {2560, 1080, 619.26f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    options.width = c.width;
    options.height = c.height;
    launchToModeSelection();
    const auto back = objectsShowing(dump(), "BackButton.png");
    ASSERT_EQ(back.size(), 1u);
    EXPECT_NEAR(back[0]["x"].get<float>(), c.right - 31, 0.05);
    EXPECT_NEAR(back[0]["y"].get<float>(), c.top + 31, 0.05);
    run("tap " + std::to_string(c.right - 31) + " " + std::to_string(c.top + 31));
    run("wait 100");
    EXPECT_EQ(eng::currentSceneName(), "menu");
  }
}

}  // namespace
