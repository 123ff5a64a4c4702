// The game clock over a display's frames: 60 steps a second at any refresh rate, one step in every frame of a
// 60 Hz display even when its frames wobble, and a stall caught up only a little.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "platform/frame_clock.h"

using eng::platform::FrameClock;

namespace {

struct Display {
  const char* name;
  double hz;
  double wobbleMs;             // frames come up to this much early or late
  int fewestSteps, mostSteps;  // in any one frame
};

const Display kDisplays[] = {
    {"60 Hz", 60, 0, 1, 1},
    {"60 Hz with frames 1.5 ms early or late", 60, 1.5, 1, 1},
    {"59.94 Hz: now and then a second step to keep up", 59.94, 0, 1, 2},
    {"120 Hz", 120, 0, 0, 1},
    {"144 Hz with wobble", 144, 0.5, 0, 1},
    {"50 Hz", 50, 0, 1, 2},
    {"30 Hz", 30, 1, 2, 2},
};

TEST(FrameClock, SixtyStepsASecondAtAnyRefreshRate) {
  for (const Display& d : kDisplays) {
    SCOPED_TRACE(d.name);
    FrameClock clock;
    uint32_t wobble = 12345;  // a small fixed sequence, so the run is the same every time
    const int frames = static_cast<int>(d.hz * 20);
    double shownAt = 0, lastShown = 0;
    int steps = 0, fewest = 100, most = 0;
    for (int i = 1; i <= frames; ++i) {
      wobble = wobble * 1103515245u + 12345u;
      const double offset = d.wobbleMs * ((wobble >> 16) % 2001 / 1000.0 - 1);
      shownAt = i * 1000.0 / d.hz + offset;
      const int n = clock.stepsFor(shownAt - lastShown);
      lastShown = shownAt;
      steps += n;
      fewest = std::min(fewest, n);
      most = std::max(most, n);
    }
    EXPECT_NEAR(steps, 60 * 20, 1) << "20 seconds of frames";
    EXPECT_EQ(fewest, d.fewestSteps);
    EXPECT_EQ(most, d.mostSteps);
  }
}

TEST(FrameClock, AStallCatchesUpAFewStepsAndLetsTheRestGo) {
  FrameClock clock;
  EXPECT_EQ(clock.stepsFor(1000.0 / 60), 1);
  EXPECT_EQ(clock.stepsFor(2000), FrameClock::kMaxCatchUp);
  EXPECT_EQ(clock.stepsFor(1000.0 / 60), 1) << "the next frame plays on at the normal pace";
}

TEST(FrameClock, AResetForgetsTheTimeWaiting) {
  FrameClock clock;
  EXPECT_EQ(clock.stepsFor(10), 0);
  clock.reset();
  EXPECT_EQ(clock.stepsFor(10), 0) << "10 ms before the reset and 10 after are not a step";
  EXPECT_EQ(clock.stepsFor(10), 1);
}

}  // namespace
