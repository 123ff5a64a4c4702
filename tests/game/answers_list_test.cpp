#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "screens/answersList.h"

namespace {

using answersList::Motions;

// The blank in front and the colon behind are part of the match: " Q4: " cannot pass for the start
// of " Q45: ".
std::string prefixOf(int n) { return " Q" + std::to_string(n) + ": "; }

// One answer as one kind of device tells it: a phone or tablet shakes and turns, a desktop presses keys.
struct Told {
  int n;
  Motions motions;
  const std::string& text;
  std::string where() const {
    return "Question " + std::to_string(n) + (motions == Motions::Device ? " on a device" : " on the keys");
  }
};

// Entries 1 to 45, told both ways.
std::vector<Told> everyAnswer() {
  std::vector<Told> all;
  for (Motions m : {Motions::Device, Motions::Keys})
    for (int n = 1; n <= 45; ++n) all.push_back({n, m, answersList::answersText(m)[static_cast<size_t>(n)]});
  return all;
}

int sentenceEnds(const std::string& text) {
  return static_cast<int>(
      std::count_if(text.begin(), text.end(), [](char c) { return c == '.' || c == '!' || c == '?'; }));
}

TEST(AnswersList, EntryZeroIsEmpty) {
  EXPECT_TRUE(answersList::answersText(Motions::Device)[0].empty());
  EXPECT_TRUE(answersList::answersText(Motions::Keys)[0].empty());
}

TEST(AnswersList, EveryEntryStartsWithItsOwnNumberAndEndsWithAFullStop) {
  for (const Told& told : everyAnswer()) {
    const int n = told.n;
    const std::string& text = told.text;
    SCOPED_TRACE(told.where());
    EXPECT_EQ(text.rfind(prefixOf(n), 0), 0u) << text;
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '.') << text;
  }
}

// The sheet is read on a phone in a narrow column: short entries, the snowman walk-through excepted.
TEST(AnswersList, EntriesStayShortExceptTheSnowmanWalkThrough) {
  for (const Told& told : everyAnswer()) {
    const int n = told.n;
    const std::string& text = told.text;
    SCOPED_TRACE(told.where());
    if (n == 22) {
      EXPECT_EQ(sentenceEnds(text), 8) << text;
      EXPECT_GE(text.size(), 450u);
      EXPECT_LE(text.size(), 620u);
    } else {
      EXPECT_GE(text.size(), 25u);
      EXPECT_LE(text.size(), 230u) << text;
      EXPECT_GE(sentenceEnds(text), 1);
      EXPECT_LE(sentenceEnds(text), 4) << text;
    }
  }
}

// A motion of the device is told in the words of the device the sheet is read on: shaking and turning it over
// where it can be, the desktop's keys elsewhere; nothing else differs between the two.
TEST(AnswersList, DeviceMotionsAreToldInTheWordsOfTheDevice) {
  struct Words {
    Motions motions;
    std::vector<std::string> shake, turn, never;  // the shake's words, the turn's, words of the other device
  };
  const Words kWords[] = {
      {Motions::Device, {"hake your device"}, {"Turn your device upside down"}, {"press", "Press", "desktop", "["}},
      {Motions::Keys, {"ress S", "shake"}, {"Press U", "upside down"}, {"your device", "desktop", "["}},
  };
  const std::set<int> shakes = {1, 23, 37};
  const std::set<int> turns = {10, 26};
  for (const Told& told : everyAnswer()) {
    SCOPED_TRACE(told.where());
    const Words& w = told.motions == Motions::Device ? kWords[0] : kWords[1];
    const std::string& text = told.text;
    const auto has = [&text](const std::string& words) { return text.find(words) != std::string::npos; };
    EXPECT_FALSE(has("{")) << text;
    if (shakes.count(told.n) == 0 && turns.count(told.n) == 0) {
      EXPECT_EQ(text, answersList::answersText(Motions::Device)[static_cast<size_t>(told.n)]);
      continue;
    }
    for (const std::string& words : shakes.count(told.n) ? w.shake : w.turn) EXPECT_TRUE(has(words)) << text;
    for (const std::string& words : w.never) EXPECT_FALSE(has(words)) << text;
  }
}

// A Mirror run flips the picture but not the sheet: an answer that points left or right says how the flip turns it.
TEST(AnswersList, EveryLeftOrRightSaysWhereItIsInAMirrorRun) {
  const std::regex side(R"(\b(left|right)\b)", std::regex::icase);
  const std::regex mirror(R"(Mirror mode|mirrored)");
  for (const Told& told : everyAnswer()) {
    const std::string& text = told.text;
    SCOPED_TRACE(told.where());
    if (std::regex_search(text, side)) {
      EXPECT_TRUE(std::regex_search(text, mirror)) << text;
    }
  }
}

struct SpotCheck {
  int question;
  std::vector<std::string> inOrder;  // each must appear after the one before it
};

const std::vector<SpotCheck> kSpotChecks = {
    {2, {"orange", "green", "red", "blue", "top to bottom"}},
    {3, {"10 times"}},
    {4, {"$42.13"}},
    {5, {"25th", "changes from play to play"}},
    {7, {"\"Stuff\"", "stocking"}},
    {9, {"red button", "changes from play to play"}},
    {12, {"five icicles", "change from play to play"}},
    {13, {"nail", "wreath onto the nail", "changes from play to play"}},
    {14, {"purple", "green", "red", "\"yellow\""}},
    {15, {"blue", "red", "yellow", "\"chimney\"", "two lives"}},
    {16, {"mug", "Heat"}},
    {17, {"25 points", "25"}},
    {18, {"3 if it says left", "7 if it says right", "changes from play to play", "from the right in Mirror mode"}},
    {19, {"G, I, N, G, E, R, B, R, E, A, D"}},
    {20, {"\"Bake\"", "425", "Bake button"}},
    {21, {"orange", "green", "red", "blue"}},
    {22,
     {"\"snowman\"", "large", "medium", "onto the large", "third time", "small", "onto the medium", "on the right",
      "face", "hat", "on the left"}},
    {23, {"5 times", "shake", "Santa's legs"}},
    {24, {"14 times", "15", "random"}},
    {25, {"$42.13", "4, 2, 1, 3"}},
    {26, {"12", "36"}},
    {27, {"Blitzen", "Comet", "Cupid", "Dancer", "Dasher", "Donner", "Prancer", "Rudolph", "Vixen"}},
    {28, {"hook at the top", "\"string\"", "three"}},
    {29, {"fourth star"}},
    {30, {"missing", "bottom right"}},
    {31, {"berries", "changes from play to play"}},
    {32, {"seeds", "water glass", "\"Christmas\"", "candy cane"}},
    {33, {"sum", "change from play to play"}},
    {34, {"14 times", "14"}},
    {35, {"elf", "random"}},
    {36, {"up", "10 seconds", "3 lives"}},
    {38, {"\"real Santa\""}},
    {39, {"further left", "front skate first", "take turns"}},
    {40, {"Eight", "random"}},
    {41, {"smallest"}},
    {42, {"\"egg\"", "carton", "arrow"}},
    {43, {"gift on the right", "Mirror mode", "left"}},
    {44, {"eight windows", "1.2 seconds"}},
    {45, {"nose", "Rudolph", "three carrots"}},
};

TEST(AnswersList, KeyFactsAppearInTheirOwnEntriesInOrder) {
  for (const Told& told : everyAnswer()) {
    const auto check = std::find_if(kSpotChecks.begin(), kSpotChecks.end(),
                                    [&told](const SpotCheck& c) { return c.question == told.n; });
    if (check == kSpotChecks.end()) continue;
    const std::string& text = told.text;
    SCOPED_TRACE(told.where());
    std::size_t from = prefixOf(told.n).size();
    for (const std::string& fact : check->inOrder) {
      const std::size_t at = text.find(fact, from);
      if (at == std::string::npos) {
        ADD_FAILURE() << "\"" << fact << "\" missing or out of order in: " << text;
        break;
      }
      from = at + fact.size();
    }
  }
}

// The snowman's parts go right side, then the middle, then left side: never the left before the right.
TEST(AnswersList, SnowmanPartsGoFromRightToLeft) {
  const std::string& text = answersList::answersText(Motions::Device)[22];
  const std::size_t right = text.find("glove on the right");
  const std::size_t middle = text.find("face and the hat");
  const std::size_t left = text.find("glove on the left");
  ASSERT_NE(right, std::string::npos);
  ASSERT_NE(middle, std::string::npos);
  ASSERT_NE(left, std::string::npos);
  EXPECT_LT(right, middle);
  EXPECT_LT(middle, left);
}

}  // namespace
