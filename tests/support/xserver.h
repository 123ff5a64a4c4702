#pragma once
// The game in a real window on an X server of its own (Xvfb, no window manager), driven from outside with
// xdotool as a player's mouse and keys drive it. Each server picks a free display itself, so tests side by side
// never share one; the game and the server are ended by their ids when the object goes.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

// Whether a program of that name is on the PATH.
bool onPath(const std::string& program);

// A program we start, its standard output and error going to `log`, ended by its id when the object goes.
class Child {
 public:
  Child(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
        const std::filesystem::path& log);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // The exit status once it has ended by itself within the time, else -1.
  int waitForExit(std::chrono::milliseconds limit);
  // Ends it at once (SIGKILL), as a crash would, and waits for it.
  void kill();

 private:
  pid_t pid_ = -1;
  bool exited_ = false;
};

struct Geometry {
  int x = -1, y = -1, w = -1, h = -1;
  bool operator==(const Geometry&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Geometry& g);

// Polls `ready` every 50 ms until it holds or the time is up.
template <class F>
bool waitUntil(F ready, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// The game (`program`) started in a window on an X server of its own, its documents in `folder`/docs, with `args`
// after them and `environment` added to its own; the server's and the game's output go to xvfb.log and game.log
// in `folder`.
class GameWindow {
 public:
  // Whether Xvfb and xdotool are installed (the caller skips where they are not).
  static bool available();
  GameWindow(const std::filesystem::path& folder, const std::string& program, const std::vector<std::string>& args,
             const std::map<std::string, std::string>& environment = {});
  // Whether the game's window came within the time (and then a second for its first scene).
  bool waitForWindow(std::chrono::milliseconds limit);

  const std::string& display() const { return display_; }
  std::string window();
  // Every window named as the game is: its own, and a message box of a second copy. Looked up by class and then
  // by name, as xdotool's search by name misses the box's name (given as UTF-8).
  std::vector<std::string> windows();
  Geometry geometry();
  // What an xdotool command prints (`xdotool ARGS`), the game's window named by %W in ARGS.
  std::string xdotool(const std::string& args);
  // A click of the left button at a point of the game's 480 x 320 picture, as the window shows it.
  void click(float x, float y);
  // A press of the left button at the first point, the mouse moved to the second in `moves` steps, released.
  void drag(float x1, float y1, float x2, float y2, int moves = 10);
  void key(const std::string& name);
  Child& game() { return *game_; }

 private:
  // Where a point of the picture lies in the window, in its pixels (the picture letterboxed in the window).
  std::pair<int, int> windowPoint(float x, float y);

  std::filesystem::path folder_;
  std::string display_;
  // The game is declared after the server, so it ends first.
  std::unique_ptr<Child> server_, game_;
};

}  // namespace testsupport
