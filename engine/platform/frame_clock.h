#pragma once
// The fixed 60 Hz game clock driven by a display's frames, whatever the display's rate: the real time between
// frames is paid out in whole 1/60 s steps, never a scaled one, so a 120 Hz or a 50 Hz display plays the game at
// the same speed as a 60 Hz one.

namespace eng::platform {

class FrameClock {
 public:
  // After a stall (a slow frame, a busy machine) at most this many steps catch up, and the rest of the lost time
  // is let go rather than hurried through.
  static constexpr int kMaxCatchUp = 5;
  // A frame this little early still runs its step: frames never come exactly 1000/60 ms apart, and a 60 Hz
  // display would otherwise run none in one frame and two in the next. What is lent is paid back from the next.
  static constexpr double kEarlyMs = 2;

  // The steps to run for a frame that came `elapsedMs` after the one before.
  int stepsFor(double elapsedMs);
  // Forgets the time waiting to be played (the app was suspended: that time is not played).
  void reset() { pendingMs_ = 0; }
  // The time already waiting for the next step (below zero when that step was run a little early).
  double pendingMs() const { return pendingMs_; }

 private:
  double pendingMs_ = 0;
};

}  // namespace eng::platform
