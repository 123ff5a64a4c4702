// Device-motion readings as the game's accelerometer (see motion.h).

#include "platform/motion.h"

#include <cmath>

namespace eng::platform::motion {

namespace {
constexpr double kStandardGravity = 9.80665;
constexpr double kPi = 3.14159265358979323846;
}  // namespace

AccelEvent gravity(double ax, double ay, double az, double screenAngle) {
  // The reading is the push that holds the device up; gravity pulls the other way.
  const double gx = -ax / kStandardGravity, gy = -ay / kStandardGravity, gz = -az / kStandardGravity;
  // Where the top and the right of the picture point, in the device's axes, with the page turned by the angle.
  const double a = screenAngle * kPi / 180;
  const double upX = std::sin(a), upY = std::cos(a);
  const double rightX = std::cos(a), rightY = -std::sin(a);
  // The game's x axis runs up the picture and its y axis towards the picture's left, as a phone's own axes do
  // when it is held in landscape with its top to the left.
  AccelEvent e;
  e.xGravity = static_cast<float>(gx * upX + gy * upY);
  e.yGravity = static_cast<float>(-(gx * rightX + gy * rightY));
  e.zGravity = static_cast<float>(gz);
  e.isShake = false;
  return e;
}

void TurnReference::sceneBegins(double pageAngle, bool pageSideways) {
  taken_ = true;
  angle_ = pageAngle;
  sideways_ = pageSideways;
}

double TurnReference::angleFor(double pageAngle, bool pageSideways) {
  if (!taken_ || (pageSideways && !sideways_)) sceneBegins(pageAngle, pageSideways);
  return angle_;
}

bool ShakeDetector::feed(double ax, double ay, double az, double timeMs) {
  const double size = std::sqrt(ax * ax + ay * ay + az * az) / kStandardGravity;
  if (std::fabs(size - 1) < kJolt) return false;
  if (timeMs - lastShakeMs_ < kGapMs) return false;
  lastShakeMs_ = timeMs;
  return true;
}

}  // namespace eng::platform::motion
