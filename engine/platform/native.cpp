// What the two backends of a native build share: the run() that holds the documents folder and picks the desktop
// window or the headless runner, the signals that end either as a close does, SDL closed at the end, and the
// system's own answers (the libraries kept loaded, the address handler, the accelerometers). The browser's are in
// web.cpp.

#include <SDL.h>

#ifdef __linux__
#include <dlfcn.h>
#include <link.h>
#endif

#include <csignal>

#include "audio/audio.h"
#include "base/owner_thread.h"
#include "display/display_internal.h"
#include "platform/platform_internal.h"

namespace eng::platform {
namespace impl {
namespace {

volatile std::sig_atomic_t gSignalled = 0;
void onSignal(int) { gSignalled = 1; }

}  // namespace

void installSignalHandlers() {
  struct sigaction sa {};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a blocked read of the script ends so the exit can be sent
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

bool signalled() { return gSignalled != 0; }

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

void tearDownSdl() {
  AppState& s = state();
  detail::releaseRenderResources();
  detail::setRenderer(nullptr);
  if (s.renderer) SDL_DestroyRenderer(s.renderer);
  if (s.window) SDL_DestroyWindow(s.window);
  settleWindowSystem();
  s.renderer = nullptr;
  s.window = nullptr;
  if (s.sdlStarted) {
    audio::quit();
    // Fonts stay open (the display layer keeps them for measuring texts); only SDL itself is closed, so a later
    // start sets it up from nothing.
    SDL_Quit();
    s.sdlStarted = false;
  }
}

int endRun(int rc) {
  stopDocumentWriter();
  tearDownSdl();
  state().options = Options{};
  detail::releaseEngine();
  return rc;
}

int abandonRun() {
  tearDownSdl();
  detail::releaseEngine();
  return 1;
}

void openOutside(const std::string& url) { SDL_OpenURL(url.c_str()); }

void documentChanged(const std::string&) {}  // the file itself is the lasting copy

}  // namespace impl

int run(const Options& o, const std::function<void()>& startup) {
  impl::resetRunState(o);  // the documents folder follows the options
  // Held until the backend has made its last write of the save and returned.
  const impl::DocumentsFolderLock folderLock;
  if (folderLock.alreadyOpen()) {
    impl::state().options = Options{};
    return kAlreadyOpenStatus;
  }
  return o.window ? impl::runDesktop(o, startup) : impl::runHeadless(o, startup);
}

bool hasMotionSensor() {
  if (onVirtualClock()) return false;
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) return true;
  }
  return false;
}

}  // namespace eng::platform
