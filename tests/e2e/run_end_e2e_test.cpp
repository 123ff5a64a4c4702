// The end of a run, played through the protocol from the sound prompt and mode selection: a run set up on
// Question 45 as if the 44 questions before it were solved, then Rudolph fed as a player feeds him. A Normal run
// ends on the game complete screen graded by its time; an Endurance run goes round to Question 1 and counts on.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/globals.h"
#include "core/settings.h"
#include "core/startup.h"
#include "support/harness.h"
#include "support/tempfolder.h"

namespace {

using nlohmann::json;

// Sound prompt "Yes", the menu's "Play!", then the mode's icon on mode selection.
std::string frontEndTo(float modeIconX) {
  return "wait 500\ntap 240 160\nwait 500\ntap 340 160\nwait 500\ntap " + std::to_string(modeIconX) + " 185\nwait 300";
}
constexpr float kNormalIcon = 75, kEnduranceIcon = 405;

// Question 45 entered as the last scene of a lap: 44 questions solved before it.
void setUpOnQuestion45(Harness& game) {
  ASSERT_EQ(game.dump()["scene"], "Question1");
  numberOfQuestions = 43;
  game.run("goto Question45\nwait 100");
  ASSERT_EQ(game.dump()["numberOfQuestions"], 44);
}

// The nose makes the reindeer Rudolph; the three carrots, dragged onto him, are eaten.
void feedRudolph(Harness& game) {
  game.run("tap 350 230\nwait 300");
  for (const char* carrotX : {"70", "120", "170"}) game.run(std::string("drag ") + carrotX + " 165 350 165");
  game.run("wait 400");
}

bool shows(const json& d, const std::string& what) {
  for (const auto& o : d["objects"])
    if (o["image"] == what || o["text"] == what) return true;
  return false;
}

// A documents folder holding a save, as a player who has finished Sudden Death has it.
class SaveFolder {
 public:
  explicit SaveFolder(const settings::Table& save) : dir_("zorbic-run-end") {
    std::ofstream(dir_ / settings::kSaveFile) << settings::encode(save);
  }
  std::string path() const { return dir_.string(); }

 private:
  testsupport::TempFolder dir_;
};

struct GradedRun {
  int seconds;  // how long the run has taken when Rudolph is fed
  const char* certificate;
  const char* firstLine;
};

class NormalRunEnd : public testing::TestWithParam<GradedRun> {};

TEST_P(NormalRunEnd, FeedingRudolphEndsOnTheGameCompleteScreenGradedByTheTime) {
  Harness game(HarnessOptions{}, zorbicStartup);
  game.run(frontEndTo(kNormalIcon));
  setUpOnQuestion45(game);
  game.run("wait " + std::to_string(GetParam().seconds * 1000 - game.dump()["time"].get<int>() * 1000));
  ASSERT_EQ(game.dump()["time"], GetParam().seconds);

  feedRudolph(game);
  json d = game.dump();
  ASSERT_EQ(d["scene"], "gamecomplete");
  const int t = d["time"];
  EXPECT_GE(t, GetParam().seconds);
  EXPECT_LE(t, GetParam().seconds + 2);
  EXPECT_TRUE(shows(d, "Time: " + std::to_string(t) + " seconds"));
  EXPECT_TRUE(shows(d, GetParam().certificate));
  EXPECT_TRUE(shows(d, GetParam().firstLine));
  EXPECT_FALSE(d["hud"]["visible"].get<bool>());
  ASSERT_EQ(d["alerts"].size(), 1u);
  EXPECT_EQ(d["alerts"][0]["title"], "Woot!");
  EXPECT_EQ(d["save"]["BestTime40"], t);
  EXPECT_EQ(d["save"]["ModeMirror"], 1) << "Normal completed opens Mirror";
  EXPECT_EQ(d["save"]["PlayerCurrency"], 440) << "10 coins for each of the 44 questions";

  game.run("wait 3000\nalert Dismiss");
  d = game.dump();
  EXPECT_EQ(d["time"], t) << "the clock stopped at the third carrot";
  EXPECT_TRUE(d["alerts"].empty());
  EXPECT_EQ(d["scene"], "gamecomplete");

  game.run("tap 240 280\nwait 200");  // "Menu"
  EXPECT_EQ(game.dump()["scene"], "menu");
  EXPECT_TRUE(game.errors().empty()) << game.errors().front();
}

INSTANTIATE_TEST_SUITE_P(Grades, NormalRunEnd,
                         testing::Values(GradedRun{100, "CertificateS.png", "You beat the developer time!"},
                                         GradedRun{200, "CertificateA.png", "You got an A!"},
                                         GradedRun{300, "CertificateC.png", "You're slightly below average."}),
                         [](const auto& info) { return "At" + std::to_string(info.param.seconds) + "s"; });

TEST(EnduranceRunEnd, FeedingRudolphGoesRoundToQuestion1AndTheCountGoesOn) {
  const SaveFolder save({{"ModeMirror", 1LL}, {"ModeSuddenDeath", 1LL}, {"ModeEndurance", 1LL}});
  HarnessOptions options;
  options.documentsDir = save.path();
  Harness game(options, zorbicStartup);
  game.run(frontEndTo(kEnduranceIcon));
  ASSERT_EQ(game.dump()["playerMode"], "endurance");
  setUpOnQuestion45(game);
  game.run("tap 70 165\nwait 5000");  // a carrot let go before Rudolph shows: a life

  feedRudolph(game);
  json d = game.dump();
  ASSERT_EQ(d["scene"], "Question1");
  EXPECT_EQ(d["numberOfQuestions"], 45) << "the next lap's Question1 counts the Question45 before it";
  EXPECT_EQ(d["lives"], 9) << "the lives stay as they are";
  EXPECT_TRUE(d["hud"]["visible"].get<bool>());
  EXPECT_TRUE(d["alerts"].empty());
  const int t = d["time"];
  EXPECT_GE(t, 5);

  // The lap goes on: Question 1 solved leads to Question 2, counted as the 46th.
  game.run("shake\nwait 2600");
  d = game.dump();
  EXPECT_EQ(d["scene"], "Question2");
  EXPECT_EQ(d["numberOfQuestions"], 46);
  EXPECT_GT(d["time"].get<int>(), t) << "the clock never stopped";
  EXPECT_TRUE(game.errors().empty()) << game.errors().front();
}

}  // namespace
