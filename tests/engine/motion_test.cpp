// Device motion as a browser reports it, turned into the game's accelerometer: which way is down for the picture
// on screen, however the device is built and whichever way round the browser shows the page, and shakes.

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "platform/motion.h"

using eng::platform::motion::ShakeDetector;
namespace motion = eng::platform::motion;

namespace {

constexpr double G = 9.80665;

struct Holding {
  const char* how;
  double ax, ay, az;  // accelerationIncludingGravity: the push holding the device up, in its own axes
  double angle;       // screen.orientation.angle
  float x, y, z;      // the game's gravity
};

// A phone's natural orientation is portrait: landscape with its top to the left is angle 90, to the right 270.
// A tablet's is landscape: angle 0.
const Holding kHoldings[] = {
    {"phone in landscape, top to the left", G, 0, 0, 90, -1, 0, 0},
    {"the same phone turned over, page not turned", -G, 0, 0, 90, 1, 0, 0},
    {"phone in landscape, top to the right", -G, 0, 0, 270, -1, 0, 0},
    {"the same phone turned over, page not turned", G, 0, 0, 270, 1, 0, 0},
    {"tablet upright", 0, G, 0, 0, -1, 0, 0},
    {"tablet turned over", 0, -G, 0, 0, 1, 0, 0},
    {"tablet turned over, page turned with it", 0, -G, 0, 180, -1, 0, 0},
    {"phone lying face up", 0, 0, G, 90, 0, 0, -1},
    {"phone in landscape leaning on the picture's left edge", 0, -G, 0, 90, 0, 1, 0},
    {"tablet leaning on the picture's left edge", G, 0, 0, 0, 0, 1, 0},
};

TEST(DeviceMotion, GravityInThePicturesAxesHoweverTheDeviceIsHeld) {
  for (const Holding& h : kHoldings) {
    SCOPED_TRACE(h.how);
    const eng::AccelEvent e = motion::gravity(h.ax, h.ay, h.az, h.angle);
    EXPECT_NEAR(e.xGravity, h.x, 1e-5);
    EXPECT_NEAR(e.yGravity, h.y, 1e-5);
    EXPECT_NEAR(e.zGravity, h.z, 1e-5);
    EXPECT_FALSE(e.isShake);
  }
}

TEST(DeviceMotion, HalfwayOverIsHalfAG) {
  // Held at 30 degrees from upright in the picture's plane: a turn of the phone is seen gradually, so the
  // "turned over" riddles wait for most of the turn.
  const double s = std::sin(30 * 3.14159265358979 / 180), c = std::cos(30 * 3.14159265358979 / 180);
  const eng::AccelEvent e = motion::gravity(G * c, G * s, 0, 90);
  EXPECT_NEAR(e.xGravity, -c, 1e-5);
  EXPECT_NEAR(e.yGravity, -s, 1e-5);
}

// A phone held in landscape with its top to the left (the page at 90 degrees) and turned in the picture's plane by
// `turn` degrees: at 90 it stands upright in portrait, at 180 it is the other landscape, turned over.
struct Turned {
  double turn, pageAngle;
  bool pageSideways;
  bool sceneBegins = false;  // a new scene begins before this reading
};

TEST(DeviceMotion, ATurnIsMeasuredAgainstTheDeviceWhetherOrNotThePageTurnsWithIt) {
  struct Case {
    const char* what;
    std::vector<Turned> readings;
    float lastXGravity;  // -1 held the right way up, +1 turned over
  };
  using Page = std::pair<double, bool>;
  auto turning = [](auto pageAt) {
    std::vector<Turned> out;
    for (double t = 0; t <= 180; t += 15) {
      const auto [angle, sideways] = pageAt(t);
      out.push_back({t, angle, sideways});
    }
    return out;
  };
  auto join = [](std::vector<Turned> a, const std::vector<Turned>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const auto stays = [](double) { return Page{90, true}; };
  const auto turnsHalfWay = [](double t) { return t < 90 ? Page{90, true} : Page{270, true}; };
  const auto byWayOfPortrait = [](double t) {
    return t < 60 ? Page{90, true} : t < 120 ? Page{0, false} : Page{270, true};
  };
  const Case cases[] = {
      {"the page stays as it was", turning(stays), 1},
      {"the page turns half way to the other landscape", turning(turnsHalfWay), 1},
      {"the page turns by way of portrait", turning(byWayOfPortrait), 1},
      {"the next scene begins with the phone as it is held then", join(turning(turnsHalfWay), {{180, 270, true, true}}),
       -1},
      {"a scene begun upright measures against the first sideways page",
       join({{90, 0, false, true}, {0, 90, true}}, turning(turnsHalfWay)), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    motion::TurnReference reference;
    eng::AccelEvent e;
    for (const Turned& r : c.readings) {
      if (r.sceneBegins) reference.sceneBegins(r.pageAngle, r.pageSideways);
      const double a = r.turn * 3.14159265358979 / 180;
      e = motion::gravity(G * std::cos(a), G * std::sin(a), 0, reference.angleFor(r.pageAngle, r.pageSideways));
    }
    EXPECT_NEAR(e.xGravity, c.lastXGravity, 1e-5);
  }
}

TEST(DeviceMotion, AJoltIsOneShakeAndSteadyHoldingNone) {
  struct Reading {
    double ax, ay, az, ms;
    bool shake;
    const char* what;
  };
  const Reading readings[] = {
      {0, 0, G, 0, false, "lying still"},
      {G * 0.7, 0, G * 0.7, 16, false, "tilted still"},
      {0, 0, G * 1.9, 33, false, "a firm push, not a shake"},
      {G * 2.5, 0, G, 50, true, "a jolt"},
      {-G * 2.5, 0, G, 66, false, "the same shake swinging back"},
      {G * 2.5, 0, G, 300, false, "still the same shake"},
      {G * 2.5, 0, G, 360, true, "a second shake"},
      {0, 0, 0, 1000, true, "dropped: no push at all"},
  };
  ShakeDetector detector;
  for (const Reading& r : readings) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(detector.feed(r.ax, r.ay, r.az, r.ms), r.shake);
  }
}

}  // namespace
