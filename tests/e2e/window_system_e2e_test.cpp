// The game in a real window on an X server of its own, with no window manager, driven from outside with xdotool:
// the window destroyed from outside ends the game as a close does (save written, status 0), F11 twice gives back
// the window as it was, a second copy on the same documents folder says so in a message box and does not start,
// and without SDL2_mixer the game plays on silent and says so. Skipped where Xvfb or xdotool is not installed.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/settings.h"
#include "eng.h"
#include "support/tempfolder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool onPath(const std::string& program) {
  std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
  for (std::string dir; std::getline(path, dir, ':');)
    if (::access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
  return false;
}

// A program we start, ended by its id when the test is done with it.
class Child {
 public:
  Child(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env, const fs::path& log) {
    pid_ = ::fork();
    if (pid_ == 0) {
      const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
      if (out >= 0) {
        ::dup2(out, 1);
        ::dup2(out, 2);
      }
      for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      ::execvp(args[0], args.data());
      _exit(127);
    }
  }
  ~Child() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // The exit status once it has ended by itself within the time, else -1.
  int waitForExit(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(20ms);
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
  bool exited_ = false;
};

// What a command prints, run with the display set.
std::string output(const std::string& display, const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(("DISPLAY=" + display + " " + command + " 2>/dev/null").c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    ::pclose(p);
  }
  return out;
}

struct Geometry {
  int x = -1, y = -1, w = -1, h = -1;
  bool operator==(const Geometry&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Geometry& g) {
  return o << g.w << "x" << g.h << " at " << g.x << "," << g.y;
}

class GameOnItsOwnXServer : public testing::Test {
 protected:
  void SetUp() override {
    if (!onPath("Xvfb") || !onPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
    // Xvfb picks a free display itself and tells its number through a pipe, so runs side by side never share one.
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    server_ = std::make_unique<Child>(std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(pipeFds[1]),
                                                               "-screen", "0", "1280x800x24", "-nolisten", "tcp"},
                                      std::map<std::string, std::string>{}, folder_ / "xvfb.log");
    ::close(pipeFds[1]);
    std::string number;
    char c = 0;
    while (::read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(pipeFds[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    display_ = ":" + number;
    std::map<std::string, std::string> env = gameEnvironment_;
    env.insert({{"DISPLAY", display_}, {"SDL_AUDIODRIVER", "dummy"}, {"ASAN_OPTIONS", "detect_leaks=0"}});
    game_ = std::make_unique<Child>(std::vector<std::string>{ZORBIC_BINARY, "--documents", (folder_ / "docs").string()},
                                    env, folder_ / "game.log");
    ASSERT_TRUE(waitUntil([&] { return !window().empty(); }, 30s)) << "the game's window never came";
    std::this_thread::sleep_for(1s);  // the first scene on screen
  }

  template <class F>
  static bool waitUntil(F ready, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      if (ready()) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }

  std::string window() {
    std::string id = output(display_, "xdotool search --name 'Zorbic'");
    return id.substr(0, id.find('\n'));
  }
  // Every window named as the game is: its own, and a message box of a second copy. Looked up by class and then
  // by name, as xdotool's search by name misses the box's name (given as UTF-8).
  std::vector<std::string> windows() {
    std::istringstream ids(output(display_, "xdotool search --class '.*'"));
    std::vector<std::string> named;
    for (std::string id; std::getline(ids, id);)
      if (output(display_, "xdotool getwindowname " + id) == "The Zorbic Test: Christmas!\n") named.push_back(id);
    return named;
  }
  Geometry geometry() {
    std::istringstream lines(output(display_, "xdotool getwindowgeometry --shell " + window()));
    Geometry g;
    for (std::string line; std::getline(lines, line);) {
      const auto eq = line.find('=');
      if (eq == std::string::npos) continue;
      const std::string key = line.substr(0, eq);
      const int v = std::atoi(line.c_str() + eq + 1);
      if (key == "X") g.x = v;
      if (key == "Y") g.y = v;
      if (key == "WIDTH") g.w = v;
      if (key == "HEIGHT") g.h = v;
    }
    return g;
  }

  testsupport::TempFolder folder_{"zorbic-xserver"};
  std::map<std::string, std::string> gameEnvironment_;  // more of the game's environment, set before SetUp
  std::string display_;
  // The game is declared after the server, so it ends first.
  std::unique_ptr<Child> server_, game_;
};

TEST_F(GameOnItsOwnXServer, AWindowDestroyedFromOutsideEndsTheGameAsACloseDoesWithTheSaveWritten) {
  output(display_, "xdotool windowclose " + window());
  EXPECT_EQ(game_->waitForExit(20s), 0);
  std::ifstream in(folder_ / "docs" / settings::kSaveFile);
  std::stringstream text;
  text << in.rdbuf();
  const auto save = settings::decode(text.str());
  ASSERT_TRUE(save.has_value());
  EXPECT_EQ(save->count("AppLaunchCount"), 1u) << "the launch reaches the file only when the game ends as a close";
}

TEST_F(GameOnItsOwnXServer, F11TwiceWithoutAWindowManagerGivesBackTheWindowAsItWas) {
  const Geometry before = geometry();
  ASSERT_GT(before.w, 0);
  ASSERT_NE(before, (Geometry{0, 0, 1280, 800}));
  output(display_, "xdotool key --window " + window() + " F11");
  EXPECT_TRUE(waitUntil([&] { return geometry() == Geometry{0, 0, 1280, 800}; }, 5s))
      << "full screen covers the display; the window is " << geometry();
  output(display_, "xdotool key --window " + window() + " F11");
  EXPECT_TRUE(waitUntil([&] { return geometry() == before; }, 5s))
      << "back as it was, " << before << "; the window is " << geometry();
}

TEST_F(GameOnItsOwnXServer, ASecondCopyOnTheSameFolderShowsThatTheGameIsOpenAndEndsWithoutStarting) {
  const std::string first = window();
  Child second({ZORBIC_BINARY, "--documents", (folder_ / "docs").string()},
               {{"DISPLAY", display_}, {"SDL_AUDIODRIVER", "dummy"}, {"ASAN_OPTIONS", "detect_leaks=0"}},
               folder_ / "second.log");
  std::string box;
  ASSERT_TRUE(waitUntil(
      [&] {
        for (const std::string& id : windows())
          if (id != first) box = id;
        return !box.empty();
      },
      30s))
      << "no message box came";
  output(display_, "xdotool key --window " + box + " Return");
  EXPECT_EQ(second.waitForExit(20s), eng::platform::kAlreadyOpenStatus);
  std::ifstream log(folder_ / "second.log");
  std::stringstream said;
  said << log.rdbuf();
  EXPECT_NE(said.str().find("the game is already open on the documents folder " + (folder_ / "docs").string()),
            std::string::npos)
      << said.str();
  // The first copy plays on, its window still there.
  EXPECT_EQ(game_->waitForExit(300ms), -1);
  EXPECT_EQ(windows(), std::vector<std::string>{first});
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
  output(display_, "xdotool key --window " + window() + " F1");  // the game goes on taking keys
  std::this_thread::sleep_for(500ms);
  output(display_, "xdotool windowclose " + window());
  EXPECT_EQ(game_->waitForExit(20s), 0);
  const std::string text = log();
  const size_t first = text.find(told);
  ASSERT_NE(first, std::string::npos) << text;
  EXPECT_EQ(text.find(told, first + 1), std::string::npos) << "told once: " << text;
  EXPECT_NE(text.find("silent", first), std::string::npos) << "what goes without it: " << text;
}

}  // namespace
