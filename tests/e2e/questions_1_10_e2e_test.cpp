// A fresh run played through questions 1 to 10 by the script a player's moves were written down in: from the
// sound prompt and the menus to Question 11, with every life kept; its first part alone, to Question 6, as well.
// Its second half, from Question 6, is played again under other seeds.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/startup.h"
#include "eng.h"
#include "game/question_fixture.h"
#include "scripts.h"
#include "support/harness.h"

namespace {

using nlohmann::json;

using e2e::readScript;
using e2e::section;
using qtest::dayShown;

std::vector<json> marksOf(const Harness& game) {
  std::vector<json> marks;
  for (const std::string& line : game.output()) marks.push_back(json::parse(line));
  return marks;
}

// Which star (1 to 10, in the order of the tree) the red button of Question 9 lies under; 0 if none.
int starOverButton(const json& d) {
  json button;
  std::vector<json> stars;
  for (const auto& o : d["objects"]) {
    if (o["image"] == "RedCircle.png") button = o;
    if (o["image"] == "ChristmasStarOff.png") stars.push_back(o);
  }
  for (size_t i = 0; i < stars.size(); ++i)
    if (!button.is_null() && stars[i]["x"] == button["x"] && stars[i]["y"] == button["y"])
      return static_cast<int>(i) + 1;
  return 0;
}

const std::vector<std::string> kRoad = {"Question1", "Question2", "Question3", "Question4",  "Question5", "Question6",
                                        "Question7", "Question8", "Question9", "Question10", "Question11"};

// A fresh run by the recorded script, whole or up to a scene: the questions it reaches, in order, every life kept.
struct RecordedRun {
  const char* name;
  const char* upTo;  // the script's section it stops before; empty: the whole script
  size_t reached;    // the scenes of kRoad it reaches
  int clockAbove;    // seconds on the run clock at the last scene, at least
};

class FreshRun : public testing::TestWithParam<RecordedRun> {};

TEST_P(FreshRun, SolvesTheQuestionsInOrderKeepingEveryLife) {
  const RecordedRun& c = GetParam();
  const std::string whole = readScript("questions_1_10.txt");
  ASSERT_FALSE(whole.empty());
  const std::string script = *c.upTo == 0 ? whole : section(whole, "# Sound prompt", c.upTo);

  Harness game(HarnessOptions{}, zorbicStartup);  // the seed the script was written down with
  game.run(script);
  EXPECT_TRUE(game.errors().empty()) << game.errors().front();

  // The script dumps once on each scene it reaches.
  const std::vector<json> marks = marksOf(game);
  ASSERT_EQ(marks.size(), c.reached);
  for (size_t i = 0; i < c.reached; ++i) {
    EXPECT_EQ(marks[i]["scene"], kRoad[i]) << "mark " << i;
    EXPECT_EQ(marks[i]["lives"], 10) << kRoad[i];
    EXPECT_EQ(marks[i]["numberOfQuestions"], i) << kRoad[i];
    EXPECT_EQ(marks[i]["hud"]["visible"], true) << kRoad[i];
  }
  EXPECT_EQ(dayShown(marks[4]), 3) << "the script counts on from day 3; the run showed another day";
  EXPECT_GT(marks.back()["time"].get<int>(), c.clockAbove) << "the run clock kept going";
  EXPECT_EQ(game.dump()["scene"], kRoad[c.reached - 1]);
}

INSTANTIATE_TEST_SUITE_P(Scripts, FreshRun,
                         testing::Values(RecordedRun{"OneToFive", "# Question 6", 6, 0},
                                         RecordedRun{"OneToTen", "", 11, 10}),
                         [](const testing::TestParamInfo<RecordedRun>& i) { return std::string(i.param.name); });

// The second half of the script under other seeds: the red button of Question 9 lies under other stars, and the
// script still finds it.
TEST(QuestionsSixToTen, TheScriptNeedsNoKnowledgeOfTheSeed) {
  const std::string script = readScript("questions_1_10.txt");
  const std::vector<std::string> road(kRoad.begin() + 5, kRoad.end());
  std::set<int> hidingStars;
  for (const uint32_t seed : {2u, 3u, 5u, 8u, 13u, 21u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    HarnessOptions options;
    options.seed = seed;
    Harness game(options, zorbicStartup);
    // Through the menus into a run, then straight to Question 6 and the script from there.
    game.run(section(script, "# Sound prompt", "# Question 1,"));
    game.run("goto Question6\nwait 300\ndump");
    game.run(section(script, "# Question 6"));
    EXPECT_TRUE(game.errors().empty()) << game.errors().front();

    const std::vector<json> marks = marksOf(game);
    ASSERT_EQ(marks.size(), road.size() + 1);
    for (size_t i = 0; i < road.size(); ++i) {
      EXPECT_EQ(marks[i + 1]["scene"], road[i]);
      EXPECT_EQ(marks[i + 1]["lives"], 10) << road[i];
    }
    hidingStars.insert(starOverButton(marks[4]));
  }
  EXPECT_EQ(hidingStars.count(0), 0u) << "the button always lies under a star";
  EXPECT_GT(hidingStars.size(), 2u) << "the seeds hide the button under several stars";
}

}  // namespace
