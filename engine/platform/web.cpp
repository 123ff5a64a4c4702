// The browser edition's platform: the loop on the page's animation frames (the same fixed 60 Hz steps as the
// desktop), the page's events as the game's, device motion as its accelerometer, the documents folder in
// IndexedDB, a hidden page as a suspended app, addresses in a new tab, and the command protocol for the page's
// window.zorbic. The page's half of each is web_page.js. The build compiles this file instead of the desktop's
// and the headless runner's.

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string>

#include "audio/audio.h"
#include "base/owner_thread.h"
#include "display/display_internal.h"
#include "input/input.h"
#include "platform/frame_clock.h"
#include "platform/motion.h"
#include "platform/platform_internal.h"
#include "platform/recorder.h"
#include "scene/scene_internal.h"
#include "time/time.h"

// The page's side (web_page.js): the readings waiting for the next step, six numbers each (x, y, z in m/s^2,
// the screen's angle in degrees, the time in ms, 1 when the page is shown sideways); gives how many it wrote.
constexpr int kMotionNumbers = 6;
// JavaScript inside: clang-format would break its syntax.
// clang-format off
EM_JS(int, zorbic_take_motion, (double* out, int max), {
  var n = Math.min(max, zorbicMotion.length);
  for (var i = 0; i < n; ++i) {
    var r = zorbicMotion.shift();
    for (var k = 0; k < 6; ++k) HEAPF64[(out >> 3) + i * 6 + k] = r[k];
  }
  return n;
});

EM_JS(double, zorbic_page_angle, (), { return zorbicScreenAngle(); });
EM_JS(int, zorbic_page_sideways, (), { return zorbicPageSideways(); });

EM_JS(int, zorbic_motion_possible, (), {
  return zorbicMotionSeen || navigator.maxTouchPoints > 0 ||
         (typeof matchMedia == 'function' && matchMedia('(pointer: coarse)').matches);
});

EM_JS(void, zorbic_store_document, (const char* path), { zorbicStoreDocument(UTF8ToString(path)); });

EM_JS(void, zorbic_open_tab, (const char* url), { window.open(UTF8ToString(url), '_blank', 'noopener'); });

EM_JS(void, zorbic_started, (int protocol), { zorbicStart(protocol); });

EM_JS(void, zorbic_record_lines, (const char* lines), { zorbicRecordLines(UTF8ToString(lines)); });

EM_JS(int, zorbic_protocol_on_page, (), { return zorbicProtocolOnPage ? 1 : 0; });
// clang-format on

namespace eng::platform {
namespace {

// Where the page mounts the documents folder it keeps in IndexedDB (web_page.js).
constexpr const char* kDocuments = "/documents";

struct Page {
  bool protocol = false;  // opened with ?protocol: the commands move the clock
  bool soundStarted = false;
  double lastFrameMs = 0;
  FrameClock clock;
  int commandLines = 0;
  motion::ShakeDetector shakes;
  motion::TurnReference turns;  // what the device's turns are measured against (not the page's every turn)
  std::optional<std::array<double, 3>> lastPush;  // the latest reading, in m/s^2
  std::vector<std::string> printed;               // what the command under way printed
  bool stoodDown = false;                         // another tab of the site plays: this one never runs again
};
Page gPage;

// The readings that came since the last step: the latest holds the device's attitude, and a jolt is a shake.
void takeMotion() {
  double readings[kMotionNumbers * 32];
  int n;
  while ((n = zorbic_take_motion(readings, 32)) > 0) {
    for (int i = 0; i < n; ++i) {
      const double* r = readings + i * kMotionNumbers;
      gPage.lastPush = {r[0], r[1], r[2]};
      AccelEvent g = motion::gravity(r[0], r[1], r[2], gPage.turns.angleFor(r[3], r[5] != 0));
      setDeviceGravity(g.xGravity, g.yGravity, g.zGravity);
      if (gPage.shakes.feed(r[0], r[1], r[2], r[4])) {
        g.isShake = true;
        recording::input("accel " + recording::exactNumber(g.xGravity) + " " + recording::exactNumber(g.yGravity) +
                             " " + recording::exactNumber(g.zGravity) + " shake",
                         [&] { injectAccelerometer(g); });
      }
    }
  }
}

// What the player did since the last look: touches, mouse, keys, motion. Focus and visibility are the page's
// (see zorbic_page_hidden), and a page never quits: closing it hides it first.
void takeInput() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) continue;
    if (e.type == SDL_WINDOWEVENT) {
      const auto w = e.window.event;
      if (impl::state().options.window && (w == SDL_WINDOWEVENT_SIZE_CHANGED || w == SDL_WINDOWEVENT_RESIZED)) {
        // The page lays its picture out afresh for the new canvas, as it did at launch, and what stands against the
        // visible edges follows them (ui::layOutScreen).
        impl::updateScreenPixels(impl::ScreenChange::Launch);
      }
      continue;
    }
    impl::translateInputEvent(e);
  }
  takeMotion();
}

// A scene begins: its turns are measured against the page as it is now, and the device is read against it at once,
// before the scene's listeners hear the last reading.
void sceneBegins() {
  gPage.turns.sceneBegins(zorbic_page_angle(), zorbic_page_sideways() != 0);
  if (const auto& p = gPage.lastPush) {
    const AccelEvent g = motion::gravity((*p)[0], (*p)[1], (*p)[2], gPage.turns.angle());
    setDeviceGravity(g.xGravity, g.yGravity, g.zGravity);
  }
}

void drawFrame() {
  SDL_Renderer* r = impl::state().renderer;
  if (!r) return;
  SDL_SetRenderTarget(r, nullptr);
  detail::renderFrame(r);
  SDL_RenderPresent(r);
}

// One animation frame. Played: whole 1/60 s steps for the real time that passed, then the picture. Driven by the
// protocol: only the picture, since the commands move the clock.
void frame() {
  impl::AppState& s = impl::state();
  if (s.quitting) {
    emscripten_cancel_main_loop();
    return;
  }
  if (gPage.protocol) {
    drawFrame();
    return;
  }
  takeInput();
  const double now = emscripten_get_now();
  const double elapsed = now - gPage.lastFrameMs;
  gPage.lastFrameMs = now;
  if (s.suspended) {
    gPage.clock.reset();
    return;
  }
  for (int steps = gPage.clock.stepsFor(elapsed); steps > 0; --steps) impl::stepOnce();
  drawFrame();
  if (!gPage.soundStarted) {
    // Now the sound device, as a desktop window opens it once its first frame is shown: the effects loaded at
    // start-up and the music asked for wait for it (and the page's first gesture lets it play). The time it takes
    // is not the game's: no steps are owed for it.
    gPage.soundStarted = true;
    audio::init();
    gPage.lastFrameMs = emscripten_get_now();
  }
}

// SDL on the page's canvas; the sound opens after the first frame (see frame()). Driven by the protocol, the canvas
// gets its renderer with the first screenshot, as the headless runner does.
bool setUpPage(const Options& o) {
  if (!impl::startSdl({.offscreen = false, .sensors = !o.virtualClock})) return false;
  if (!impl::openWindow(o, o.window)) return false;
  if (o.window && !impl::createRenderer()) return false;
  impl::updateScreenPixels(impl::ScreenChange::Launch);
  return true;
}

}  // namespace

int run(const Options& o, const std::function<void()>& startup) { return impl::runInBrowser(o, startup); }

bool hasMotionSensor() { return !onVirtualClock() && zorbic_motion_possible() != 0; }

namespace impl {

int runInBrowser(const Options& given, const std::function<void()>& startup) {
  Options o = given;
  if (o.documentsDir.empty()) o.documentsDir = kDocuments;
  gPage.protocol = o.virtualClock;
  detail::ownEngine();
  // Driven by the protocol without a size of its own: on the page's canvas, as a player's page.
  if (o.virtualClock && zorbic_protocol_on_page()) o.window = true;
  resetRunState(o);
  if (!setUpPage(o)) return 1;
  // ?record: the session's lines go to the page, which offers them as a download.
  if (!o.record.empty() && !gPage.protocol) {
    recording::startForThisRun(
        [](const std::string& lines) {
          zorbic_record_lines(lines.c_str());
          return true;
        },
        o.record);
  }
  detail::setPlatformSceneEnteringHook(sceneBegins);
  guarded("start-up", startup);
  if (gPage.protocol) {
    setProtocolOutput([](const std::string& line) { gPage.printed.push_back(line); });
    setProtocolErrorOutput([](const std::string& line) { gPage.printed.push_back(line); });
  }
  gPage.lastFrameMs = emscripten_get_now();
  zorbic_started(gPage.protocol ? 1 : 0);
  // The page's frames from now on; the call does not come back (the start-up's work is done).
  emscripten_set_main_loop(frame, 0, 1);
  return 0;
}

// The browser makes the canvas cover the screen and gives it back.
void setWindowFullScreen(bool on) {
  SDL_Window* window = state().window;
  SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  SDL_RaiseWindow(window);
  updateScreenPixels(ScreenChange::Resize);
}

// A page's libraries are its own; nothing is unloaded.
void keepLoadedLibrariesLoaded() {}

void openOutside(const std::string& url) { zorbic_open_tab(url.c_str()); }

void documentChanged(const std::string& path) { zorbic_store_document(path.c_str()); }

}  // namespace impl
}  // namespace eng::platform

extern "C" {

// The page is hidden (another tab, the phone locked) or being left: as a desktop window losing its focus.
EMSCRIPTEN_KEEPALIVE void zorbic_page_hidden() {
  eng::platform::impl::cancelTouch();
  eng::platform::impl::suspend();
}

EMSCRIPTEN_KEEPALIVE void zorbic_page_shown() {
  if (eng::platform::gPage.stoodDown) return;
  eng::platform::impl::resume();
  eng::platform::gPage.lastFrameMs = emscripten_get_now();  // the time away is not played
  eng::platform::gPage.clock.reset();
}

// ?record: what waits to be written goes to the page's copy (the page is being hidden or left).
EMSCRIPTEN_KEEPALIVE void zorbic_recording_flush() { eng::platform::recording::flush(); }

// ?record: the game's state set down in the recording, for the download the player asked for.
EMSCRIPTEN_KEEPALIVE void zorbic_recording_checkpoint() {
  eng::platform::recording::checkpoint(eng::platform::dumpLine);
}

// Another tab of the site takes the game (web_documents.js): the game ends here as an app that exits, which
// writes the save while this tab still owns the store, and runs no more.
EMSCRIPTEN_KEEPALIVE void zorbic_stand_down() {
  using namespace eng::platform;
  if (gPage.stoodDown) return;
  gPage.stoodDown = true;
  impl::cancelTouch();
  impl::suspend();
  impl::sendAppEvent(AppEvent::Exit);
  emscripten_pause_main_loop();
}

// Room on the heap for the page's next protocol line, of any length (window.zorbic.command writes it there): a
// line handed over as an argument would be copied onto the wasm stack, which a line of a megabyte overflows.
// Nothing when the heap cannot grow that far; the line is then refused.
namespace {
char* gRoom = nullptr;
double gRoomBytes = 0;
}  // namespace

EMSCRIPTEN_KEEPALIVE char* zorbic_command_room(double bytes) {
  std::free(gRoom);
  gRoomBytes = bytes;
  gRoom = static_cast<char*>(std::malloc(static_cast<size_t>(bytes) + 1));
  return gRoom;
}

// One protocol line from window.zorbic.command, in the room it asked for (null: there was none): the player's
// input since the last command first, then the line; gives the lines it printed as a JSON array.
EMSCRIPTEN_KEEPALIVE const char* zorbic_command(const char* line) {
  using eng::platform::gPage;
  static std::string result;
  gPage.printed.clear();
  eng::platform::takeInput();
  const int number = ++gPage.commandLines;
  if (gPage.stoodDown) {
    gPage.printed.push_back("line " + std::to_string(number) + ": the game is playing in another tab");
  } else if (line != nullptr) {
    eng::platform::runCommandLine(line, number);
  } else {
    gPage.printed.push_back("line " + std::to_string(number) + ": a line of " +
                            eng::platform::impl::formatNumber(gRoomBytes) +
                            " bytes is more than the page has room for");
  }
  result = "[";
  for (size_t i = 0; i < gPage.printed.size(); ++i) {
    result += (i ? "," : "") + eng::platform::jsonString(gPage.printed[i]);
  }
  result += "]";
  return result.c_str();
}

}  // extern "C"
