// SDL's video as every backend sets it up: SDL itself with the text library, the window, its renderer, and the
// screen the display layer draws into.

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "display/display_internal.h"
#include "display/text_library.h"
#include "platform/platform_internal.h"
#include "platform/recorder.h"
#include "ui/screen_anchors.h"

namespace eng::platform::impl {

bool startSdl(const SdlStart& how) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Touches come from SDL's finger events, clicks from its mouse events; neither is echoed as the other.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (how.offscreen) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  } else {
    SDL_SetHint(SDL_HINT_ACCELEROMETER_AS_JOYSTICK, "0");
  }
  Uint32 systems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;
  if (how.sensors) systems |= SDL_INIT_SENSOR;
  if (SDL_Init(systems) != 0) {
    std::fprintf(stderr, "zorbic: SDL could not start: %s\n", SDL_GetError());
    return false;
  }
  state().sdlStarted = true;
  // SDL_ttf is set up with SDL, before any renderer loads the graphics driver: without that, a sanitized build's
  // leak check misreads the driver's thread-local storage at the exit of a run that made no text. A window's
  // library was opened meanwhile on the libraries' thread; a headless run opens it here.
  if (const detail::TextLibrary* text = detail::textLibrary(); text != nullptr && text->TTF_WasInit() == 0)
    text->TTF_Init();
  return true;
}

bool openWindow(const Options& o, bool forPlayer) {
  AppState& s = state();
  Uint32 windowFlags = forPlayer ? (SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI) : 0u;
  int w = o.width, h = o.height;
  if (forPlayer) {
    // A window that fits the desktop, in the content's shape when the default does not fit.
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && (w > usable.w || h > usable.h - 40)) {
      float k = std::min(static_cast<float>(usable.w) / w, static_cast<float>(usable.h - 40) / h);
      w = std::max(240, static_cast<int>(w * k));
      h = std::max(160, static_cast<int>(h * k));
    }
  }
  s.window = SDL_CreateWindow("The Zorbic Test: Christmas!", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              windowFlags);
  if (!s.window) {
    std::fprintf(stderr, "zorbic: no window: %s\n", SDL_GetError());
    return false;
  }
  return true;
}

bool makeRenderer(bool vsync) {
  AppState& s = state();
  if (s.renderer) return true;
  if (!s.window) {
    SDL_SetError("no window");
    return false;
  }
  Uint32 rendererFlags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
  if (vsync) rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
  s.renderer = SDL_CreateRenderer(s.window, -1, rendererFlags);
  if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
  if (!s.renderer) {
    std::fprintf(stderr, "zorbic: no renderer: %s\n", SDL_GetError());
    return false;
  }
  keepLoadedLibrariesLoaded();
  SDL_RendererInfo info;
  s.vsync = SDL_GetRendererInfo(s.renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  return true;
}

bool createRenderer() {
  // A page draws in its animation frames, the protocol's page too once a screenshot made its renderer: without
  // vsync SDL would move the page's loop onto timeouts, drawing several times a refresh.
#ifdef __EMSCRIPTEN__
  constexpr bool kPaced = true;
#else
  constexpr bool kPaced = false;
#endif
  if (!makeRenderer(state().options.window || kPaced)) return false;
  detail::setRenderer(state().renderer);
  return true;
}

void updateScreenPixels(ScreenChange change) {
  AppState& s = state();
  int w = s.options.width, h = s.options.height;
  if (s.renderer) {
    SDL_GetRendererOutputSize(s.renderer, &w, &h);
  } else if (s.window && s.options.window) {
    SDL_GetWindowSizeInPixels(s.window, &w, &h);
  }
  if (w <= 0 || h <= 0) return;
  if (change == ScreenChange::Launch) {
    // Laid out afresh (a browser's canvas resized), what is anchored to the edges following them: a recording
    // started by then says so.
    recording::input("relayout " + std::to_string(w) + " " + std::to_string(h), [&] { ui::layOutScreen(w, h); });
  } else if (w != screen().pixelWidth || h != screen().pixelHeight) {
    recording::input("resize " + std::to_string(w) + " " + std::to_string(h), [&] { resizeScreenPixels(w, h); });
  }
}

Point pixelsToContent(float px, float py) {
  const Screen& sc = screen();
  return Point{(px - sc.left) / sc.scale + sc.minVisibleX, (py - sc.top) / sc.scale + sc.minVisibleY};
}

std::optional<Point> touchPoint(Phase phase, float px, float py) {
  const Screen& sc = screen();
  Point p = pixelsToContent(px, py);
  const bool inside = p.x >= sc.minVisibleX && p.x <= sc.maxVisibleX && p.y >= sc.minVisibleY && p.y <= sc.maxVisibleY;
  if (phase == Phase::Began && !inside) return std::nullopt;
  p.x = std::clamp(p.x, sc.minVisibleX, sc.maxVisibleX);
  p.y = std::clamp(p.y, sc.minVisibleY, sc.maxVisibleY);
  return p;
}

}  // namespace eng::platform::impl
