// Progress survives the game being killed at any moment: a child process opens the save as a start does and then
// writes ever newer progress in a loop until it is killed with SIGKILL at a random moment (while it starts, while
// the store opens and refreshes the backup, or in the middle of a write). The next start must find the last
// progress written or the one being written: never a first launch, and not even the backup's older copy, since a
// write replaces the file whole or not at all (a write made in place loses progress to about half the kills).
// ZORBIC_KILL_TRIALS sets the number of kills (a few dozen by default).

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "core/settings.h"
#include "eng.h"
#include "platform/platform_internal.h"
#include "support/tempfolder.h"

namespace {

constexpr const char* kProgress = "PlayerCurrency";

// What a child tells its parent: the progress its start found, then each progress once it is on disk.
struct Message {
  enum Kind : int { Started, Written } kind;
  long long progress;
};

void tell(int fd, Message m) {
  if (::write(fd, &m, sizeof m) != static_cast<ssize_t>(sizeof m)) _exit(3);
}

// The child: the save store opened as a start opens it, then progress written again and again. The save's size changes
// with every write, so a write torn in the middle could not pass for a whole one.
[[noreturn]] void startAndWriteForever(const std::string& documents, int toParent) {
  // Only the documents folder is set up: SDL has no part in the save, and a start without it is quick enough
  // for the kills to fall mostly while files are written.
  eng::platform::impl::state().options.documentsDir = documents;
  settings::open();
  const bool firstLaunch = !settings::loadVar(kProgress).has_value();
  long long progress = settings::loadNumber(kProgress).value_or(0);
  tell(toParent, {Message::Started, firstLaunch ? -1 : progress});
  for (;;) {
    ++progress;
    settings::saveVar(kProgress, progress);
    settings::saveVar("Padding", std::string(static_cast<size_t>(progress % 700), 'x'));
    settings::forceSave();
    tell(toParent, {Message::Written, progress});
  }
}

int trialsWanted() {
  const char* env = std::getenv("ZORBIC_KILL_TRIALS");
  const int n = env ? std::atoi(env) : 0;
  return n > 0 ? n : 40;
}

TEST(SaveUnderKill, EveryStartAfterAKillFindsTheProgressLastWritten) {
  testsupport::TempFolder documents{"zorbic-kill"};
  // A player with some progress: 1, in both files.
  {
    eng::platform::Options o;
    o.setHeadless();
    o.documentsDir = documents.string();
    eng::platform::startHeadless(o, [] {});
    settings::resetForTests();
    settings::open();
    settings::saveVar(kProgress, 1LL);
    settings::forceSave();
    settings::resetForTests();
    settings::open();  // a healthy start: the backup takes it too
    settings::resetForTests();
    eng::platform::shutdown();
  }

  const int trials = trialsWanted();
  std::mt19937 rng(20261224);
  long long last = 1;           // the newest progress known to be on disk
  long long previousStart = 1;  // what the previous start found: the backup holds it
  double startMs = 0;           // how long a start takes, as measured by the first trial
  int foundLast = 0, foundInFlight = 0, killedBeforeStart = 0;
  long long writes = 0;

  for (int trial = 0; trial < trials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const auto forked = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      startAndWriteForever(documents.string(), fds[1]);
    }
    ::close(fds[1]);

    // Every other kill falls at a random moment of the start (from the fork to twice the time a start takes, so
    // also while the store opens and refreshes the backup); the others at a random moment of the first 30 ms of
    // writing, counted from the start. The first trial measures the start.
    const bool duringStart = trial % 2 == 1;
    std::uniform_real_distribution<double> moment(0, duringStart ? 2 * startMs : 30);
    const auto delay = std::chrono::microseconds(static_cast<long long>(moment(rng) * 1000));
    auto killAt = duringStart ? forked + delay : forked + std::chrono::seconds(30);  // until the start is seen
    bool started = false;
    long long found = 0, lastWritten = 0;
    auto readMessages = [&](int timeoutMs) {
      pollfd p{fds[0], POLLIN, 0};
      if (::poll(&p, 1, timeoutMs) <= 0) return false;
      Message m{};
      const ssize_t n = ::read(fds[0], &m, sizeof m);
      if (n != static_cast<ssize_t>(sizeof m)) return false;
      if (m.kind == Message::Started) {
        started = true;
        found = m.progress;
        const auto now = std::chrono::steady_clock::now();
        if (trial == 0) startMs = std::chrono::duration<double, std::milli>(now - forked).count();
        if (!duringStart) killAt = now + delay;
      } else {
        lastWritten = m.progress;
        ++writes;
      }
      return true;
    };
    for (auto now = std::chrono::steady_clock::now(); now < killAt; now = std::chrono::steady_clock::now()) {
      readMessages(static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(killAt - now).count()));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    while (readMessages(0)) {
    }
    ::close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended on its own: " << status;

    if (!started) {
      ++killedBeforeStart;
      continue;  // it wrote nothing the next start could miss; the next start checks against the same state
    }
    // This start followed the previous kill.
    ASSERT_NE(found, -1) << "a start after a kill began as a first launch";
    if (found == last) {
      ++foundLast;
    } else if (found == last + 1) {
      ++foundInFlight;  // the write under way when the process died had reached the disk whole
    } else {
      FAIL() << "the start found progress " << found << ", but the last written was " << last
             << (found == previousStart ? ": the save was lost and rebuilt from the backup" : "");
    }
    previousStart = found;
    last = std::max(found, lastWritten);
  }

  std::printf(
      "%d kills (a start takes %.0f ms): %d before the start was told, %d starts found the last progress "
      "written, %d the one being written; %lld writes in all\n",
      trials, startMs, killedBeforeStart, foundLast, foundInFlight, writes);
  RecordProperty("kills", trials);
  RecordProperty("writes", static_cast<int>(writes));
  EXPECT_GT(writes, 0) << "no trial lived long enough to write";
}

}  // namespace
