// The desktop window: SDL's own video driver, the accelerometers SDL finds, fixed 60 Hz steps from the real time
// and a frame drawn after them, the window's events (closed, resized, hidden, focus) and full screen by hand
// where no window manager runs. The renderer is made while the game starts up, and the sound device is opened
// once the first frame is shown.

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "audio/audio.h"
#include "base/owner_thread.h"
#include "display/display_internal.h"
#include "display/image_codec.h"
#include "display/text_library.h"
#include "platform/frame_clock.h"
#include "platform/platform_internal.h"
#include "platform/recorder.h"
#include "time/time.h"

namespace eng::platform::impl {
namespace {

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

// The window, its size the desktop's screen in pixels until its renderer is made (startUpWhileTheRendererIsMade).
bool setUpDesktop(const Options& o) {
  if (!startSdl({.offscreen = false, .sensors = true})) return false;
  if (!openWindow(o, true)) return false;
  updateScreenPixels(ScreenChange::Launch);
  return true;
}

// Making a window's renderer takes most of a launch, and neither the game's start-up nor the pixels of its first
// frame need one: start-up runs, then decodes and rasterises what the first scene shows, on a thread of its own
// while the renderer is made. The engine is the start-up's alone until then (making the renderer touches nothing
// of it), and the first frame only uploads what was made.
bool startUpWhileTheRendererIsMade(const std::function<void()>& startup) {
  std::optional<detail::FramePreparation> firstFrame;
  SideThread side("start-up", [&] {
    detail::ownEngine();
    guarded("start-up", startup);
    firstFrame.emplace();
    firstFrame->paint();
  });
  const bool made = makeRenderer(true);
  side.join();
  detail::ownEngine();
  if (!made) return false;
  detail::setRenderer(state().renderer);
  // Watched once it has its renderer: making an OpenGL renderer may make the window anew.
  watchWindowSystem(state().window);
  firstFrame->keep();
  // The renderer draws into the window's pixels; should it find another size, the screen follows it.
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(state().renderer, &w, &h) == 0 &&
      (w != screen().pixelWidth || h != screen().pixelHeight))
    updateScreenPixels(ScreenChange::Resize);
  return true;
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
    case SDL_WINDOWEVENT_RESIZED: updateScreenPixels(ScreenChange::Resize); break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // A window hidden or minimized only for a moment is on screen again by the time its event is read: making
      // the OpenGL renderer hides the window and shows it anew at every launch. Such an event is past and pauses
      // nothing (it would also write the save for nothing).
      if (w.event != SDL_WINDOWEVENT_FOCUS_LOST && !windowIsAway()) break;
      cancelTouch();
      suspend();
      // A window still on screen shows that the game waits for it.
      if (w.event == SDL_WINDOWEVENT_FOCUS_LOST) showPausedVeil();
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      if ((SDL_GetWindowFlags(state().window) & SDL_WINDOW_MINIMIZED) != 0) break;
      if (w.event == SDL_WINDOWEVENT_FOCUS_GAINED && state().suspended) noteFocusBack(w.timestamp);
      resume();
      break;
    default: break;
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
    while (shown && SDL_PollEvent(&e)) handleSdlEvent(e);
    // A signal, or the window destroyed from outside: the game ends as a close ends it, the save written first.
    if (signalled() || windowSystemLost()) {
      sendAppEvent(AppEvent::Exit);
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
    } else if (isPaused()) {
      clock.reset();  // the controls card holds the game's time still
    } else {
      // Through stepOnce, as every run steps: the controls card opened by a step holds the rest of the frame's.
      for (int steps = clock.stepsFor(elapsed); steps > 0; --steps) stepOnce();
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

}  // namespace

void handleSdlEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      sendAppEvent(AppEvent::Exit);
      state().quitting = true;
      break;
    case SDL_WINDOWEVENT: handleWindowEvent(e.window); break;
    case SDL_SYSWMEVENT: noteWindowSystemEvent(e.syswm.msg); break;
    default: translateInputEvent(e); break;
  }
}

// A window manager makes the window cover its display and gives it back afterwards. With none, asking SDL for
// that only makes SDL draw for the whole display into the unchanged window (cropped, off-centre, and a second F11
// does not undo it), so the window is moved and sized over the display by hand, and put back where it was.
void setWindowFullScreen(bool on) {
  AppState& s = state();
  if (hasWindowManager()) {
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
  updateScreenPixels(ScreenChange::Resize);
}

int runDesktop(const Options& o, const std::function<void()>& startup) {
  detail::ownEngine();
  resetRunState(o);
  prepareWindowSystem();
  // A window's start-up measures its first texts and decodes its first pictures soon: their libraries are opened
  // meanwhile, while SDL starts, texts' first.
  std::optional<SideThread> libraries;
  libraries.emplace("libraries", [] {
    detail::textLibrary();
    detail::imageCodec();
  });
  if (!setUpDesktop(o)) return abandonRun();
  installSignalHandlers();
  openAccelerometers();
  // The session recorded (--record) from before the start-up, which the seed it tells is given to.
  if (!o.record.empty()) recording::startForThisRun(recording::fileWriter(o.record), o.record, o.record + ".documents");
  startDocumentWriter();
  const bool started = startUpWhileTheRendererIsMade(startup);
  libraries.reset();
  if (started) windowLoop();
  recording::stop();
  closeAccelerometers();
  return endRun(started ? 0 : 1);
}

}  // namespace eng::platform::impl
