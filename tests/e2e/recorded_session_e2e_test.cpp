// A player's session in a real window (an X server of its own, the mouse and keys driven with xdotool), recorded
// with --record, replayed by the headless runner with the command its first line gives: the replay ends where the
// window did, to the byte of its state and of its save. A session killed part way replays to where it stopped.
// Skipped where Xvfb or xdotool is not installed.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/shell.h"
#include "support/tempfolder.h"
#include "support/xserver.h"

namespace {

namespace fs = std::filesystem;
using testsupport::lines;
using namespace std::chrono_literals;

constexpr const char* kStatePrefix = "# the game's state at the exit: ";

struct Replay {
  std::vector<std::string> out;  // what the runner printed, standard output and error together
  std::string lastDump;
};

// Runs the command the recording's first line gives, the program and a fresh documents folder put in.
Replay replay(const fs::path& recording, const fs::path& documents) {
  const std::string header = lines(testsupport::readWhole(recording)).at(0);
  const std::string marker = "replay: zorbic ";
  const size_t at = header.find(marker);
  EXPECT_NE(at, std::string::npos) << header;
  if (at == std::string::npos) return {};
  const std::string command = "SDL_AUDIODRIVER=dummy " + std::string(ZORBIC_BINARY) + " " +
                              header.substr(at + marker.size()) + " --documents '" + documents.string() + "' 2>&1";
  Replay r;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
    ::pclose(p);
    r.out = lines(text);
  }
  for (const std::string& line : r.out)
    if (line.rfind("{\"scene\"", 0) == 0) r.lastDump = line;
  return r;
}

class RecordedSession : public testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::GameWindow::available()) GTEST_SKIP() << "needs Xvfb and xdotool";
    game_ = std::make_unique<testsupport::GameWindow>(folder_.path(), ZORBIC_BINARY,
                                                      std::vector<std::string>{"--record", recording().string()});
    ASSERT_TRUE(game_->waitForWindow(30s)) << "the game's window never came";
  }

  fs::path recording() const { return folder_ / "session.txt"; }

  // A first launch played by mouse and keys: "Yes" on the sound prompt, the controls card closed with a key,
  // "Play!", "Normal"; on Question 1 a touch that misses (a life), then the shake that answers it; on Question 2
  // the tree dragged aside and the switch behind it touched; on Question 3 two snowballs thrown. Each move is
  // followed by a pause that gives a busy machine time to show the next screen before it is touched.
  struct Move {
    std::function<void(testsupport::GameWindow&)> act;
    int pauseMs;
  };
  void play(const std::vector<Move>& moves) {
    for (const Move& m : moves) {
      m.act(*game_);
      std::this_thread::sleep_for(std::chrono::milliseconds(m.pauseMs));
    }
  }
  void playUntilQuestion1() {
    using G = testsupport::GameWindow;
    play({{[](G& g) { g.click(240, 160); }, 1500},
          {[](G& g) { g.key("Escape"); }, 500},
          {[](G& g) { g.click(340, 160); }, 1500},
          {[](G& g) { g.click(75, 185); }, 1500},
          {[](G& g) { g.click(300, 250); }, 500}});
  }
  void playOn() {
    using G = testsupport::GameWindow;
    play({{[](G& g) { g.key("s"); }, 3500},
          {[](G& g) { g.drag(240, 175, 380, 175); }, 500},
          {[](G& g) { g.click(240, 175); }, 1500},
          {[](G& g) { g.click(42, 160); }, 700},
          {[](G& g) { g.click(42, 160); }, 1000}});
  }

  testsupport::TempFolder folder_{"zorbic-recorded"};
  std::unique_ptr<testsupport::GameWindow> game_;
};

TEST_F(RecordedSession, ReplaysHeadlessToTheWindowsLastStateAndSave) {
  playUntilQuestion1();
  playOn();
  game_->xdotool("windowclose %W");
  ASSERT_EQ(game_->game().waitForExit(30s), 0);

  const std::vector<std::string> recorded = lines(testsupport::readWhole(recording()));
  ASSERT_GE(recorded.size(), 3u);
  EXPECT_NE(recorded[0].find("--controls-card"), std::string::npos)
      << "a first launch showed the card: " << recorded[0];
  std::string windowState;
  for (const std::string& line : recorded)
    if (line.rfind(kStatePrefix, 0) == 0) windowState = line.substr(std::string(kStatePrefix).size());
  ASSERT_FALSE(windowState.empty()) << "the exit writes the window's last state";
  EXPECT_EQ(recorded[recorded.size() - 2], "dump");
  EXPECT_EQ(recorded.back(), "exit");
  for (const char* input : {"key Escape", "key S", "move ", "down ", "up "}) {
    bool found = false;
    for (const std::string& line : recorded) found = found || line.rfind(input, 0) == 0;
    EXPECT_TRUE(found) << "the session's '" << input << "' is in the recording";
  }

  // The walk went where it was meant to (a busy machine that lost a click makes a shorter session, which the
  // replay must still match below).
  const auto state = nlohmann::json::parse(windowState);
  EXPECT_EQ(state["scene"], "Question3");
  EXPECT_EQ(state["lives"], 9) << "the touch on Question 1 before its shake missed";

  const Replay r = replay(recording(), folder_ / "replayed");
  for (const std::string& line : r.out)
    EXPECT_EQ(line.rfind("{\"scene\"", 0), 0u) << "the replay reads every line: " << line;
  EXPECT_EQ(r.lastDump, windowState) << "the replay's dump is the window's state at its exit";
  const std::string windowSave = testsupport::readWhole(folder_ / "docs" / "savefile2.mdk");
  EXPECT_FALSE(windowSave.empty());
  EXPECT_EQ(testsupport::readWhole(folder_ / "replayed" / "savefile2.mdk"), windowSave)
      << "the same save, byte for byte";
}

// A returning player's session starts from the save of the one before: the recording keeps a copy of the
// documents folder as it was at launch, and a replay from a copy of that copy ends where the window did.
TEST_F(RecordedSession, AReturningPlayersSessionReplaysFromTheDocumentsItStartedFrom) {
  playUntilQuestion1();
  game_->xdotool("windowclose %W");
  ASSERT_EQ(game_->game().waitForExit(30s), 0);
  ASSERT_GE(lines(testsupport::readWhole(recording())).size(), 2u);
  EXPECT_EQ(lines(testsupport::readWhole(recording()))[1],
            "# the documents folder held nothing at launch: replay with an empty one");

  const fs::path again = folder_ / "again.txt";
  game_ = std::make_unique<testsupport::GameWindow>(folder_.path(), ZORBIC_BINARY,
                                                    std::vector<std::string>{"--record", again.string()});
  ASSERT_TRUE(game_->waitForWindow(30s)) << "the game's window never came back";
  using G = testsupport::GameWindow;
  play({{[](G& g) { g.click(240, 160); }, 1500},  // the sound prompt again; the controls card was seen
        {[](G& g) { g.click(340, 160); }, 1500},
        {[](G& g) { g.click(75, 185); }, 1500},
        {[](G& g) { g.click(300, 250); }, 500}});
  game_->xdotool("windowclose %W");
  ASSERT_EQ(game_->game().waitForExit(30s), 0);

  const std::vector<std::string> recorded = lines(testsupport::readWhole(again));
  ASSERT_GE(recorded.size(), 2u);
  EXPECT_EQ(recorded[1], "# the documents folder at launch is copied in " + again.string() +
                             ".documents: replay with a copy of it as --documents");
  std::string windowState;
  for (const std::string& line : recorded)
    if (line.rfind(kStatePrefix, 0) == 0) windowState = line.substr(std::string(kStatePrefix).size());
  fs::copy(again.string() + ".documents", folder_ / "replayed");
  const Replay r = replay(again, folder_ / "replayed");
  ASSERT_EQ(r.out.size(), 1u) << testing::PrintToString(r.out);
  EXPECT_EQ(r.lastDump, windowState);
  EXPECT_EQ(testsupport::readWhole(folder_ / "replayed" / "savefile2.mdk"),
            testsupport::readWhole(folder_ / "docs" / "savefile2.mdk"));
  EXPECT_NE(windowState.find("\"AppLaunchCount\": 2"), std::string::npos) << "the second launch: " << windowState;
}

TEST_F(RecordedSession, KilledPartWayReplaysToWhereItStopped) {
  playUntilQuestion1();
  // Taken off the screen, the game is suspended and writes its save; then it is killed, as a crash ends it.
  game_->xdotool("windowunmap %W");
  ASSERT_TRUE(testsupport::waitUntil(
      [&] {
        const std::vector<std::string> now = lines(testsupport::readWhole(recording()));
        return !now.empty() && now.back() == "blur";
      },
      10s))
      << "the game is suspended";
  std::this_thread::sleep_for(1s);  // its save written by the documents' writer
  game_->game().kill();
  const fs::path save = folder_ / "docs" / "savefile2.mdk";

  const std::vector<std::string> recorded = lines(testsupport::readWhole(recording()));
  ASSERT_GE(recorded.size(), 2u);
  EXPECT_EQ(recorded.back(), "blur") << "the recording ends where the game was killed, suspended";

  // Asked for its state where the recording stops, the replay is where the window was: its save written at the
  // same suspension, byte for byte.
  std::ofstream(recording(), std::ios::app) << "dump\n";
  const Replay r = replay(recording(), folder_ / "replayed");
  ASSERT_EQ(r.out.size(), 1u) << "the replay reads every line and prints the one dump: "
                              << testing::PrintToString(r.out);
  EXPECT_EQ(testsupport::readWhole(folder_ / "replayed" / "savefile2.mdk"), testsupport::readWhole(save));
  const auto state = nlohmann::json::parse(r.lastDump);
  EXPECT_EQ(state["scene"], "Question1");
  EXPECT_EQ(state["lives"], 9) << "the touch on Question 1 before its shake missed";
}

}  // namespace
