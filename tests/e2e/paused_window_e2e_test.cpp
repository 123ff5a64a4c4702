// A real window (an X server of its own, driven with xdotool) that loses its focus: clicks on its "Paused" veil,
// and the click that gives it its focus back, cost no life on Question 1; a click once it is back costs one. The
// lives are read from the state the game's recording (--record) writes at its exit. Skipped where Xvfb or
// xdotool is not installed.

#include <gtest/gtest.h>

#include <chrono>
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

TEST(PausedWindow, ClicksOnTheVeilAndTheClickThatGivesTheFocusBackCostNoLife) {
  if (!testsupport::GameWindow::available()) GTEST_SKIP() << "needs Xvfb and xdotool";
  testsupport::TempFolder folder{"zorbic-paused"};
  const fs::path recording = folder / "session.txt";
  testsupport::GameWindow game(folder.path(), ZORBIC_BINARY, {"--record", recording.string()});
  ASSERT_TRUE(game.waitForWindow(30s)) << "the game's window never came";
  auto recorded = [&] { return lines(testsupport::readWhole(recording)); };

  // "Yes" on the sound prompt, the controls card closed, "Play!", "Normal": Question 1 with 10 lives.
  game.click(240, 160);
  std::this_thread::sleep_for(1500ms);
  game.key("Escape");
  std::this_thread::sleep_for(500ms);
  game.click(340, 160);
  std::this_thread::sleep_for(1500ms);
  game.click(75, 185);
  std::this_thread::sleep_for(1500ms);

  // The focus goes to the root window (there is no window manager): the game pauses under its veil.
  game.xdotool("windowfocus --sync %W");
  std::this_thread::sleep_for(500ms);
  const std::string root = game.xdotool("search --maxdepth 0 ''");
  ASSERT_FALSE(root.empty());
  game.xdotool("windowfocus " + root.substr(0, root.find('\n')));
  ASSERT_TRUE(testsupport::waitUntil(
      [&] {
        const auto now = recorded();
        return !now.empty() && now.back() == "blur";
      },
      10s))
      << "the window lost its focus";

  // Two clicks on the veil where Question 1 has only its miss catcher; then the focus back, and its click.
  for (int i = 0; i < 2; ++i) {
    game.click(20, 300);
    std::this_thread::sleep_for(300ms);
  }
  // Well apart from the focus coming back: a press just before it would be taken for the click that brought it,
  // and on a busy machine 300 ms can shrink below that margin.
  std::this_thread::sleep_for(1200ms);
  game.xdotool("windowfocus %W");
  game.click(20, 300);
  std::this_thread::sleep_for(1500ms);
  // The player's own click, once the game is back, is a touch.
  game.click(20, 300);
  std::this_thread::sleep_for(700ms);

  game.xdotool("windowclose %W");
  ASSERT_EQ(game.game().waitForExit(30s), 0);
  constexpr const char* kState = "# the game's state at the exit: ";
  std::string state;
  for (const std::string& line : recorded())
    if (line.rfind(kState, 0) == 0) state = line.substr(std::string(kState).size());
  ASSERT_FALSE(state.empty()) << "the exit writes the game's last state";
  const auto d = nlohmann::json::parse(state);
  EXPECT_EQ(d["scene"], "Question1");
  EXPECT_EQ(d["lives"], 9) << "only the click after the focus came back cost a life";
}

}  // namespace
