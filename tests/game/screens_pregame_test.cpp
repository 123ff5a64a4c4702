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

// Each icon carries its mode's name under it; a locked one also a padlock on its lower right, which leaves the
// touch to the icon beneath.
TEST_F(ModeSelection, EveryIconIsNamedAndEveryLockedOneCarriesAPadlock) {
  launchToModeSelection();
  const auto d = dump();
  const char* const names[] = {"Normal", "Mirror", "Sudden Death", "Endurance"};
  const char* const icons[] = {"ModeNormal.png", "ModeMirror.png", "ModeSuddenDeath.png", "ModeEndurance.png"};
  const auto padlocks = objectsShowing(d, "Padlock.png");
  ASSERT_EQ(padlocks.size(), 3u);
  for (size_t i = 0; i < std::size(names); ++i) {
    SCOPED_TRACE(names[i]);
    const auto icon = objectsShowing(d, icons[i]);
    const auto name = objectsShowing(d, names[i]);
    ASSERT_EQ(icon.size(), 1u);
    ASSERT_EQ(name.size(), 1u);
    const float iconX = icon[0]["x"], iconBottom = icon[0]["y"].get<float>() + icon[0]["h"].get<float>() / 2;
    EXPECT_NEAR(name[0]["x"].get<float>(), iconX, 0.5);
    const float nameTop = name[0]["y"].get<float>() - name[0]["h"].get<float>() / 2;
    EXPECT_GE(nameTop, iconBottom);
    EXPECT_LE(nameTop, iconBottom + 10);
    EXPECT_LE(name[0]["w"].get<float>(), 110);  // never reaching under the next icon
    // The padlock on this icon, if any: its centre on the icon's lower right quarter.
    int onThisIcon = 0;
    for (const auto& lock : padlocks) {
      const float dx = lock["x"].get<float>() - iconX, dy = lock["y"].get<float>() - icon[0]["y"].get<float>();
      if (dx > 0 && dx < 45 && dy > 0 && dy < 45) ++onThisIcon;
    }
    EXPECT_EQ(onThisIcon, i == 0 ? 0 : 1);
  }
  EXPECT_TRUE(screenstest::textsContaining(d, "Best").empty());  // no records yet

  run("tap 215 212");  // the Mirror icon's padlock
  run("wait 100");
  ASSERT_EQ(dump()["alerts"].size(), 1u);
  EXPECT_EQ(dump()["alerts"][0]["message"], "Complete Normal to unlock Mirror.");
}

// The texts of the dump that stand in the column under this mode's name, top to bottom.
std::vector<nlohmann::json> underName(const nlohmann::json& d, const nlohmann::json& name) {
  std::vector<nlohmann::json> found;
  for (const auto& o : d["objects"])
    if (o["kind"] == "text" && std::abs(o["x"].get<float>() - name["x"].get<float>()) < 0.5f &&
        o["y"].get<float>() > name["y"].get<float>())
      found.push_back(o);
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a["y"] < b["y"]; });
  return found;
}

float top(const nlohmann::json& o) { return o["y"].get<float>() - o["h"].get<float>() / 2; }
float bottom(const nlohmann::json& o) { return o["y"].get<float>() + o["h"].get<float>() / 2; }
float left(const nlohmann::json& o) { return o["x"].get<float>() - o["w"].get<float>() / 2; }
float right(const nlohmann::json& o) { return o["x"].get<float>() + o["w"].get<float>() / 2; }

// Under each open mode its best record, as the game keeps it: the timed modes a time, Endurance a score, on two
// lines of their own. A mode with no record yet, or still locked, shows none.
TEST_F(ModeSelection, OpenModesShowTheirBestRecordUnderTheirName) {
  saveBeforeLaunch({{"ModeMirror", 1LL},
                    {"ModeEndurance", 1LL},
                    {"BestTime40", 95LL},
                    {"BestTimeMirror40", 3725LL},      // a slow run
                    {"BestTimeSuddenDeath40", 300LL},  // kept from a run, but the mode is locked again here
                    {"BestScoreEndurance", 45LL}});
  launchToModeSelection();
  const auto d = dump();
  struct Case {
    const char* name;
    std::vector<std::string> lines;  // empty: no record
  };
  const Case cases[] = {{"Normal", {"Best: 95", "seconds"}},
                        {"Mirror", {"Best: 3725", "seconds"}},
                        {"Sudden Death", {}},
                        {"Endurance", {"Best: 45", "questions"}}};
  size_t expected = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto name = objectsShowing(d, c.name);
    ASSERT_EQ(name.size(), 1u);
    const auto lines = underName(d, name[0]);
    ASSERT_EQ(lines.size(), c.lines.size());
    expected += lines.size();
    float above = bottom(name[0]);
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i]["text"], c.lines[i]);
      EXPECT_GE(top(lines[i]), above - 1) << "each line below the one before";
      above = bottom(lines[i]);
    }
    if (!lines.empty()) {
      EXPECT_LE(above, 320);
    }
  }
  EXPECT_EQ(screenstest::textsContaining(d, "Best").size() + screenstest::textsContaining(d, "seconds").size() +
                screenstest::textsContaining(d, "questions").size(),
            expected);
}

// Every mode open with a record, the longest ones there are: each record stays in its own column, well apart from
// its neighbours', so that the row never reads as one sentence.
TEST_F(ModeSelection, NeighbouringRecordsStayWellApart) {
  saveBeforeLaunch({{"ModeMirror", 1LL},
                    {"ModeSuddenDeath", 1LL},
                    {"ModeEndurance", 1LL},
                    {"BestTime40", 165LL},
                    {"BestTimeMirror40", 1234LL},
                    {"BestTimeSuddenDeath40", 9999999LL},
                    {"BestScoreEndurance", 450LL}});
  launchToModeSelection();
  const auto d = dump();
  constexpr float kApart = 20;
  std::vector<std::vector<nlohmann::json>> columns;
  for (const char* mode : {"Normal", "Mirror", "Sudden Death", "Endurance"}) {
    const auto name = objectsShowing(d, mode);
    ASSERT_EQ(name.size(), 1u) << mode;
    columns.push_back(underName(d, name[0]));
    ASSERT_EQ(columns.back().size(), 2u) << mode;
  }
  for (size_t i = 0; i + 1 < columns.size(); ++i) {
    for (const auto& mine : columns[i])
      for (const auto& next : columns[i + 1])
        EXPECT_GE(left(next) - right(mine), kApart) << mine["text"] << " and " << next["text"];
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
  const Case cases[] = {{6, false, false, false}, {7, true, false, false}, {13, true, false, false},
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
