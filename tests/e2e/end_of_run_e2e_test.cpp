// The end of a run, played through the protocol: the first four questions as the recorded script solves them,
// then every life lost on the calendar of Question 5, with and without a video for the continue offer.

#include <gtest/gtest.h>

#include <string>

#include "core/startup.h"
#include "scripts.h"
#include "support/harness.h"

namespace {

using nlohmann::json;

// The recorded run up to the moment Question 5 is on screen.
std::string scriptToQuestion5() {
  const std::string all = e2e::readScript("questions_1_10.txt");
  return all.substr(0, all.find("# Question 5"));
}

// Taps beside the calendar, where only the miss catcher lies.
void missTimes(Harness& game, int n) {
  for (int i = 0; i < n; ++i) game.run("tap 40 300\nwait 100");
}

bool hasObject(const json& d, const std::string& what) {
  for (const auto& o : d["objects"])
    if (o["image"] == what || o["text"] == what) return true;
  return false;
}

TEST(EndOfRun, LosingEveryLifeWithNoVideoEndsOnGameOverWithTheCoinsOfTheRun) {
  Harness game(HarnessOptions{}, zorbicStartup);
  game.run(scriptToQuestion5());
  ASSERT_EQ(game.dump()["scene"], "Question5");

  game.run("ads unavailable");
  missTimes(game, 9);
  json d = game.dump();
  EXPECT_EQ(d["lives"], 1);
  EXPECT_EQ(d["scene"], "Question5");
  missTimes(game, 1);
  game.run("wait 200");

  d = game.dump();
  EXPECT_EQ(d["scene"], "gameover");
  EXPECT_FALSE(d["continueOffer"].get<bool>());
  // Four questions were counted before the run was lost: 10 coins each, then the run was reset.
  EXPECT_EQ(d["save"]["PlayerCurrency"], 40);
  EXPECT_EQ(d["save"]["LifetimeCurrency"], 40);
  EXPECT_EQ(d["save"]["RankF"], 1);
  EXPECT_EQ(d["time"], 0);
  EXPECT_EQ(d["lives"], 10);
  EXPECT_EQ(d["numberOfQuestions"], 0);
  EXPECT_FALSE(d["hud"]["visible"].get<bool>());
  EXPECT_TRUE(hasObject(d, "You FAIL!"));

  // "Again?" leads back to the menu; the coins stay paid once.
  game.run("tap 330 280\nwait 200");
  d = game.dump();
  EXPECT_EQ(d["scene"], "menu");
  EXPECT_EQ(d["save"]["PlayerCurrency"], 40);
  EXPECT_TRUE(game.errors().empty()) << game.errors().front();
}

TEST(EndOfRun, AWatchedVideoContinuesTheSameQuestionWithTenLives) {
  Harness game(HarnessOptions{}, zorbicStartup);
  game.run(scriptToQuestion5());
  ASSERT_EQ(game.dump()["scene"], "Question5");

  missTimes(game, 10);
  json d = game.dump();
  ASSERT_TRUE(d["continueOffer"].get<bool>());
  EXPECT_TRUE(hasObject(d, " Keep Playing?"));
  const int stoppedAt = d["time"];
  game.run("wait 3000");
  EXPECT_EQ(game.dump()["time"], stoppedAt) << "the clock stands still under the offer";

  // "Watch Video Ad", watched to the end.
  game.run("tap 240 260\nvideo completed\nwait 200");
  d = game.dump();
  EXPECT_EQ(d["scene"], "Question5");
  EXPECT_FALSE(d["continueOffer"].get<bool>());
  EXPECT_EQ(d["lives"], 10);
  EXPECT_EQ(d["numberOfQuestions"], 5) << "the continue counts the question once more";
  game.run("wait 1100");
  EXPECT_GT(game.dump()["time"].get<int>(), stoppedAt);
  EXPECT_TRUE(game.errors().empty()) << game.errors().front();
}

}  // namespace
