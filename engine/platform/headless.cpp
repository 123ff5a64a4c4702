// The headless runner: SDL's offscreen video driver, no sound and no sensors; the protocol's lines from a script or
// standard input move the virtual clock, and the end of the input ends the run. Tests start the same runner
// without its loop (startHeadless) and drive it line by line.

#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <iostream>

#include "base/memory.h"
#include "base/owner_thread.h"
#include "platform/platform_internal.h"
#include "time/time.h"
#include "ui/ui_internal.h"

namespace eng::platform {
namespace impl {
namespace {

// Nothing on screen; the renderer waits for the first screenshot: most runs never take one, and making it is most
// of the cost of starting a run.
bool setUpHeadless(const Options& o) {
  if (!startSdl({.offscreen = true, .sensors = false})) return false;
  if (!openWindow(o, false)) return false;
  updateScreenPixels(ScreenChange::Launch);
  return true;
}

// The script's lines one by one, on the virtual clock; the end of the input ends the run.
int scriptLoop(std::istream& in) {
  std::string line;
  int lineNumber = 0;
  while (!state().quitting && std::getline(in, line)) {
    runCommandLine(line, ++lineNumber);
    if (signalled()) break;
  }
  if (signalled()) sendAppEvent(AppEvent::Exit);
  return 0;
}

}  // namespace

int runHeadless(const Options& o, const std::function<void()>& startup) {
  detail::ownEngine();
  resetRunState(o);
  if (!o.record.empty())
    printDiagnostic("--record writes down a window's session; a headless run is a script already: ignored");
  if (!setUpHeadless(o)) return abandonRun();
  installSignalHandlers();
  startDocumentWriter();
  guarded("start-up", startup);
  int rc = 0;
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
  return endRun(rc);
}

}  // namespace impl

void startHeadless(const Options& o, const std::function<void()>& startup) {
  Options headless = o;
  headless.setHeadless();
  detail::ownEngine();
  impl::resetRunState(headless);
  impl::setUpHeadless(headless);  // without SDL the logic still runs; only screenshots need it
  impl::startDocumentWriter();
  guarded("start-up", startup);
}

void shutdown() {
  detail::resetForTests();
  detail::resetPlatformForTests();
  detail::resetUiForTests();
  impl::tearDownSdl();
  impl::state().options = Options{};
  // What the run held is freed now; a later start in this process begins from the pages it really needs.
  detail::giveBackFreedMemory();
  detail::releaseEngine();
}

}  // namespace eng::platform
