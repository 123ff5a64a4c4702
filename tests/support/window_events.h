#pragma once
// SDL's events of a window, made up and handed to the desktop's event handling as if SDL had read them: what a
// player's mouse, keys and window manager do, for tests that run the engine headless.

#include <SDL.h>

namespace testsupport {

// A window event (SDL_WINDOWEVENT_FOCUS_LOST, ..._HIDDEN, ...) at SDL's time `at` (ms).
void sendWindowEvent(Uint8 what, Uint32 at = 0);
// The left mouse button pressed or let go (SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP), or the mouse moved
// (SDL_MOUSEMOTION), at a point of the window in its pixels.
void sendMouseEvent(Uint32 type, int x, int y, Uint32 at = 0);
void sendKeyDown(SDL_Keycode key);

}  // namespace testsupport
