// The running app: SDL set-up, the window's main loop (fixed steps, rendering after them), application events,
// the desktop keys and addresses opened outside the game.

#include <SDL.h>

#ifdef __linux__
#include <dlfcn.h>
#include <link.h>
#endif

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>

#include "audio/audio.h"
#include "display/image_codec.h"
#include "display/text_library.h"
#include "input/input.h"
#include "internal.h"
#include "platform/frame_clock.h"
#include "platform/platform_internal.h"
#include "time/time.h"

namespace eng::platform {
namespace impl {

AppState& state() {
  static AppState s;
  return s;
}

namespace {

std::vector<std::function<void(AppEvent)>>& appHandlers() {
  static std::vector<std::function<void(AppEvent)>> handlers;
  return handlers;
}

volatile std::sig_atomic_t gSignalled = 0;
void onSignal(int) { gSignalled = 1; }

void installSignalHandlers() {
  struct sigaction sa {};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a blocked read of the script ends so the exit can be sent
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

bool gSdlUp = false;

#ifdef __EMSCRIPTEN__
constexpr bool kInBrowser = true;  // a page draws on its canvas, also while the protocol drives it
#else
constexpr bool kInBrowser = false;
#endif

// The graphics driver that SDL loads for its renderer keeps memory it never frees, and loses track of it when SDL
// unloads the driver on quitting. Every library loaded so far stays loaded for the life of the process instead:
// a run that starts SDL again (every in-process test does) then finds the same driver, already set up.
void keepLoadedLibrariesLoaded() {
#ifdef __linux__
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name && info->dlpi_name[0]) dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
#endif
}

}  // namespace

void sendAppEvent(AppEvent e) {
  if (e == AppEvent::Exit) {
    if (state().exitSent) return;
    state().exitSent = true;
  }
  // A copy: a handler may register another one.
  auto handlers = appHandlers();
  for (auto& h : handlers) guarded("app event listener", [&] { h(e); });
}

void suspend() {
  if (state().suspended) return;
  cancelTouchUnderWay();
  state().suspended = true;
  audio::pauseAll();
  sendAppEvent(AppEvent::Suspend);
}

void resume() {
  if (!state().suspended) return;
  state().suspended = false;
  hidePausedVeil();
  audio::resumeAll();
  sendAppEvent(AppEvent::Resume);
}

void stepOnce() {
  if (!isPaused()) step();
}

bool isPaused() { return state().suspended || helpShown(); }

void updateScreenPixels(ScreenChange change) {
  AppState& s = state();
  int w = s.options.width, h = s.options.height;
  if (s.renderer) {
    SDL_GetRendererOutputSize(s.renderer, &w, &h);
  } else if (s.window && !s.options.headless) {
    SDL_GetWindowSizeInPixels(s.window, &w, &h);
  }
  if (w <= 0 || h <= 0) return;
  if (change == ScreenChange::Launch) {
    setScreenPixels(w, h);
  } else {
    resizeScreenPixels(w, h);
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

bool setUpSdl(const Options& o) {
  AppState& s = state();
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Touches come from SDL's finger events, clicks from its mouse events; neither is echoed as the other.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (o.headless && !kInBrowser) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  } else {
    SDL_SetHint(SDL_HINT_ACCELEROMETER_AS_JOYSTICK, "0");
  }
  Uint32 systems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;
  if (!o.headless) systems |= SDL_INIT_SENSOR;
  if (SDL_Init(systems) != 0) {
    std::fprintf(stderr, "zorbic: SDL could not start: %s\n", SDL_GetError());
    return false;
  }
  gSdlUp = true;
  // SDL_ttf is set up with SDL, before any renderer loads the graphics driver: without that, a sanitized build's
  // leak check misreads the driver's thread-local storage at the exit of a run that made no text. A window's
  // library was opened meanwhile on the libraries' thread; a headless run opens it here.
  if (const detail::TextLibrary* text = detail::textLibrary(); text != nullptr && text->TTF_WasInit() == 0)
    text->TTF_Init();
  // A desktop window opens its sound device once its first frame is shown (windowLoop); headless runs are silent.
  if (kInBrowser) audio::init();

  Uint32 windowFlags = o.headless ? 0u : (SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  int w = o.width, h = o.height;
  if (!o.headless) {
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
  // Headless, the renderer waits for the first screenshot: most runs never take one, and making it is most of the
  // cost of starting a run. A desktop window gets its renderer while start-up runs (see
  // startUpWhileTheRendererIsMade); until then its screen is the window's size in pixels.
  if (!o.headless && kInBrowser && !createRenderer()) return false;
  // Watched once it has its renderer: making an OpenGL renderer may make the window anew.
  if (s.renderer && !o.headless) watchWindowSystem(s.window);
  updateScreenPixels(ScreenChange::Launch);
  return true;
}

namespace {

// The renderer alone, without telling the display layer, so that it touches nothing of the engine.
bool makeRenderer() {
  AppState& s = state();
  if (s.renderer) return true;
  if (!s.window) {
    SDL_SetError("no window");
    return false;
  }
  Uint32 rendererFlags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
  if (!s.options.headless) rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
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

// Work on an SDL thread of its own (SDL gives back what it keeps for each thread when such a thread ends), or here
// and now where no thread can be made.
class SideThread {
 public:
  SideThread(const char* name, std::function<void()> work) : work_(std::move(work)) {
    thread_ = SDL_CreateThread(
        [](void* self) {
          static_cast<SideThread*>(self)->work_();
          return 0;
        },
        name, this);
    if (thread_ == nullptr) work_();
  }
  ~SideThread() { join(); }
  SideThread(const SideThread&) = delete;
  SideThread& operator=(const SideThread&) = delete;
  void join() {
    if (thread_ != nullptr) SDL_WaitThread(thread_, nullptr);
    thread_ = nullptr;
  }

 private:
  std::function<void()> work_;
  SDL_Thread* thread_ = nullptr;
};

}  // namespace

bool createRenderer() {
  if (!makeRenderer()) return false;
  detail::setRenderer(state().renderer);
  return true;
}

// Making a window's renderer takes most of a launch, and neither the game's start-up nor the pixels of its first
// frame need one: start-up runs, then decodes and rasterises what the first scene shows, on a thread of its own
// while the renderer is made. The engine is the start-up's alone until then (making the renderer touches nothing
// of it), and the first frame only uploads what was made.
bool startUpWhileTheRendererIsMade(const std::function<void()>& startup) {
  std::optional<detail::FramePreparation> firstFrame;
  SideThread side("start-up", [&] {
    guarded("start-up", startup);
    firstFrame.emplace();
    firstFrame->paint();
  });
  const bool made = makeRenderer();
  side.join();
  if (!made) return false;
  detail::setRenderer(state().renderer);
  watchWindowSystem(state().window);
  firstFrame->keep();
  // The renderer draws into the window's pixels; should it find another size, the screen follows it.
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(state().renderer, &w, &h) == 0 &&
      (w != screen().pixelWidth || h != screen().pixelHeight))
    updateScreenPixels(ScreenChange::Resize);
  return true;
}

void tearDownSdl() {
  AppState& s = state();
  detail::releaseRenderResources();
  detail::setRenderer(nullptr);
  if (s.renderer) SDL_DestroyRenderer(s.renderer);
  if (s.window) SDL_DestroyWindow(s.window);
  settleWindowSystem();
  s.renderer = nullptr;
  s.window = nullptr;
  if (gSdlUp) {
    audio::quit();
    // Fonts stay open (the display layer keeps them for measuring texts); only SDL itself is closed, so a later
    // start sets it up from nothing.
    SDL_Quit();
    gSdlUp = false;
  }
}

}  // namespace impl

using impl::AppState;
using impl::state;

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

void noteFocusBack(Uint32 at) {
  FocusClick& f = gFocusClick;
  f.expected = !(f.pressWhileAway && at - *f.pressWhileAway <= kFocusClickMs);
  f.focusBackAt = at;
  f.pressWhileAway.reset();
}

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
  const std::optional<Point> p = impl::touchPoint(phase, px, py);
  if (p) impl::touch(phase, p->x, p->y);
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
  const Point p = impl::pixelsToContent(static_cast<float>(x) * sc.pixelWidth / std::max(1, ww),
                                        static_cast<float>(y) * sc.pixelHeight / std::max(1, wh));
  injectWheel(p.x, p.y, -notches * kWheelStep);  // the wheel turned away from the player shows what lies above
}

bool touchAtFinger(Phase phase, float nx, float ny) {
  const Screen& sc = screen();
  return touchAtPixel(phase, nx * sc.pixelWidth, ny * sc.pixelHeight);
}

void cancelActiveTouch() {
  if (gTouch.kind == TouchSource::None) return;
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  touchAtWindowPoint(Phase::Cancelled, x, y);
  gTouch = {};
}

// Whether the window is hidden or minimized now, as far as SDL has read the window system's events.
bool windowIsAway() {
  if (state().window == nullptr) return true;
  const Uint32 flags = SDL_GetWindowFlags(state().window);
  return (flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0 || (flags & SDL_WINDOW_SHOWN) == 0;
}

void handleWindowEvent(const SDL_WindowEvent& w) {
  switch (w.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
      impl::updateScreenPixels(impl::ScreenChange::Resize);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // A window hidden or minimized only for a moment is on screen again by the time its event is read: making
      // the OpenGL renderer hides the window and shows it anew at every launch. Such an event is past and pauses
      // nothing (it would also write the save for nothing).
      if (w.event != SDL_WINDOWEVENT_FOCUS_LOST && !windowIsAway()) break;
      cancelActiveTouch();
      impl::suspend();
      // A window still on screen shows that the game waits for it.
      if (w.event == SDL_WINDOWEVENT_FOCUS_LOST) impl::showPausedVeil();
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      if ((SDL_GetWindowFlags(state().window) & SDL_WINDOW_MINIMIZED) != 0) break;
      if (w.event == SDL_WINDOWEVENT_FOCUS_GAINED && state().suspended) noteFocusBack(w.timestamp);
      impl::resume();
      break;
    default:
      break;
  }
}

// A window manager makes the window cover its display and gives it back afterwards. With none, asking SDL for
// that only makes SDL draw for the whole display into the unchanged window (cropped, off-centre, and a second F11
// does not undo it), so the window is moved and sized over the display by hand, and put back where it was.
void setWindowFullScreen(bool on) {
  AppState& s = state();
  if (impl::hasWindowManager()) {
    SDL_SetWindowFullscreen(s.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  } else if (on) {
    SDL_GetWindowPosition(s.window, &s.windowedRect.x, &s.windowedRect.y);
    SDL_GetWindowSize(s.window, &s.windowedRect.w, &s.windowedRect.h);
    SDL_Rect display;
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(s.window)), &display) == 0) {
      SDL_SetWindowBordered(s.window, SDL_FALSE);
      SDL_SetWindowPosition(s.window, display.x, display.y);
      SDL_SetWindowSize(s.window, display.w, display.h);
    }
  } else if (s.windowedRect.w > 0 && s.windowedRect.h > 0) {
    SDL_SetWindowSize(s.window, s.windowedRect.w, s.windowedRect.h);
    SDL_SetWindowPosition(s.window, s.windowedRect.x, s.windowedRect.y);
    SDL_SetWindowBordered(s.window, SDL_TRUE);
  }
  SDL_RaiseWindow(s.window);
  impl::updateScreenPixels(impl::ScreenChange::Resize);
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

std::vector<SDL_Sensor*> gSensors;

void openAccelerometers() {
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
    if (SDL_Sensor* sensor = SDL_SensorOpen(i)) gSensors.push_back(sensor);
  }
}

void closeAccelerometers() {
  for (SDL_Sensor* s : gSensors) SDL_SensorClose(s);
  gSensors.clear();
}

void handleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      impl::sendAppEvent(AppEvent::Exit);
      state().quitting = true;
      break;
    case SDL_WINDOWEVENT:
      handleWindowEvent(e.window);
      break;
    case SDL_SYSWMEVENT:
      impl::noteWindowSystemEvent(e.syswm.msg);
      break;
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
        pressKey(name);
      } else if (impl::helpShown()) {
        impl::closeHelp();  // any key closes the controls card
      }
      break;
    case SDL_SENSORUPDATE: {
      // SDL reports the push that holds the device up, in m/s^2; the game wants gravity, in g.
      const float* d = e.sensor.data;
      setDeviceGravity(-d[0] / SDL_STANDARD_GRAVITY, -d[1] / SDL_STANDARD_GRAVITY, -d[2] / SDL_STANDARD_GRAVITY);
      break;
    }
    default:
      break;
  }
}

// The window's loop: fixed 60 Hz steps from the real time that passed (at most a few to catch up after a stall,
// never a scaled step), then one frame drawn.
void windowLoop() {
  AppState& s = state();
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  FrameClock clock;
  // The first frame is shown as soon as it is drawn: the events of the window's first appearance (shown, exposed,
  // focused, and the hide and show of SDL making it anew for its renderer), and the sound device, come after it.
  bool shown = false;
  while (!s.quitting) {
    SDL_Event e;
    while (shown && SDL_PollEvent(&e)) handleEvent(e);
    // A signal, or the window destroyed from outside: the game ends as a close ends it, the save written first.
    if (impl::gSignalled || impl::windowSystemLost()) {
      impl::sendAppEvent(AppEvent::Exit);
      s.quitting = true;
    }
    if (s.quitting) break;

    Uint64 now = SDL_GetPerformanceCounter();
    double elapsed = (now - last) * 1000.0 / freq;
    last = now;
    if (s.suspended) {
      clock.reset();
      SDL_WaitEventTimeout(nullptr, 50);
      // Nothing moves, but a window still on screen keeps showing its "Paused" veil.
      if ((SDL_GetWindowFlags(s.window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0) continue;
    } else if (impl::isPaused()) {
      clock.reset();  // the controls card holds the game's time still
    } else {
      for (int steps = clock.stepsFor(elapsed); steps > 0; --steps) step();
    }

    SDL_SetRenderTarget(s.renderer, nullptr);
    detail::renderFrame(s.renderer);
    // A save started by the steps (a finished run) has been written while the frame was drawn; the frame that
    // shows its screen is shown only once it is on disk.
    finishDocumentWrites();
    SDL_RenderPresent(s.renderer);
    if (!shown) {
      // Now the sound device, which the effects loaded at start-up (and any music asked for) wait for. The time it
      // takes is not the game's: no steps are owed for it.
      shown = true;
      audio::init();
      now = last = SDL_GetPerformanceCounter();
    }
    if (!s.vsync) {
      double spent = (SDL_GetPerformanceCounter() - now) * 1000.0 / freq;
      double wait = kStepMs - clock.pendingMs() - spent;
      if (wait > 1) SDL_Delay(static_cast<Uint32>(wait));
    }
  }
}

// Headless: the script's lines one by one, on the virtual clock; the end of the input ends the run.
int scriptLoop(std::istream& in) {
  std::string line;
  int lineNumber = 0;
  while (!state().quitting && std::getline(in, line)) {
    runCommandLine(line, ++lineNumber);
    if (impl::gSignalled) break;
  }
  if (impl::gSignalled) impl::sendAppEvent(AppEvent::Exit);
  return 0;
}

void resetRunState(const Options& o) {
  AppState& s = state();
  s.options = o;
  s.suspended = false;
  s.exitSent = false;
  s.quitting = false;
  s.clockCarry = 0;
  s.upsideDown = false;
  s.fullScreen = false;
  s.openedURLs.clear();
  gTouch = {};
  gFocusClick = {};
  impl::forgetTouchUnderWay();
}

}  // namespace

void impl::handleSdlEvent(const SDL_Event& e) { handleEvent(e); }
void impl::cancelTouch() { cancelActiveTouch(); }

bool offersControlsCard() { return !hasMotionSensor() && (!isHeadless() || state().options.controlsCard); }

int run(const Options& o, const std::function<void()>& startup) {
#ifdef __EMSCRIPTEN__
  return impl::runInBrowser(o, startup);
#endif
  resetRunState(o);
  if (!o.headless) impl::prepareWindowSystem();
  // A window's start-up measures its first texts and decodes its first pictures soon: their libraries are opened
  // meanwhile, while SDL starts, texts' first.
  std::optional<impl::SideThread> libraries;
  if (!o.headless)
    libraries.emplace("libraries", [] {
      detail::textLibrary();
      detail::imageCodec();
    });
  if (!impl::setUpSdl(o)) {
    impl::tearDownSdl();
    return 1;
  }
  impl::installSignalHandlers();
  if (!o.headless) openAccelerometers();
  impl::startDocumentWriter();
  bool started = true;
  if (o.headless) {
    guarded("start-up", startup);
  } else {
    started = impl::startUpWhileTheRendererIsMade(startup);
  }
  libraries.reset();
  if (!started) {
    impl::stopDocumentWriter();
    closeAccelerometers();
    impl::tearDownSdl();
    state().options = Options{};
    return 1;
  }

  int rc = 0;
  if (o.headless) {
    if (o.script.empty()) {
      rc = scriptLoop(std::cin);
    } else {
      std::ifstream in(o.script);
      if (!in) {
        std::fprintf(stderr, "zorbic: cannot read the script %s\n", o.script.c_str());
        rc = 2;
      } else {
        rc = scriptLoop(in);
      }
    }
  } else {
    windowLoop();
  }
  impl::stopDocumentWriter();
  closeAccelerometers();
  impl::tearDownSdl();
  state().options = Options{};
  return rc;
}

const Options& options() { return state().options; }
bool isHeadless() { return state().options.headless; }

void startHeadless(const Options& o, const std::function<void()>& startup) {
  Options headless = o;
  headless.headless = true;
  resetRunState(headless);
  impl::setUpSdl(headless);  // without SDL the logic still runs; only screenshots need it
  impl::startDocumentWriter();
  guarded("start-up", startup);
}

void shutdown() {
  detail::resetForTests();
  detail::resetPlatformForTests();
  detail::resetUiForTests();
  impl::tearDownSdl();
  state().options = Options{};
  // What the run held is freed now; a later start in this process begins from the pages it really needs.
  detail::giveBackFreedMemory();
}

void openURL(const std::string& url) {
  state().openedURLs.push_back(url);
  if (!isHeadless()) impl::openOutside(url);
}

std::vector<std::string> takeOpenedURLs() {
  std::vector<std::string> urls;
  urls.swap(state().openedURLs);
  return urls;
}

void onAppEvent(std::function<void(AppEvent)> handler) {
  if (handler) impl::appHandlers().push_back(std::move(handler));
}

void requestExit() {
  impl::sendAppEvent(AppEvent::Exit);
  state().quitting = true;
}

void setStatusBarHidden(bool) {}

void resizeWindow(int pixelWidth, int pixelHeight) {
  if (pixelWidth <= 0 || pixelHeight <= 0) return;
  AppState& s = state();
  if (s.window) SDL_SetWindowSize(s.window, pixelWidth, pixelHeight);
  // A window tells its new size by an event; the headless screen takes it now.
  if (isHeadless() || !s.window) resizeScreenPixels(pixelWidth, pixelHeight);
}

void pressKey(const std::string& rawName) {
  std::string name;
  for (char c : rawName) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  AppState& s = state();
  // Any key closes the controls card and does nothing more, but F11 still changes the window.
  if (impl::helpShown() && name != "F11") {
    impl::closeHelp();
    return;
  }
  if (name == "S") {
    AccelEvent shake = detail::deviceReading();
    shake.isShake = true;
    injectAccelerometer(shake);
  } else if (name == "U") {
    s.upsideDown = !s.upsideDown;
    setDeviceGravity(s.upsideDown ? 1.f : -1.f, 0, 0);
  } else if (name == "F1") {
    impl::cancelTouchUnderWay();  // a drag under way ends as the card comes up, not under it
    impl::toggleHelp();
  } else if (name == "ESCAPE") {
    impl::closeHelp();
  } else if (name == "F11") {
    s.fullScreen = !s.fullScreen;
    if (s.window && !isHeadless()) setWindowFullScreen(s.fullScreen);
  }
}

}  // namespace eng::platform

namespace eng::detail {

void resetPlatformForTests() {
  using namespace platform::impl;
  closeHelp();
  hidePausedVeil();
  AppState& s = state();
  s.suspended = false;
  s.exitSent = false;
  s.quitting = false;
  s.clockCarry = 0;
  s.upsideDown = false;
  s.openedURLs.clear();
  forgetTouchUnderWay();
  appHandlers().clear();
  resetDocumentsForTests();
}

}  // namespace eng::detail
