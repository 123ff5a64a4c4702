#pragma once
// A recorded script replayed in process, step by step, so that each 60 Hz step can be timed and watched on its
// own: `wait` and `frames` become the steps they stand for, `tap` and `drag` their touches with the steps between.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// One thing the replay does: some steps, a touch, or any other protocol line.
struct Action {
  enum Kind { Steps, Touch, Line } kind = Line;
  long steps = 0;      // Steps
  int phase = 0;       // Touch: an eng::Phase
  float x = 0, y = 0;  // Touch
  std::string line;    // Line
};

struct Script {
  std::vector<Action> actions;
  uint32_t seed = 1;
  int width = 1440, height = 960;
  std::string platform = "Linux", platformVersion = "6.1.0";
  long totalSteps = 0;  // what the whole script runs: its length in game time is totalSteps / 60 s
};

// Reads a script as the headless runner would; the flags of its `# zorbic --headless ...` line, when it has one,
// say how the run it was recorded from was started. Dumps are left out unless keepDumps.
Script loadScript(const std::string& path, bool keepDumps = false);

// What the replay tells an observer.
struct ReplayObserver {
  // Before and after each step (not run while the game is suspended).
  std::function<void()> beforeStep, afterStep;
  // Around every other action (touches and lines).
  std::function<void()> beforeInput, afterInput;
};

// Starts the game headless in `documentsDir` (a first launch when it is empty) and replays the script; the game
// is left running for the caller to look at, then shut down with endRun().
void startRun(const Script& script, const std::string& documentsDir);
void replay(const Script& script, const ReplayObserver& observer);
void endRun();

// The last dump of a run, for checking that the replay still plays the game through (it ends on the menu with a
// best time kept): empty when it does, else what went wrong.
std::string checkRunFinished();

// A fresh folder under the temporary directory, removed by the destructor.
class TempDir {
 public:
  explicit TempDir(const std::string& prefix);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

double nowUs();     // the wall clock
double cpuUs();     // the CPU time of the calling thread
long residentKb();  // this process's resident memory now

}  // namespace bench
