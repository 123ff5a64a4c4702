// The one way in for the player's touches, from the window, the page and the command protocol alike: while the
// game is suspended none of them reaches it, and a touch under way when it is suspended ends there.

#include "input/input.h"
#include "platform/platform_internal.h"

namespace eng::platform::impl {
namespace {

struct TouchUnderWay {
  bool underWay = false;  // a touch began and has not ended
  bool heldBack = false;  // it began while the game was suspended, or was cancelled by the suspension
  Point last;             // where it was last
};
TouchUnderWay gTouch;

}  // namespace

void touch(Phase phase, float x, float y) {
  TouchUnderWay& t = gTouch;
  if (phase == Phase::Began) {
    t.underWay = true;
    t.heldBack = state().suspended;
  }
  // A phase of a touch held back stays away, even once the game is back: half a touch is no touch.
  const bool reaches = !state().suspended && !t.heldBack;
  t.last = {x, y};
  if (phase == Phase::Ended || phase == Phase::Cancelled) t = {};
  if (reaches) injectTouch(phase, x, y);
}

void cancelTouchUnderWay() {
  TouchUnderWay& t = gTouch;
  if (!t.underWay || t.heldBack) return;
  injectTouch(Phase::Cancelled, t.last.x, t.last.y);
  t.heldBack = true;
}

void forgetTouchUnderWay() { gTouch = {}; }

}  // namespace eng::platform::impl
