// The fixed game clock over a display's frames (see frame_clock.h).

#include "platform/frame_clock.h"

#include "time/time.h"

namespace eng::platform {

int FrameClock::stepsFor(double elapsedMs) {
  pendingMs_ += elapsedMs;
  int steps = 0;
  while (pendingMs_ >= kStepMs - kEarlyMs && steps < kMaxCatchUp) {
    pendingMs_ -= kStepMs;
    ++steps;
  }
  if (pendingMs_ >= kStepMs) pendingMs_ = 0;
  return steps;
}

}  // namespace eng::platform
