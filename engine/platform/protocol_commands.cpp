// The protocol's built-in commands: touches, the device's motion, the virtual clock, alerts, keys, scenes, app
// events, screenshots and the dump.

#include <SDL.h>

#include <cmath>

#include "input/input.h"
#include "platform/command_line.h"
#include "platform/platform_internal.h"
#include "platform/protocol_internal.h"
#include "scene/scene.h"
#include "time/time.h"
#include "ui/ui.h"

namespace eng::platform::protocol {

// Error messages use this for words taken from the script line. The text passes through
// clippedEcho first, so the quotes enclose the echoed form and not necessarily the raw input.
std::string quoted(const std::string& input) {
  // Appended piece by piece: GCC 12 warns, wrongly, of overlapping copies in "'" + s + "'" once it is inlined.
  const std::string echo = clippedEcho(input);
  std::string q;
  q.reserve(echo.size() + 2);
  q += '\'';
  q += echo;
  q += '\'';
  return q;
}

namespace {

// Longest stretch of virtual time a single `wait` or `frames` may ask for: a day, so a typo cannot hang a run.
constexpr double kMaxWaitMs = 24.0 * 3600 * 1000;
// At 60 steps a second this is 24 * 3600 * 60 = 5184000 steps, the same day that kMaxWaitMs
// allows. It also caps the number of moves in a `drag`.
constexpr long kMaxFrames = 24L * 3600 * kStepsPerSecond;

// Both bounds are inclusive. On a wrong count the usage text becomes the error that runCommandLine
// reports, so a command just returns false after it.
bool wantArgs(const Command& c, size_t low, size_t high, const char* usage, std::string& error) {
  if (c.args.size() >= low && c.args.size() <= high) return true;
  error = std::string("usage: ") + usage;
  return false;
}

// Reads the first `count` words without checking that they exist, so callers run wantArgs first.
// Values are appended to `out`; after a failure it may hold the numbers before the bad word, and
// callers return without using them.
bool parsePoints(const Command& c, size_t count, std::vector<float>& out, std::string& error) {
  for (size_t i = 0; i < count; ++i) {
    double v = 0;
    if (!parseNumber(c.arg(i), v)) {
      error = quoted(c.arg(i)) + " is not a number";
      return false;
    }
    out.push_back(static_cast<float>(v));
  }
  return true;
}

// One body serves down, move, up and cancel. The phase's numeric value picks the usage text, so
// kUsage has to stay in the order of the Phase enumerators.
template <Phase P>
bool touchPhase(const Command& c, std::string& error) {
  static constexpr const char* kUsage[] = {"down X Y", "move X Y", "up X Y", "cancel X Y"};
  if (!wantArgs(c, 2, 2, kUsage[static_cast<int>(P)], error)) return false;
  std::vector<float> p;
  if (!parsePoints(c, 2, p, error)) return false;
  impl::touch(P, p[0], p[1]);
  return true;
}

// The step between the two phases lets the game run once with the finger down. While the game is
// paused stepOnce does nothing, and the release follows the press with no step between them.
bool tap(const Command& c, std::string& error) {
  if (!wantArgs(c, 2, 2, "tap X Y", error)) return false;
  std::vector<float> p;
  if (!parsePoints(c, 2, p, error)) return false;
  impl::touch(Phase::Began, p[0], p[1]);
  impl::stepOnce();
  impl::touch(Phase::Ended, p[0], p[1]);
  return true;
}

// Presses, makes n evenly spaced moves with a step before each, then steps once more before the
// release, so n + 1 steps in all. From 0,0 to 100,50 with the default 10 moves, the first lands at
// 10,5 and the last at 100,50.
bool drag(const Command& c, std::string& error) {
  if (!wantArgs(c, 4, 5, "drag X1 Y1 X2 Y2 [N]", error)) return false;
  std::vector<float> p;
  if (!parsePoints(c, 4, p, error)) return false;
  long n = 10;
  // The count is parsed only when a fifth word was given; otherwise n keeps its default of 10. The
  // lower bound of 1 also keeps the division by n below valid.
  if (c.args.size() == 5 && (!parseCount(c.arg(4), n) || n < 1 || n > kMaxFrames)) {
    error = "the number of moves must be a whole number from 1";
    return false;
  }
  impl::touch(Phase::Began, p[0], p[1]);
  for (long i = 1; i <= n; ++i) {
    impl::stepOnce();
    const float f = static_cast<float>(i) / static_cast<float>(n);
    impl::touch(Phase::Moved, p[0] + (p[2] - p[0]) * f, p[1] + (p[3] - p[1]) * f);
  }
  impl::stepOnce();
  impl::touch(Phase::Ended, p[2], p[3]);
  return true;
}

bool shake(const Command& c, std::string& error) {
  if (!wantArgs(c, 0, 0, "shake", error)) return false;
  pressKey("S");
  return true;
}

bool tilt(const Command& c, std::string& error) {
  if (!wantArgs(c, 1, 1, "tilt upside-down|upright", error)) return false;
  if (c.arg(0) != "upside-down" && c.arg(0) != "upright") {
    error = "tilt upside-down or tilt upright, not " + quoted(c.arg(0));
    return false;
  }
  // Sets the orientation outright instead of toggling it, so repeating a `tilt` changes nothing.
  // The flag is stored along with the gravity because the U key works from the same state.
  impl::state().upsideDown = c.arg(0) == "upside-down";
  setDeviceGravity(impl::state().upsideDown ? 1.f : -1.f, 0, 0);
  return true;
}

bool accel(const Command& c, std::string& error) {
  if (!wantArgs(c, 3, 4, "accel GX GY GZ [shake]", error)) return false;
  std::vector<float> g;
  if (!parsePoints(c, 3, g, error)) return false;
  if (c.args.size() == 4 && c.arg(3) != "shake") {
    error = "the fourth word of accel can only be 'shake'";
    return false;
  }
  // The count alone decides the shake flag, since a fourth word other than "shake" was refused
  // above.
  injectAccelerometer(AccelEvent{g[0], g[1], g[2], c.args.size() == 4});
  return true;
}

// Passes the vector straight on and leaves the upsideDown flag as it was, unlike `tilt`.
bool gravity(const Command& c, std::string& error) {
  if (!wantArgs(c, 3, 3, "gravity GX GY GZ", error)) return false;
  std::vector<float> g;
  if (!parsePoints(c, 3, g, error)) return false;
  setDeviceGravity(g[0], g[1], g[2]);
  return true;
}

bool wheel(const Command& c, std::string& error) {
  if (!wantArgs(c, 3, 3, "wheel X Y DY", error)) return false;
  std::vector<float> p;
  if (!parsePoints(c, 3, p, error)) return false;
  injectWheel(p[0], p[1], p[2]);
  return true;
}

// resize W H and relayout W H: the window's new size in pixels, each side from 1 to 16384.
bool windowSize(const Command& c, const std::string& name, void (*change)(int, int), std::string& error) {
  long w = 0, h = 0;
  // The joined usage text is a temporary that lives until the end of this full expression, long
  // enough for wantArgs to copy it into the error.
  if (!wantArgs(c, 2, 2, (name + " W H").c_str(), error)) return false;
  if (!parseCount(c.arg(0), w) || !parseCount(c.arg(1), h) || w < 1 || h < 1 || w > 16384 || h > 16384) {
    error = name + " wants the width and height in pixels, each from 1 to 16384";
    return false;
  }
  change(static_cast<int>(w), static_cast<int>(h));
  return true;
}
bool resize(const Command& c, std::string& error) { return windowSize(c, "resize", resizeWindow, error); }
bool relayout(const Command& c, std::string& error) { return windowSize(c, "relayout", relayOutWindow, error); }

bool wait(const Command& c, std::string& error) {
  double ms = 0;
  if (!wantArgs(c, 1, 1, "wait MS", error)) return false;
  if (!parseNumber(c.arg(0), ms) || ms < 0 || ms > kMaxWaitMs) {
    error = "wait wants milliseconds from 0 to a day, not " + quoted(c.arg(0));
    return false;
  }
  // Comes after the argument check, so a bad number is still reported while suspended. The time
  // asked for is dropped, not added to the carry.
  if (impl::state().suspended) return true;  // a suspended game's clock stands still
  // Steps fall at whole multiples of 1000/60 ms of virtual time; what is left over waits for the next `wait`.
  impl::AppState& s = impl::state();
  // Two `wait 10` in a row add 600 each: the first runs no step, the second reaches 1200, runs one
  // and leaves 200. A full day is 5184000000 units, more than 32 bits hold.
  s.clockCarry += std::llround(ms * 60);
  // Suspension is tested again each round because a step can itself suspend the game; the
  // remaining carry then stays. Under the controls card the carry is still used up, though
  // stepOnce runs nothing.
  while (s.clockCarry >= 1000 && !s.suspended) {
    s.clockCarry -= 1000;
    impl::stepOnce();
  }
  return true;
}

bool frames(const Command& c, std::string& error) {
  long n = 0;
  if (!wantArgs(c, 1, 1, "frames N", error)) return false;
  if (!parseCount(c.arg(0), n) || n > kMaxFrames) {
    error = "frames wants a whole number of steps, not " + quoted(c.arg(0));
    return false;
  }
  // Counts steps directly and leaves the carry of `wait` untouched. Zero is accepted, and while
  // the game is paused the command succeeds without moving time.
  for (long i = 0; i < n; ++i) impl::stepOnce();
  return true;
}

bool alert(const Command& c, std::string& error) {
  if (c.rest.empty()) {
    error = "usage: alert LABEL";
    return false;
  }
  // The label is the rest of the line, not one word, so a button whose label has spaces can be
  // pressed.
  if (ui::pressAlertButton(c.rest)) return true;
  error = ui::openAlerts().empty() ? "no alert box is open" : "the top alert box has no button " + quoted(c.rest);
  return false;
}

bool key(const Command& c, std::string& error) {
  if (!wantArgs(c, 1, 1, "key NAME", error)) return false;
  std::string name;
  // Upper-casing lets a script write `key f11` or `key Escape`. The cast to unsigned char is
  // needed because toupper is undefined for negative values other than EOF.
  for (char ch : c.arg(0)) name += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  if (name != "S" && name != "U" && name != "F1" && name != "F11" && name != "ESCAPE") {
    error = "no key " + quoted(c.arg(0)) + " (the keys are S, U, F1, F11 and Escape)";
    return false;
  }
  pressKey(name);
  return true;
}

bool goTo(const Command& c, std::string& error) {
  if (!wantArgs(c, 1, 1, "goto SCENE", error)) return false;
  // Checked before gotoScene so that an unknown name gets its own message, and a refusal below can
  // be told as a change under way.
  if (!hasScene(c.arg(0))) {
    error = "no scene named " + quoted(c.arg(0));
    return false;
  }
  if (!gotoScene(c.arg(0))) {
    error = "goto " + clippedEcho(c.arg(0)) + " ignored: a change of scene is under way";
    return false;
  }
  return true;
}

// Shared by the commands that take no words and cannot fail once called. `fn` is a plain function
// pointer, so a lambda passed here must capture nothing.
bool appEvent(const Command& c, std::string& error, const char* usage, void (*fn)()) {
  if (!wantArgs(c, 0, 0, usage, error)) return false;
  fn();
  return true;
}
bool suspendCommand(const Command& c, std::string& error) { return appEvent(c, error, "suspend", impl::suspend); }
bool resumeCommand(const Command& c, std::string& error) { return appEvent(c, error, "resume", impl::resume); }
bool exitCommand(const Command& c, std::string& error) { return appEvent(c, error, "exit", requestExit); }
// The window loses its focus while it stays on screen: suspended, under the "Paused" veil until it resumes.
bool blurCommand(const Command& c, std::string& error) {
  return appEvent(c, error, "blur", [] {
    impl::suspend();
    impl::showPausedVeil();
  });
}

bool screenshotCommand(const Command& c, std::string& error) {
  if (c.rest.empty()) {
    error = "usage: screenshot FILE.png";
    return false;
  }
  // The path is the rest of the line, so it may contain spaces.
  if (screenshot(c.rest)) return true;
  error = "could not save the screenshot " + clippedEcho(c.rest) + ": " + SDL_GetError();
  return false;
}

bool dump(const Command& c, std::string& error) {
  if (!wantArgs(c, 0, 0, "dump", error)) return false;
  // Without an output set by setProtocolOutput, writeOut flushes standard output after the line,
  // so a program reading through a pipe gets it at once.
  writeOut(dumpLine());
  return true;
}

}  // namespace

// Built on first use and never changed. runCommandLine looks here before the game's registered
// commands, so a registered command with one of these names is not reached.
const std::map<std::string, Builtin>& builtins() {
  static const std::map<std::string, Builtin> b = {
      {"tap", tap},
      {"down", touchPhase<Phase::Began>},
      {"move", touchPhase<Phase::Moved>},
      {"up", touchPhase<Phase::Ended>},
      {"cancel", touchPhase<Phase::Cancelled>},
      {"drag", drag},
      {"shake", shake},
      {"tilt", tilt},
      {"accel", accel},
      {"wait", wait},
      {"frames", frames},
      {"alert", alert},
      {"key", key},
      {"goto", goTo},
      {"suspend", suspendCommand},
      {"resume", resumeCommand},
      {"exit", exitCommand},
      {"screenshot", screenshotCommand},
      {"dump", dump},
      {"gravity", gravity},
      {"wheel", wheel},
      {"resize", resize},
      {"relayout", relayout},
      {"blur", blurCommand},
  };
  return b;
}

}  // namespace eng::platform::protocol
