#pragma once
// What the platform's own files share: the state of the running app and a few helpers. Not for game code.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "display/display.h"
#include "input/input.h"
#include "platform/platform.h"

namespace eng::platform::impl {

struct AppState {
  Options options;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;  // headless: made by the first screenshot
  bool vsync = false;
  bool fullScreen = false;
  // Where the window was before it went full screen by hand (no window manager to do it): F11 puts it back.
  SDL_Rect windowedRect{0, 0, 0, 0};

  bool suspended = false;
  bool exitSent = false;
  bool quitting = false;  // the loop or the script ends

  // The headless clock's carry, in 1/60 ms: one step is 1000 of them, so `wait MS` adds MS * 60 exactly.
  int64_t clockCarry = 0;

  bool upsideDown = false;  // the U key and `tilt`
  std::vector<std::string> openedURLs;
};
AppState& state();

// App events, sent once per change (a second Suspend while suspended is dropped).
void sendAppEvent(AppEvent e);
void suspend();
void resume();

// Runs one step unless the game is paused: suspended, or under the controls card (its time stands still).
void stepOnce();
bool isPaused();

// The controls card of the desktop keys (F1).
void toggleHelp();
bool helpShown();
void closeHelp();

// The quiet "Paused" veil over a window that has lost focus, until it comes back.
void showPausedVeil();
void hidePausedVeil();

// Sets SDL up: the window (or the offscreen one), its renderer (headless: none yet), fonts, images and audio.
// False when SDL fails.
bool setUpSdl(const Options& o);
void tearDownSdl();
// The renderer for the window, made now if there is none yet (a headless run makes it for its first screenshot).
// False, with SDL's error set, when it cannot be made.
bool createRenderer();
// A desktop window's renderer, made while the game's start-up and its first frame's pixels run on another thread.
bool startUpWhileTheRendererIsMade(const std::function<void()>& startup);
// The renderer's drawable size, told to the display layer: at launch it fixes the visible area; after a resize the
// same area is scaled and centred in the window (eng::resizedScreen).
enum class ScreenChange { Launch, Resize };
void updateScreenPixels(ScreenChange change);

// The window system (window_system.cpp): watches the window once it is made, so that the window destroyed from
// outside or the display going away ends the game as a close does; says whether a window manager runs.
void watchWindowSystem(SDL_Window* window);
// Before SDL starts a window (and before any other thread runs): what the window system need not set up for a
// game that takes no typed text.
void prepareWindowSystem();
void noteWindowSystemEvent(const SDL_SysWMmsg* msg);
bool windowSystemLost();
// Lets the errors about a lost window arrive while they are still taken as such (before SDL closes the display).
void settleWindowSystem();
bool hasWindowManager();

// Window pixels to content units as seen on screen: the inverse of the letterbox.
Point pixelsToContent(float px, float py);
// Where a touch at a window pixel lands, in content units: one that would begin outside the visible area (in the
// backdrop around the picture after a resize) is no touch (nullopt); later phases are held to the area's edges,
// as a finger is held to a phone's screen.
std::optional<Point> touchPoint(Phase phase, float px, float py);

// Reads a whole file; false when it cannot be opened.
bool readFile(const std::string& path, std::string& out);

// Every touch of the player or of a script, in content units as seen on screen (touches.cpp). While the game is
// suspended none reaches it; a touch that began then stays away to its end, even once the game is back.
void touch(Phase phase, float x, float y);
// The game goes away from under a touch (suspended, or the controls card opened over it): the touch ends now as
// cancelled, and the rest of it does not reach the game.
void cancelTouchUnderWay();
void forgetTouchUnderWay();  // a new run starts with no touch under way

// One SDL event of the window (touches, mouse, keys, the accelerometer, window changes), as the desktop reads it.
void handleSdlEvent(const SDL_Event& e);
// Ends the touch under way, if any, as cancelled (the app loses the screen).
void cancelTouch();

// ---- What the desktop (desktop.cpp) and the browser (web.cpp) each do their own way ----
// Runs the game in a browser page: the page's animation frames drive the loop. Only web.cpp has it.
int runInBrowser(const Options& o, const std::function<void()>& startup);
// Opens an address outside the game: the system's handler, or a new tab.
void openOutside(const std::string& url);
// A document was written (its full path): a browser copies it to its lasting store.
void documentChanged(const std::string& path);
// The documents writer's thread (startDocumentWrite), started with the game and stopped when it ends, once its
// last write is made and told. Nothing in a browser page.
void startDocumentWriter();
void stopDocumentWriter();

// Numbers in the dump: integers without decimals, others with up to 2 decimals.
std::string formatNumber(double v);

}  // namespace eng::platform::impl
