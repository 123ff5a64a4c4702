// Made-up window events handed to the desktop's event handling (see window_events.h).

#include "support/window_events.h"

#include "platform/platform_internal.h"

namespace testsupport {

void sendWindowEvent(Uint8 what, Uint32 at) {
  // Zeroed, so the fields not set below have a fixed value.
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  e.window.timestamp = at;
  eng::platform::impl::handleSdlEvent(e);
}

void sendMouseEvent(Uint32 type, int x, int y, Uint32 at) {
  SDL_Event e{};
  e.type = type;
  // SDL_Event is a union, so only the member that matches the type is filled; any type but motion
  // is sent as the left button.
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.timestamp = at;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.timestamp = at;
  }
  eng::platform::impl::handleSdlEvent(e);
}

void sendKeyDown(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  // Only the key code is set: scancode, modifiers and timestamp stay 0.
  e.key.keysym.sym = key;
  eng::platform::impl::handleSdlEvent(e);
}

}  // namespace testsupport
