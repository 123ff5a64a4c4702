// The desktop's window system where it is X11: a window destroyed from outside (a tool, the session ending) or a
// display that goes away ends the game the way a close does, the save written first and the exit status 0, never
// as a failure; and whether a window manager runs, which full screen needs to know.

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <cstdlib>

#include "platform/platform_internal.h"

#if defined(ZORBIC_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>
#define ZORBIC_WATCH_X11 1
#endif

namespace eng::platform::impl {

#ifdef ZORBIC_WATCH_X11
namespace {

Display* gDisplay = nullptr;
::Window gWindow = 0;
bool gLost = false;

// Xlib's own handler ends the process on any error. An error about our window means it is gone: the loop then
// ends the game as a close does. Any other error is told once and the game goes on.
int onXError(Display*, XErrorEvent* e) {
  const bool aboutAMissingWindow =
      e->error_code == BadWindow || e->error_code == BadDrawable || e->error_code >= FirstExtensionError;
  if (gWindow != 0 && e->resourceid == gWindow && aboutAMissingWindow) {
    gLost = true;
  } else if (!gLost) {
    static bool told = false;
    if (!told)
      std::fprintf(stderr, "zorbic: X error %d on request %d.%d ignored\n", e->error_code, e->request_code,
                   e->minor_code);
    told = true;
  }
  return 0;
}

// The display is gone (the X server ended): nothing more can be drawn or read from it, and Xlib ends the process
// when this returns, so the save is written now and the process ends as after a close.
int onXIOError(Display*) {
  sendAppEvent(AppEvent::Exit);
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(0);
}

}  // namespace

void watchWindowSystem(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  gDisplay = info.info.x11.display;
  gWindow = info.info.x11.window;
  gLost = false;
  XSetErrorHandler(onXError);
  XSetIOErrorHandler(onXIOError);
  // The window's DestroyNotify comes to us as a window-system event.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void noteWindowSystemEvent(const SDL_SysWMmsg* msg) {
  if (!msg || msg->subsystem != SDL_SYSWM_X11 || gWindow == 0) return;
  const XEvent& e = msg->msg.x11.event;
  if (e.type == DestroyNotify && e.xdestroywindow.window == gWindow) gLost = true;
}

bool windowSystemLost() { return gLost; }

void settleWindowSystem() {
  // Errors about the lost window that are still on their way arrive now, while our handler takes them.
  if (gDisplay) XSync(gDisplay, False);
  gDisplay = nullptr;
  gWindow = 0;
}

bool hasWindowManager() {
  if (!gDisplay) return true;  // not X11: the system's own window manager is assumed
  const Atom check = XInternAtom(gDisplay, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  // A running manager names a window of its own on the root window, and that window names itself.
  auto named = [&](::Window on) -> ::Window {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    ::Window found = 0;
    if (XGetWindowProperty(gDisplay, on, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
            Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data) {
      found = static_cast<::Window>(*reinterpret_cast<unsigned long*>(data));
    }
    if (data) XFree(data);
    return found;
  };
  const ::Window manager = named(DefaultRootWindow(gDisplay));
  return manager != 0 && named(manager) == manager;
}

#endif

// The game reads keys but never typed text, so the input method's table of compose sequences is not wanted: X11's
// (and xkbcommon's, under Wayland) is read from the locale's Compose file, several thousand lines parsed a character
// at a time while SDL starts its video, about 15 ms of every launch before the window can open. An empty table
// instead; keys and their names are not affected.
void prepareWindowSystem() {
#ifdef __linux__
  setenv("XCOMPOSEFILE", "/dev/null", 1);
#endif
}

#ifndef ZORBIC_WATCH_X11

void watchWindowSystem(SDL_Window*) {}
void noteWindowSystemEvent(const SDL_SysWMmsg*) {}
bool windowSystemLost() { return false; }
void settleWindowSystem() {}
bool hasWindowManager() { return true; }

#endif

}  // namespace eng::platform::impl
