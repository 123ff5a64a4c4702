#pragma once
// A browser's device-motion readings turned into the game's accelerometer: gravity per device axis in g, as on a
// phone held in landscape (see eng::AccelEvent), and a shake flag for a sudden jolt. Plain arithmetic, so the
// desktop's tests check it too.

#include "input/input.h"

namespace eng::platform::motion {

// One reading of `accelerationIncludingGravity` (m/s^2, the device's own axes: x to the right and y to the top of
// its natural orientation, z out of the screen; a phone lying face up reads z = +9.81) while the page is shown at
// `screenAngle` degrees (screen.orientation.angle). The gravity comes back in the axes of the picture on screen,
// as a phone held normally in landscape reports it: xGravity = -1 upright, +1 turned over, whichever way round the
// browser shows the page.
AccelEvent gravity(double ax, double ay, double az, double screenAngle);

// The page's angle that turns of the device are measured against. A browser turns the page with a phone turned
// over (between its two landscapes, often by way of portrait), so against the page's angle of the moment a phone
// turned over reads upright again as soon as the page has followed it. Against the angle the page was shown at
// when the scene on screen began, a turn reads as the device's own: turned over is turned over, whether or not the
// page turned too. Each scene begins with the page as the player holds it then; one that begins with the page
// upright (the "turn your phone" card up) takes the first sideways angle instead.
class TurnReference {
 public:
  // A scene begins: the page as it is shown now is what its turns are measured against.
  void sceneBegins(double pageAngle, bool pageSideways);
  // The angle to measure a reading against, given how the page is shown with it.
  double angleFor(double pageAngle, bool pageSideways);
  double angle() const { return angle_; }

 private:
  bool taken_ = false;
  double angle_ = 0;
  bool sideways_ = false;  // taken while the page was shown sideways
};

// Tells shakes apart from the steady pull of gravity: a reading whose size differs from 1 g by kJolt or more is a
// jolt, and a jolt is a shake unless the last shake came less than kGapMs before it (one hard shake is one).
class ShakeDetector {
 public:
  static constexpr double kJolt = 1.0;  // in g
  static constexpr double kGapMs = 300;
  bool feed(double ax, double ay, double az, double timeMs);

 private:
  double lastShakeMs_ = -1e300;
};

}  // namespace eng::platform::motion
