// The game in a window on an X server of its own, driven with xdotool (see xserver.h).

#include "support/xserver.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace testsupport {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// An unset PATH counts as empty and finds nothing. An empty entry between two colons leaves the
// bare name, which is looked up in the current directory.
bool onPath(const std::string& program) {
  std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
  for (std::string dir; std::getline(path, dir, ':');)
    if (::access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
  return false;
}

Child::Child(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env, const fs::path& log) {
  pid_ = ::fork();
  if (pid_ == 0) {
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (out >= 0) {
      ::dup2(out, 1);
      ::dup2(out, 2);
    }
    // Runs in the child after the fork, so the test's own environment stays as it was; a name
    // already set is overwritten.
    for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
    // execvp wants a null-terminated array of pointers. They point into `argv`, which stays alive
    // until the new program replaces this process.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    // Reached only when execvp fails. _exit skips the exit handlers and the stdio buffers copied
    // from the test process, which exit would run and flush a second time.
    _exit(127);
  }
}

Child::~Child() { kill(); }

void Child::kill() {
  // After a failed fork pid_ is -1, and kill(-1) would signal every process the user may signal.
  // Once the child has been waited for, its id can belong to another process, so exited_ blocks a
  // second kill.
  if (pid_ > 0 && !exited_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    exited_ = true;
  }
}

int Child::waitForExit(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    // WNOHANG makes waitpid return 0 while the child runs, hence the polling. When the time runs
    // out the child is left running, and the destructor still ends it.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      exited_ = true;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(20ms);
  }
  return -1;
}

std::ostream& operator<<(std::ostream& o, const Geometry& g) {
  return o << g.w << "x" << g.h << " at " << g.x << "," << g.y;
}

namespace {

// What a command prints, run with the display set.
std::string output(const std::string& display, const std::string& command) {
  std::string out;
  // Error output is dropped, so a command that fails without printing gives the same empty string
  // as a search with no match.
  if (FILE* p = ::popen(("DISPLAY=" + display + " " + command + " 2>/dev/null").c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    ::pclose(p);
  }
  return out;
}

}  // namespace

bool GameWindow::available() { return onPath("Xvfb") && onPath("xdotool"); }

GameWindow::GameWindow(const fs::path& folder, const std::string& program, const std::vector<std::string>& args,
                       const std::map<std::string, std::string>& environment)
    : folder_(folder) {
  // Xvfb picks a free display itself and tells its number through a pipe.
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return;
  // The server inherits the pipe's write end through fork and exec. Our own copy is closed right
  // after, or the read below would never see the end of the pipe if the server died without
  // writing.
  server_ = std::make_unique<Child>(std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(pipeFds[1]),
                                                             "-screen", "0", "1280x800x24", "-nolisten", "tcp"},
                                    std::map<std::string, std::string>{}, folder_ / "xvfb.log");
  ::close(pipeFds[1]);
  std::string number;
  char c = 0;
  while (::read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(pipeFds[0]);
  // No number means the server never came up: display_ and game_ stay empty, and waitForWindow
  // then returns false at once.
  if (number.empty()) return;
  display_ = ":" + number;
  std::vector<std::string> argv{program, "--documents", (folder_ / "docs").string()};
  argv.insert(argv.end(), args.begin(), args.end());
  std::map<std::string, std::string> env = environment;
  // insert keeps entries that are already there, so the caller's `environment` wins over these
  // defaults.
  env.insert({{"DISPLAY", display_}, {"SDL_AUDIODRIVER", "dummy"}, {"ASAN_OPTIONS", "detect_leaks=0"}});
  game_ = std::make_unique<Child>(argv, env, folder_ / "game.log");
}

bool GameWindow::waitForWindow(std::chrono::milliseconds limit) {
  if (display_.empty() || !game_) return false;
  if (!waitUntil([&] { return !window().empty(); }, limit)) return false;
  std::this_thread::sleep_for(1s);  // the first scene on screen
  return true;
}

std::string GameWindow::window() {
  // The search prints one id per line and the first is kept. With no match the result is empty,
  // which waitForWindow takes as "not yet".
  std::string id = output(display_, "xdotool search --name 'Zorbic'");
  return id.substr(0, id.find('\n'));
}

std::vector<std::string> GameWindow::windows() {
  std::istringstream ids(xdotool("search --class '.*'"));
  std::vector<std::string> named;
  // getwindowname ends its output with a newline, so the compared title has one too; the match is
  // exact.
  for (std::string id; std::getline(ids, id);)
    if (xdotool("getwindowname " + id) == "The Zorbic Test: Christmas!\n") named.push_back(id);
  return named;
}

Geometry GameWindow::geometry() {
  // With --shell the output is NAME=value lines. Names other than the four below are ignored, and
  // if the command prints nothing every field stays -1.
  std::istringstream lines(xdotool("getwindowgeometry --shell %W"));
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

std::string GameWindow::xdotool(const std::string& args) {
  std::string command = args;
  // Each %W is replaced by a fresh window lookup, so the id is never a stale one kept from an
  // earlier call.
  for (size_t at; (at = command.find("%W")) != std::string::npos;) command.replace(at, 2, window());
  return output(display_, "xdotool " + command);
}

std::pair<int, int> GameWindow::windowPoint(float x, float y) {
  const Geometry g = geometry();
  // The smaller ratio lets the whole picture fit, and the rest is split into two equal bars. A 960
  // x 800 window gives min(2, 2.5) = 2, so bars of (800 - 640) / 2 = 80 above and below, and the
  // point (240, 160) lands at (480, 400).
  const float scale = std::min(g.w / 480.f, g.h / 320.f);
  return {static_cast<int>((g.w - 480 * scale) / 2 + x * scale), static_cast<int>((g.h - 320 * scale) / 2 + y * scale)};
}

void GameWindow::click(float x, float y) {
  const auto [px, py] = windowPoint(x, y);
  // Move and click go in one xdotool command, in that order, so the pointer is in place before the
  // press.
  xdotool("mousemove --window %W " + std::to_string(px) + " " + std::to_string(py) + " click 1");
}

void GameWindow::drag(float x1, float y1, float x2, float y2, int moves) {
  const auto [px, py] = windowPoint(x1, y1);
  xdotool("mousemove --window %W " + std::to_string(px) + " " + std::to_string(py) + " mousedown 1");
  for (int i = 1; i <= moves; ++i) {
    // Runs from 1/moves to exactly 1, so the last move ends on the second point: from x 100 to 200
    // in 10 moves the stops are 110, 120, ... 200. With `moves` 0 the button is pressed and
    // released at the first point.
    const float f = static_cast<float>(i) / static_cast<float>(moves);
    const auto [mx, my] = windowPoint(x1 + (x2 - x1) * f, y1 + (y2 - y1) * f);
    xdotool("mousemove --window %W " + std::to_string(mx) + " " + std::to_string(my));
    // Spreads the moves over time; ten of them take at least 300 ms.
    std::this_thread::sleep_for(30ms);
  }
  xdotool("mouseup 1");
}

void GameWindow::key(const std::string& name) { xdotool("key --window %W " + name); }

}  // namespace testsupport
