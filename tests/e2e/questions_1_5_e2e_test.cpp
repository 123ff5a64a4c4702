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
#include "support/harness.h"

namespace {

using nlohmann::json;

// Where Question 5 leads, for as long as the next scenes are not there yet: a bare scene that counts itself like
// a question and carries the HUD.
class BareQuestion6 : public eng::Scene {
 public:
  BareQuestion6() {
    ++numberOfQuestions;
    currentQuestion = 6;
    view->insert(HUD);
  }
};

std::string readScript(const char* name) {
  const auto path = std::filesystem::path(__FILE__).parent_path() / "scripts" / name;
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The day the calendar of Question 5 shows, or 0.
int dayShown(const json& d) {
  for (const auto& o : d["objects"])
    if (o["kind"] == "text" && o["text"].is_string() && o["text"].get<std::string>().size() == 1 &&
        std::isdigit(static_cast<unsigned char>(o["text"].get<std::string>()[0])))
      return std::stoi(o["text"].get<std::string>());
  return 0;
}

TEST(QuestionsOneToFive, AFreshRunSolvesThemInOrderKeepingEveryLife) {
  if (!eng::hasScene("Question6")) eng::registerScene("Question6", [] { return std::make_unique<BareQuestion6>(); });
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
  EXPECT_EQ(dayShown(marks[4]), 1) << "the script counts on from day 1; the run showed another day";
  EXPECT_EQ(game.dump()["scene"], "Question6");
}

}  // namespace
