// The game in a real window on an X server of its own, with no window manager, driven from outside with xdotool:
// the window destroyed from outside ends the game as a close does (save written, status 0), F11 twice gives back
// the window as it was, a second copy on the same documents folder says so in a message box and does not start,
// and without SDL2_mixer the game plays on silent and says so. Skipped where Xvfb or xdotool is not installed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include "core/settings.h"
#include "eng.h"
#include "support/tempfolder.h"
#include "support/xserver.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::Geometry;
using testsupport::waitUntil;

class GameOnItsOwnXServer : public testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::GameWindow::available()) GTEST_SKIP() << "needs Xvfb and xdotool";
    game_ = std::make_unique<testsupport::GameWindow>(folder_.path(), ZORBIC_BINARY, std::vector<std::string>{},
                                                      gameEnvironment_);
    ASSERT_TRUE(game_->waitForWindow(30s)) << "the game's window never came";
  }

  testsupport::TempFolder folder_{"zorbic-xserver"};
  std::map<std::string, std::string> gameEnvironment_;  // more of the game's environment, set before SetUp
  std::unique_ptr<testsupport::GameWindow> game_;
};

TEST_F(GameOnItsOwnXServer, AWindowDestroyedFromOutsideEndsTheGameAsACloseDoesWithTheSaveWritten) {
  game_->xdotool("windowclose %W");
  EXPECT_EQ(game_->game().waitForExit(20s), 0);
  std::ifstream in(folder_ / "docs" / settings::kSaveFile);
  std::stringstream text;
  text << in.rdbuf();
  const auto save = settings::decode(text.str());
  ASSERT_TRUE(save.has_value());
  EXPECT_EQ(save->count("AppLaunchCount"), 1u) << "the launch reaches the file only when the game ends as a close";
}

TEST_F(GameOnItsOwnXServer, F11TwiceWithoutAWindowManagerGivesBackTheWindowAsItWas) {
  const Geometry before = game_->geometry();
  ASSERT_GT(before.w, 0);
  ASSERT_NE(before, (Geometry{0, 0, 1280, 800}));
  game_->key("F11");
  EXPECT_TRUE(waitUntil(
      [&] {
        return game_->geometry() == Geometry{0, 0, 1280, 800};
      },
      5s))
      << "full screen covers the display; the window is " << game_->geometry();
  game_->key("F11");
  EXPECT_TRUE(waitUntil([&] { return game_->geometry() == before; }, 5s))
      << "back as it was, " << before << "; the window is " << game_->geometry();
}

TEST_F(GameOnItsOwnXServer, ASecondCopyOnTheSameFolderShowsThatTheGameIsOpenAndEndsWithoutStarting) {
  const std::string first = game_->window();
  testsupport::Child second(
      {ZORBIC_BINARY, "--documents", (folder_ / "docs").string()},
      {{"DISPLAY", game_->display()}, {"SDL_AUDIODRIVER", "dummy"}, {"ASAN_OPTIONS", "detect_leaks=0"}},
      folder_ / "second.log");
  std::string box;
  ASSERT_TRUE(waitUntil(
      [&] {
        for (const std::string& id : game_->windows())
          if (id != first) box = id;
        return !box.empty();
      },
      30s))
      << "no message box came";
  game_->xdotool("key --window " + box + " Return");
  EXPECT_EQ(second.waitForExit(20s), eng::platform::kAlreadyOpenStatus);
  std::ifstream log(folder_ / "second.log");
  std::stringstream said;
  said << log.rdbuf();
  EXPECT_NE(said.str().find("the game is already open on the documents folder " + (folder_ / "docs").string()),
            std::string::npos)
      << said.str();
  // The first copy plays on, its window still there.
  EXPECT_EQ(game_->game().waitForExit(300ms), -1);
  EXPECT_EQ(game_->windows(), std::vector<std::string>{first});
}

// Without SDL2_mixer (a stand-in of its name, with none of its functions, first on the library path), a window
// plays on silent and says so once on standard error, when the sound device would have opened.
class GameWithoutTheMixerOnItsOwnXServer : public GameOnItsOwnXServer {
 protected:
  GameWithoutTheMixerOnItsOwnXServer() {
    fs::create_directories(folder_ / "libs");
    fs::create_symlink(ZORBIC_STAND_IN_LIBRARY, folder_ / "libs" / "libSDL2_mixer-2.0.so.0");
    const char* path = std::getenv("LD_LIBRARY_PATH");
    gameEnvironment_["LD_LIBRARY_PATH"] = (folder_ / "libs").string() + (path && *path ? std::string(":") + path : "");
  }
};

TEST_F(GameWithoutTheMixerOnItsOwnXServer, PlaysOnSilentAndSaysSoOnce) {
  const auto log = [&] {
    std::ifstream in(folder_ / "game.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  const std::string told = "zorbic: SDL2_mixer ";
  EXPECT_TRUE(waitUntil([&] { return log().find(told) != std::string::npos; }, 10s)) << log();
  game_->key("F1");  // the game goes on taking keys
  std::this_thread::sleep_for(500ms);
  game_->xdotool("windowclose %W");
  EXPECT_EQ(game_->game().waitForExit(20s), 0);
  const std::string text = log();
  const size_t first = text.find(told);
  ASSERT_NE(first, std::string::npos) << text;
  EXPECT_EQ(text.find(told, first + 1), std::string::npos) << "told once: " << text;
  EXPECT_NE(text.find("silent", first), std::string::npos) << "what goes without it: " << text;
}

}  // namespace
