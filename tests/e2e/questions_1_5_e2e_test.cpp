// A fresh run played through questions 1 to 5 by the script a player's moves were written down in: from the
// sound prompt and the menus to Question 6, with every life kept.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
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

// The day the calendar of Question 5 shows, or 0.
int dayShown(const json& d) {
  for (const auto& o : d["objects"])
    if (o["kind"] == "text" && o["text"].is_string() && o["text"].get<std::string>().size() == 1 &&
        std::isdigit(static_cast<unsigned char>(o["text"].get<std::string>()[0])))
      return std::stoi(o["text"].get<std::string>());
  return 0;
}

TEST(QuestionsOneToFive, AFreshRunSolvesThemInOrderKeepingEveryLife) {
  const std::string script = readScript("questions_1_5.txt");
  ASSERT_FALSE(script.empty());

  Harness game(HarnessOptions{}, zorbicStartup);  // the seed the script was written down with
  game.run(script);
  EXPECT_TRUE(game.errors().empty()) << game.errors().front();

  // The script dumps once on each scene it reaches.
  std::vector<json> marks;
  for (const std::string& line : game.output()) marks.push_back(json::parse(line));
  const std::vector<std::string> road = {"Question1", "Question2", "Question3",
                                         "Question4", "Question5", "Question6"};
  ASSERT_EQ(marks.size(), road.size());
  for (size_t i = 0; i < road.size(); ++i) {
    EXPECT_EQ(marks[i]["scene"], road[i]) << "mark " << i;
    EXPECT_EQ(marks[i]["lives"], 10) << road[i];
    EXPECT_EQ(marks[i]["numberOfQuestions"], i) << road[i];
    EXPECT_EQ(marks[i]["hud"]["visible"], true) << road[i];
  }
  EXPECT_EQ(dayShown(marks[4]), 3) << "the script counts on from day 3; the run showed another day";
  EXPECT_EQ(game.dump()["scene"], "Question6");
}

}  // namespace
