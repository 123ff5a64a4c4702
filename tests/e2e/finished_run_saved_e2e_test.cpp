// A finished run is in the save file as soon as its end screen has recorded it: a game killed right afterwards
// (here: torn down with no exit and no suspend, as a kill or a power cut leaves it) starts again with the run's
// rank, records and coins.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/globals.h"
#include "core/settings.h"
#include "core/startup.h"
#include "eng.h"
#include "support/harness.h"
#include "support/tempfolder.h"

namespace {

using nlohmann::json;

// Sound prompt "Yes", the menu's "Play!", then a mode's icon.
std::string frontEndTo(float modeIconX) {
  return "wait 500\ntap 240 160\nwait 500\ntap 340 160\nwait 500\ntap " + std::to_string(modeIconX) + " 185\nwait 300";
}
constexpr float kNormalIcon = 75, kSuddenDeathIcon = 295, kEnduranceIcon = 405;

class Documents {
 public:
  explicit Documents(const settings::Table& save) : dir_("zorbic-finished-run") {
    std::ofstream(dir_ / settings::kSaveFile) << settings::encode(save);
  }
  HarnessOptions options() const {
    HarnessOptions o;
    o.documentsDir = dir_.string();
    return o;
  }
  std::filesystem::path saveFile() const { return dir_ / settings::kSaveFile; }

 private:
  testsupport::TempFolder dir_;
};

const settings::Table kEveryModeOpen = {{"ModeMirror", 1LL}, {"ModeSuddenDeath", 1LL}, {"ModeEndurance", 1LL}};

// What the game holds in its save right after the next start.
json saveAtNextStart(const Documents& docs) {
  Harness next(docs.options(), zorbicStartup);
  return next.dump()["save"];
}

TEST(FinishedRunSaved, ALostRunKeepsItsRankAndCoinsWhenTheGameIsKilledOnTheGameOverScreen) {
  const Documents docs(kEveryModeOpen);
  {
    Harness game(docs.options(), zorbicStartup);
    game.run(frontEndTo(kSuddenDeathIcon));
    ASSERT_EQ(game.dump()["playerMode"], "suddendeath");
    numberOfQuestions = 3;              // as if three questions were solved before this one
    game.run("tap 240 200\nwait 200");  // a tap in Question 1 takes the one life
    ASSERT_TRUE(game.dump()["continueOffer"].get<bool>());
    game.run("tap 449 31\nwait 200");  // the offer closed: the run is lost
    ASSERT_EQ(game.dump()["scene"], "gameover");
    EXPECT_TRUE(game.errors().empty()) << game.errors().front();
  }
  json save = saveAtNextStart(docs);  // not const: a key the save lacks reads as null
  EXPECT_EQ(save["RankF"], 1);
  EXPECT_EQ(save["PlayerCurrency"], 30);
  EXPECT_EQ(save["LifetimeCurrency"], 30);
}

TEST(FinishedRunSaved, AFinishedNormalRunKeepsItsRecordRankModeAndCoins) {
  const Documents docs({});
  {
    Harness game(docs.options(), zorbicStartup);
    game.run(frontEndTo(kNormalIcon));
    numberOfQuestions = 43;
    game.run("goto Question45\nwait 300\nwait 290000");
    // Rudolph's nose, then the three carrots dragged onto him.
    game.run("tap 350 230\nwait 300");
    for (const char* carrotX : {"70", "120", "170"}) game.run(std::string("drag ") + carrotX + " 165 350 165");
    game.run("wait 400");
    ASSERT_EQ(game.dump()["scene"], "gamecomplete");
    EXPECT_TRUE(game.errors().empty()) << game.errors().front();
  }
  json save = saveAtNextStart(docs);  // not const: a key the save lacks reads as null
  ASSERT_TRUE(save["BestTime40"].is_number());
  EXPECT_GE(save["BestTime40"].get<int>(), 290);
  EXPECT_LE(save["BestTime40"].get<int>(), 300);
  EXPECT_EQ(save["ModeMirror"], 1);
  EXPECT_EQ(save["RankC"], 1);
  EXPECT_EQ(save["PlayerCurrency"], 440);
}

TEST(FinishedRunSaved, AnEnduranceRunEndedWithNoContinueKeepsItsScore) {
  const Documents docs(kEveryModeOpen);
  {
    Harness game(docs.options(), zorbicStartup);
    game.run(frontEndTo(kEnduranceIcon));
    numberOfQuestions = 12;
    game.run("ads unavailable");
    for (int i = 0; i < 10; ++i) game.run("tap 240 200\nwait 100");  // every life lost in Question 1
    game.run("wait 200");
    ASSERT_EQ(game.dump()["scene"], "gamecomplete");
  }
  json save = saveAtNextStart(docs);  // not const: a key the save lacks reads as null
  EXPECT_EQ(save["BestScoreEndurance"], 12);
  EXPECT_EQ(save["PlayerCurrency"], 120);
}

// The loss with its last steps run one by one instead of by a command, and the game torn down in the very step that
// built the game over screen: the save file on disk holds the run as soon as the teardown is over.
TEST(FinishedRunSaved, ARunLostInTheStepBeforeATeardownIsOnDiskAfterIt) {
  const Documents docs(kEveryModeOpen);
  {
    Harness game(docs.options(), zorbicStartup);
    game.run(frontEndTo(kSuddenDeathIcon));
    game.run("tap 240 200\nwait 200");
    ASSERT_TRUE(game.dump()["continueOffer"].get<bool>());
    eng::injectTouch(eng::Phase::Began, 449, 31);  // the offer closed
    eng::step();
    eng::injectTouch(eng::Phase::Ended, 449, 31);
    for (int i = 0; i < 60 && eng::currentSceneName() != "gameover"; ++i) eng::step();
    ASSERT_EQ(eng::currentSceneName(), "gameover");
  }
  std::ifstream in(docs.saveFile(), std::ios::binary);
  const std::optional<settings::Table> onDisk = settings::decode(std::string(std::istreambuf_iterator<char>(in), {}));
  ASSERT_TRUE(onDisk.has_value());
  ASSERT_TRUE(onDisk->count("RankF"));
  EXPECT_EQ(onDisk->at("RankF"), settings::Value(1LL));
}

// The game as a process, killed with no warning as soon as its dump shows the game over screen: the next start has
// the run.
TEST(FinishedRunSaved, AGameKilledRightAfterItShowedTheGameOverScreenKeepsTheRun) {
  const Documents docs(kEveryModeOpen);
  int toGame[2], fromGame[2];
  ASSERT_EQ(::pipe(toGame), 0);
  ASSERT_EQ(::pipe(fromGame), 0);
  const std::string documents = docs.options().documentsDir;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::dup2(toGame[0], 0);
    ::dup2(fromGame[1], 1);
    for (int fd : {toGame[0], toGame[1], fromGame[0], fromGame[1]}) ::close(fd);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::execl(ZORBIC_BINARY, ZORBIC_BINARY, "--headless", "--seed", "1", "--documents", documents.c_str(),
            static_cast<char*>(nullptr));
    _exit(127);
  }
  ::close(toGame[0]);
  ::close(fromGame[1]);
  // Sudden Death, the one life lost in Question 1, the continue offer closed; the input stays open.
  const std::string script = frontEndTo(kSuddenDeathIcon) + "\ntap 240 200\nwait 200\ntap 449 31\nwait 200\ndump\n";
  ASSERT_EQ(::write(toGame[1], script.data(), script.size()), static_cast<ssize_t>(script.size()));
  FILE* out = ::fdopen(fromGame[0], "r");
  ASSERT_NE(out, nullptr);
  std::string dumped;
  for (int c; (c = std::fgetc(out)) != EOF && c != '\n';) dumped.push_back(static_cast<char>(c));
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  std::fclose(out);
  ::close(toGame[1]);
  ASSERT_EQ(json::parse(dumped)["scene"], "gameover") << dumped;
  ASSERT_TRUE(WIFSIGNALED(status));

  json save = saveAtNextStart(docs);  // not const: a key the save lacks reads as null
  EXPECT_EQ(save["RankF"], 1);
}

// Only the end of a run writes: the game over screen built again on the way back from the answer sheet does not.
TEST(FinishedRunSaved, TheGameOverScreenBuiltAgainFromTheAnswerSheetWritesNothing) {
  const Documents docs(kEveryModeOpen);
  Harness game(docs.options(), zorbicStartup);
  game.run(frontEndTo(kSuddenDeathIcon));
  game.run("ads unavailable\ntap 240 200\nwait 200");
  ASSERT_EQ(game.dump()["scene"], "gameover");
  ASSERT_TRUE(std::filesystem::exists(docs.saveFile()));
  std::filesystem::remove(docs.saveFile());

  game.run("tap 150 280\nwait 300");  // "See Answers"
  ASSERT_EQ(game.dump()["scene"], "answers");
  game.run("tap 449 31\nwait 300");  // back
  ASSERT_EQ(game.dump()["scene"], "gameover");
  EXPECT_FALSE(std::filesystem::exists(docs.saveFile()));
  EXPECT_TRUE(game.errors().empty()) << game.errors().front();
}

}  // namespace
