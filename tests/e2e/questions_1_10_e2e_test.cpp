// A fresh run played through questions 1 to 10 by the script a player's moves were written down in: from the
// sound prompt and the menus to Question 11, with every life kept. Its second half, from Question 6, is played
// again under other seeds.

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
#include "scripts.h"
#include "support/harness.h"

namespace {

using nlohmann::json;

using e2e::readScript;

// The script's lines from the one that starts with `from` (included) up to the one that starts with `to`
// (excluded; empty: to the end).
std::string section(const std::string& script, const std::string& from, const std::string& to = "") {
  std::istringstream in(script);
  std::string out;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (!inside && line.rfind(from, 0) == 0) inside = true;
    if (inside && !to.empty() && line.rfind(to, 0) == 0) break;
    if (inside) out += line + "\n";
  }
  return out;
}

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

TEST(QuestionsOneToTen, AFreshRunSolvesThemInOrderKeepingEveryLife) {
  const std::string script = readScript("questions_1_10.txt");
  ASSERT_FALSE(script.empty());

  Harness game(HarnessOptions{}, zorbicStartup);  // the seed the script was written down with
  game.run(script);
  EXPECT_TRUE(game.errors().empty()) << game.errors().front();

  // The script dumps once on each scene it reaches.
  const std::vector<json> marks = marksOf(game);
  ASSERT_EQ(marks.size(), kRoad.size());
  for (size_t i = 0; i < kRoad.size(); ++i) {
    EXPECT_EQ(marks[i]["scene"], kRoad[i]) << "mark " << i;
    EXPECT_EQ(marks[i]["lives"], 10) << kRoad[i];
    EXPECT_EQ(marks[i]["numberOfQuestions"], i) << kRoad[i];
    EXPECT_EQ(marks[i]["hud"]["visible"], true) << kRoad[i];
  }
  EXPECT_GT(marks.back()["time"].get<int>(), 10) << "the run clock kept going";
}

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
