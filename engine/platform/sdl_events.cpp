// SDL's input events as the game's, for the desktop window and the browser page alike: one touch at a time (the
// mouse's left button or the first finger), the mouse wheel, the desktop keys and the accelerometer. What else a
// window or a page tells (closing, resizing, focus, visibility) each backend reads its own way.

#include <SDL.h>

#include <algorithm>

#include "input/input.h"
#include "platform/platform_internal.h"
#include "platform/recorder.h"

namespace eng::platform::impl {
namespace {

// One touch at a time: the mouse's left button, or the first finger down.
struct TouchSource {
  enum { None, Mouse, Finger } kind = None;
  SDL_FingerID finger = 0;
};
TouchSource gTouch;

// The click that gives the window its focus back is the player's way back to the game, not a touch. A window
// manager hands the window its focus and then the press, or SDL tells the press first: a press while the game is
// away is held back with the game; the first press right after the focus, unless one came right before it, is
// that click too. Clicks on the "Paused" veil long before the focus comes back are not it.
constexpr Uint32 kFocusClickMs = 400;
struct FocusClick {
  std::optional<Uint32> pressWhileAway;  // SDL's time of the last press while the game was away
  bool expected = false;                 // the focus is back and its click has not come yet
  Uint32 focusBackAt = 0;
};
FocusClick gFocusClick;

// Whether this press of the left button is the click that gave the window its focus back.
bool isFocusClick(const SDL_MouseButtonEvent& b) {
  FocusClick& f = gFocusClick;
  if (state().suspended) {
    f.pressWhileAway = b.timestamp;
    return false;  // held back anyway, and with it the rest of it
  }
  const bool itIs = f.expected && b.timestamp - f.focusBackAt <= kFocusClickMs;
  f.expected = false;
  return itIs;
}

// False when a touch would begin outside the picture (in the backdrop around it): it is not a touch at all.
bool touchAtPixel(Phase phase, float px, float py) {
  const std::optional<Point> p = touchPoint(phase, px, py);
  if (p) recording::input(recording::touchLine(phase, p->x, p->y), [&] { touch(phase, p->x, p->y); });
  return p.has_value();
}

bool touchAtWindowPoint(Phase phase, int wx, int wy) {
  // Mouse positions are in window units; the renderer draws in pixels (more of them on a dense screen).
  int ww = 1, wh = 1;
  SDL_GetWindowSize(state().window, &ww, &wh);
  const Screen& sc = screen();
  return touchAtPixel(phase, static_cast<float>(wx) * sc.pixelWidth / std::max(1, ww),
                      static_cast<float>(wy) * sc.pixelHeight / std::max(1, wh));
}

// One notch of the mouse wheel scrolls this many content units; a touchpad's two-finger scroll sends fractions.
constexpr float kWheelStep = 40;

void wheelAtMouse(const SDL_MouseWheelEvent& w) {
  float notches = w.preciseY;
  if (w.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
  int x = 0, y = 0, ww = 1, wh = 1;
  SDL_GetMouseState(&x, &y);
  SDL_GetWindowSize(state().window, &ww, &wh);
  const Screen& sc = screen();
  const Point p = pixelsToContent(static_cast<float>(x) * sc.pixelWidth / std::max(1, ww),
                                  static_cast<float>(y) * sc.pixelHeight / std::max(1, wh));
  const float dy = -notches * kWheelStep;  // the wheel turned away from the player shows what lies above
  recording::input(
      "wheel " + recording::exactNumber(p.x) + " " + recording::exactNumber(p.y) + " " + recording::exactNumber(dy),
      [&] { injectWheel(p.x, p.y, dy); });
}

bool touchAtFinger(Phase phase, float nx, float ny) {
  const Screen& sc = screen();
  return touchAtPixel(phase, nx * sc.pixelWidth, ny * sc.pixelHeight);
}

const char* keyName(SDL_Keycode k) {
  switch (k) {
    case SDLK_s: return "S";
    case SDLK_u: return "U";
    case SDLK_F1: return "F1";
    case SDLK_F11: return "F11";
    case SDLK_ESCAPE: return "Escape";
    default: return nullptr;
  }
}

}  // namespace

void cancelTouch() {
  if (gTouch.kind == TouchSource::None) return;
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  touchAtWindowPoint(Phase::Cancelled, x, y);
  gTouch = {};
}

void forgetTouch() {
  gTouch = {};
  gFocusClick = {};
}

void noteFocusBack(Uint32 at) {
  FocusClick& f = gFocusClick;
  f.expected = !(f.pressWhileAway && at - *f.pressWhileAway <= kFocusClickMs);
  f.focusBackAt = at;
  f.pressWhileAway.reset();
}

bool translateInputEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      if (gTouch.kind != TouchSource::None || isFocusClick(e.button)) break;
      if (touchAtWindowPoint(Phase::Began, e.button.x, e.button.y)) gTouch.kind = TouchSource::Mouse;
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || gTouch.kind != TouchSource::Mouse) break;
      touchAtWindowPoint(Phase::Moved, e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      if (gTouch.kind != TouchSource::Mouse) break;
      gTouch = {};
      touchAtWindowPoint(Phase::Ended, e.button.x, e.button.y);
      break;
    case SDL_MOUSEWHEEL:
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      wheelAtMouse(e.wheel);
      break;
    case SDL_FINGERDOWN:
      if (gTouch.kind != TouchSource::None) break;
      if (touchAtFinger(Phase::Began, e.tfinger.x, e.tfinger.y)) gTouch = {TouchSource::Finger, e.tfinger.fingerId};
      break;
    case SDL_FINGERMOTION:
      if (gTouch.kind != TouchSource::Finger || gTouch.finger != e.tfinger.fingerId) break;
      touchAtFinger(Phase::Moved, e.tfinger.x, e.tfinger.y);
      break;
    case SDL_FINGERUP:
      if (gTouch.kind != TouchSource::Finger || gTouch.finger != e.tfinger.fingerId) break;
      gTouch = {};
      touchAtFinger(Phase::Ended, e.tfinger.x, e.tfinger.y);
      break;
    case SDL_KEYDOWN:
      if (e.key.repeat) break;
      if (const char* name = keyName(e.key.keysym.sym)) {
        recording::input(std::string("key ") + name, [name] { pressKey(name); });
      } else if (helpShown()) {
        recording::input("key Escape", closeHelp);  // any key closes the controls card
      }
      break;
    case SDL_SENSORUPDATE: {
      // SDL reports the push that holds the device up, in m/s^2; the game wants gravity, in g.
      const float* d = e.sensor.data;
      setDeviceGravity(-d[0] / SDL_STANDARD_GRAVITY, -d[1] / SDL_STANDARD_GRAVITY, -d[2] / SDL_STANDARD_GRAVITY);
      break;
    }
    default: return false;
  }
  return true;
}

}  // namespace eng::platform::impl
