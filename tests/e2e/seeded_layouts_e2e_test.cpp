// A seed repeats a game: every scene entry makes its random choices from the seed and that entry alone, so the
// layouts do not depend on how long the player took to get there (while the snow went on falling), nor on a
// continue taken earlier in the run; and a scene entered again makes fresh choices.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/settings.h"
#include "core/startup.h"
#include "support/harness.h"
#include "support/tempfolder.h"

namespace {

using nlohmann::json;

constexpr uint32_t kSeed = 7;

// A save with Sudden Death open, so a run can be lost, and continued, on its one life.
class SuddenDeathSave {
 public:
  SuddenDeathSave() : dir_("zorbic-seeded") {
    std::ofstream(dir_ / settings::kSaveFile) << settings::encode({{"ModeMirror", 1LL}, {"ModeSuddenDeath", 1LL}});
  }
  HarnessOptions options() const {
    HarnessOptions o;
    o.seed = kSeed;
    o.documentsDir = dir_.string();
    return o;
  }

 private:
  testsupport::TempFolder dir_;
};

// Sound prompt "Yes"; `waitMs` on the menu, where the snow falls; "Play!", then Sudden Death's icon: Question 1
// on its one life, solved by a shake, which brings the snow back.
std::string toSuddenDeath(int waitMs) {
  return "wait 500\ntap 240 160\nwait " + std::to_string(waitMs) +
         "\ntap 340 160\nwait 500\ntap 295 185\nwait 300\nshake\nwait 2600";
}

bool startsWith(const json& text, const char* start) {
  return text.is_string() && text.get<std::string>().rfind(start, 0) == 0;
}

// What a scene shows, without the snow (it falls on its own) and the HUD's texts (the time taken, the lives).
std::vector<json> layout(const json& d) {
  std::vector<json> out;
  for (const auto& o : d["objects"]) {
    if (o["image"] == "ParticleSnow.png" || startsWith(o["text"], "Time: ") || startsWith(o["text"], "Lives: "))
      continue;
    out.push_back(o);
  }
  return out;
}

// Taps on the scene's miss catcher until the lives are gone; then the video, watched, builds it again.
void loseAndContinue(Harness& game, const char* missAt) {
  for (int miss = 0; miss < 10 && !game.dump()["continueOffer"].get<bool>(); ++miss)
    game.run(std::string("tap ") + missAt + "\nwait 100");
  ASSERT_TRUE(game.dump()["continueOffer"].get<bool>());
  game.run("tap 240 260\nvideo completed\nwait 300");
  ASSERT_EQ(game.dump()["lives"], 10);
}

// The scene's layout in a fresh Sudden Death run, reached after `waitMs` on the menu, maybe after a continue taken
// in Question 10 (while the snow falls on).
std::vector<json> layoutOf(const std::string& scene, int waitMs, bool continueFirst) {
  const SuddenDeathSave save;
  Harness game(save.options(), zorbicStartup);
  game.run(toSuddenDeath(waitMs));
  if (continueFirst) {
    game.run("goto Question10\nwait 300");
    loseAndContinue(game, "40 300");
    game.run("wait 2000");
  }
  game.run("goto " + scene + "\nwait 300");
  const json d = game.dump();
  EXPECT_EQ(d["scene"], scene);
  EXPECT_TRUE(game.errors().empty()) << game.errors().front();
  return layout(d);
}

// Scenes that draw their layout at entry: the calendar's day, the star over the red button, the icicles, the nail,
// the mittens' side, the odd sprig, the cracker's sum, the elf's window, the snowballs.
class SeededLayout : public testing::TestWithParam<const char*> {};

TEST_P(SeededLayout, IsTheSameHoweverLongThePlayerTookToGetThere) {
  const std::vector<json> quick = layoutOf(GetParam(), 100, false);
  ASSERT_FALSE(quick.empty());
  // Nine seconds more on the menu: 60 more flakes have fallen meanwhile.
  EXPECT_EQ(layoutOf(GetParam(), 9100, false), quick);
}

TEST_P(SeededLayout, IsTheSameAfterAContinueEarlierInTheRun) {
  EXPECT_EQ(layoutOf(GetParam(), 100, true), layoutOf(GetParam(), 100, false));
}

INSTANTIATE_TEST_SUITE_P(Scenes, SeededLayout,
                         testing::Values("Question5", "Question9", "Question12", "Question13", "Question18",
                                         "Question31", "Question33", "Question35", "Question40"));

// The day Question 5's calendar shows.
std::string dayShown(const json& d) {
  for (const auto& o : d["objects"])
    if (o["kind"] == "text" && o["text"].is_string() && o["text"].get<std::string>().size() == 1) return o["text"];
  return "";
}

TEST(SeededLayout, AContinueInTheSceneBuildsItWithFreshChoicesThatTheSeedRepeats) {
  auto daysOverFourEntries = [] {
    const SuddenDeathSave save;
    Harness game(save.options(), zorbicStartup);
    game.run(toSuddenDeath(500));
    game.run("goto Question5\nwait 300");
    std::vector<std::string> days{dayShown(game.dump())};
    for (int i = 0; i < 3; ++i) {
      loseAndContinue(game, "40 300");  // beside the calendar
      const json d = game.dump();
      EXPECT_EQ(d["scene"], "Question5");
      days.push_back(dayShown(d));
    }
    EXPECT_TRUE(game.errors().empty()) << game.errors().front();
    return days;
  };
  const std::vector<std::string> days = daysOverFourEntries();
  EXPECT_GT(std::set<std::string>(days.begin(), days.end()).size(), 1u) << "every entry showed the same day";
  EXPECT_EQ(daysOverFourEntries(), days);
}

}  // namespace
