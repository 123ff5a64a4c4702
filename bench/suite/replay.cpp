/*
 * Turns a text script into a flat list of actions and plays them against the engine inside this
 * process. Loading resolves waits, taps and drags into steps and touches up front, so playing is
 * one loop that calls the observer around each step or input. The engine's state is global, so
 * runs go one after another: start, replay, check the result while the game is still up, then end.
 */
#include "replay.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "core/startup.h"
#include "eng.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace bench {

namespace {

// Splits on any whitespace, so a blank line gives an empty list and no word is ever empty.
std::vector<std::string> wordsOf(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Numbers are read as the protocol reads them, so the replay touches exactly the same points.
float number(const std::string& s) { return static_cast<float>(std::strtod(s.c_str(), nullptr)); }

// Compares each word with the names and takes the following word as its value; a name that ends
// the line has no value and is ignored, as are unknown words.
void readFlags(const std::vector<std::string>& w, Script& s) {
  for (size_t i = 0; i + 1 < w.size(); ++i) {
    if (w[i] == "--seed") s.seed = static_cast<uint32_t>(std::stoul(w[i + 1]));
    if (w[i] == "--platform") s.platform = w[i + 1];
    if (w[i] == "--platform-version") s.platformVersion = w[i + 1];
    if (w[i] == "--size") std::sscanf(w[i + 1].c_str(), "%dx%d", &s.width, &s.height);
  }
}

}  // namespace

Script loadScript(const std::string& path, bool keepDumps) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read the script " + path);
  Script s;
  int64_t carry = 0;  // the protocol's clock carry, in 1/60 ms
  auto steps = [&](long n) {
    // A wait too short for a whole step adds no action and leaves its time in the carry.
    if (n <= 0) return;
    s.actions.push_back({.kind = Action::Steps, .steps = n});
    s.totalSteps += n;
  };
  auto touch = [&](eng::Phase p, float x, float y) {
    s.actions.push_back({.kind = Action::Touch, .phase = static_cast<int>(p), .x = x, .y = y});
  };
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> w = wordsOf(line);
    if (w.empty()) continue;
    if (w[0] == "#") {
      if (w.size() > 2 && w[1] == "zorbic") readFlags(w, s);
      continue;
    }
    if (w[0][0] == '#') continue;
    if (w[0] == "wait" && w.size() == 2) {
      // A step is 1000 units of 1/60 ms. Two lines of "wait 25" add 1500 each: the first gives 1
      // step and leaves 500, the second reaches 2000 and gives 2, so rounding never builds up over
      // a script.
      carry += std::llround(std::strtod(w[1].c_str(), nullptr) * 60);
      steps(static_cast<long>(carry / 1000));
      carry %= 1000;
    } else if (w[0] == "frames" && w.size() == 2) {
      steps(std::stol(w[1]));
    } else if (w[0] == "tap" && w.size() == 3) {
      touch(eng::Phase::Began, number(w[1]), number(w[2]));
      steps(1);
      touch(eng::Phase::Ended, number(w[1]), number(w[2]));
    } else if (w[0] == "drag" && (w.size() == 5 || w.size() == 6)) {
      const float x1 = number(w[1]), y1 = number(w[2]), x2 = number(w[3]), y2 = number(w[4]);
      const long n = w.size() == 6 ? std::stol(w[5]) : 10;
      touch(eng::Phase::Began, x1, y1);
      // Each move follows a step, and one more step precedes the release: "drag 0 0 100 0 4" moves
      // to x = 25, 50, 75 and 100 over 5 steps. With n at zero or below the loop is skipped, so
      // nothing divides by zero.
      for (long i = 1; i <= n; ++i) {
        steps(1);
        const float f = static_cast<float>(i) / static_cast<float>(n);
        touch(eng::Phase::Moved, x1 + (x2 - x1) * f, y1 + (y2 - y1) * f);
      }
      steps(1);
      touch(eng::Phase::Ended, x2, y2);
    } else if (w[0] == "dump" && !keepDumps) {
      continue;
    } else {
      // The raw line is kept, including a tap or drag with the wrong number of words, for the
      // protocol to interpret.
      s.actions.push_back({.kind = Action::Line, .line = line});
    }
  }
  return s;
}

void startRun(const Script& script, const std::string& documentsDir) {
  eng::platform::Options o;
  o.setHeadless();
  o.seed = script.seed;
  o.documentsDir = documentsDir;
  o.width = script.width;
  o.height = script.height;
  o.platformName = script.platform;
  o.platformVersion = script.platformVersion;
  // Both handlers are set before the start so that they also receive what startup writes; replies
  // are dropped.
  eng::platform::setProtocolOutput([](const std::string&) {});
  eng::platform::setProtocolErrorOutput(
      [](const std::string& line) { std::fprintf(stderr, "replay: %s\n", line.c_str()); });
  eng::platform::startHeadless(o, zorbicStartup);
}

void replay(const Script& script, const ReplayObserver& observer) {
  auto& app = eng::platform::impl::state();
  int lineNumber = 0;
  for (const Action& a : script.actions) {
    if (app.quitting) break;
    // Counts actions, not script lines: a tap advances it by three.
    ++lineNumber;
    if (a.kind == Action::Steps) {
      // Suspension drops the rest of this action's steps, but later actions still run.
      for (long i = 0; i < a.steps && !app.suspended; ++i) {
        if (observer.beforeStep) observer.beforeStep();
        eng::step();
        if (observer.afterStep) observer.afterStep();
      }
      continue;
    }
    if (observer.beforeInput) observer.beforeInput();
    if (a.kind == Action::Touch)
      eng::injectTouch(static_cast<eng::Phase>(a.phase), a.x, a.y);
    else
      eng::platform::runCommandLine(a.line, lineNumber);
    if (observer.afterInput) observer.afterInput();
  }
}

void endRun() {
  // Shutdown comes first, while the handlers are still in place for its output.
  eng::platform::shutdown();
  eng::platform::setProtocolOutput(nullptr);
  eng::platform::setProtocolErrorOutput(nullptr);
}

std::string checkRunFinished() {
  const nlohmann::json d = nlohmann::json::parse(eng::platform::dumpLine());
  if (d["scene"] != "menu") return "the run ended on " + d["scene"].dump() + ", not on the menu";
  const auto& best = d["save"]["BestTime40"];
  // The type test comes first because get would throw on a null.
  if (!best.is_number() || best.get<double>() <= 0) return "the run kept no best time";
  return "";
}

TempDir::TempDir(const std::string& prefix) {
  // mkdtemp overwrites the six X's in place, so the pattern must be a writable string.
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a folder under " + pattern);
  path_ = pattern;
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

double nowUs() {
  using namespace std::chrono;
  // The steady clock never goes backwards; only differences between two readings mean anything.
  return duration<double, std::micro>(steady_clock::now().time_since_epoch()).count();
}

double cpuUs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

long residentKb() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  // Reached when the status file can't be opened or has no such line.
  return -1;
}

}  // namespace bench
