// The running app, the same on every backend: its state, application events, pausing, the desktop keys, addresses
// opened outside the game and the window's size asked for by the protocol.

#include <algorithm>
#include <cctype>

#include "audio/audio.h"
#include "input/input.h"
#include "platform/platform_internal.h"
#include "platform/recorder.h"
#include "time/time.h"
#include "time/time_internal.h"
#include "ui/screen_anchors.h"

namespace eng::platform {
namespace impl {

AppState& state() {
  static AppState s;
  return s;
}

namespace {

// The asset folder follows the options of the run under way.
[[maybe_unused]] const bool gAssetFolderTold = [] {
  assetFolderOption = []() -> const std::string& { return state().options.assetDir; };
  return true;
}();

std::vector<std::function<void(AppEvent)>>& appHandlers() {
  static std::vector<std::function<void(AppEvent)>> handlers;
  return handlers;
}

}  // namespace

void sendAppEvent(AppEvent e) {
  if (e == AppEvent::Exit) {
    if (state().exitSent) return;
    state().exitSent = true;
  }
  // A recorded session ends at the exit with the state the game has before the exit's handlers run.
  recording::appEvent(e, dumpLine);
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
  if (!isPaused()) recording::step([] { step(); });
}

bool isPaused() { return state().suspended || helpShown(); }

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
  forgetTouch();
  forgetTouchUnderWay();
}

}  // namespace impl

using impl::AppState;
using impl::state;

const Options& options() { return state().options; }
bool onVirtualClock() { return state().options.virtualClock; }
bool inWindow() { return state().options.window; }

bool offersControlsCard() { return !hasMotionSensor() && (!onVirtualClock() || state().options.controlsCard); }

void openURL(const std::string& url) {
  state().openedURLs.push_back(url);
  if (!onVirtualClock()) impl::openOutside(url);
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

void noteForReplay(const std::string& command) { recording::input(command); }

void resizeWindow(int pixelWidth, int pixelHeight) {
  if (pixelWidth <= 0 || pixelHeight <= 0) return;
  AppState& s = state();
  if (s.window) SDL_SetWindowSize(s.window, pixelWidth, pixelHeight);
  // A window tells its new size by an event; the headless screen takes it now.
  if (!inWindow() || !s.window) resizeScreenPixels(pixelWidth, pixelHeight);
}

void relayOutWindow(int pixelWidth, int pixelHeight) {
  if (pixelWidth <= 0 || pixelHeight <= 0) return;
  if (SDL_Window* window = state().window) SDL_SetWindowSize(window, pixelWidth, pixelHeight);
  ui::layOutScreen(pixelWidth, pixelHeight);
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
    if (s.window && inWindow()) impl::setWindowFullScreen(s.fullScreen);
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
  platform::recording::stop();
  resetDocumentsForTests();
}

}  // namespace eng::detail
