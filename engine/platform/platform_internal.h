#pragma once
// What the platform's own files share: the state of the running app, SDL's set-up and events, and what each backend
// provides (the build compiles the desktop's and the headless runner's files, or the browser's). Not for game code.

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
  bool sdlStarted = false;  // until tearDownSdl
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

// ---- The running app, the same on every backend (app.cpp) ----
// App events, sent once per change (a second Suspend while suspended is dropped).
void sendAppEvent(AppEvent e);
void suspend();
void resume();

// Runs one step unless the game is paused: suspended, or under the controls card (its time stands still).
void stepOnce();
bool isPaused();

// A run begins: the options kept, everything else of the last run forgotten.
void resetRunState(const Options& o);

// The controls card of the desktop keys (F1).
void toggleHelp();
bool helpShown();
void closeHelp();

// The quiet "Paused" veil over a window that has lost focus, until it comes back.
void showPausedVeil();
void hidePausedVeil();

// ---- SDL's video, the same on every backend (sdl_video.cpp) ----
// How a backend starts SDL: with the offscreen video driver (nothing on screen), with the accelerometers.
struct SdlStart {
  bool offscreen = false;
  bool sensors = false;
};
// SDL with its events, timers and video, and the text library; false, told on standard error, when SDL fails.
bool startSdl(const SdlStart& how);
// The window at the options' size; a player's window is resizable, sharp on a dense screen, and made to fit the
// desktop in the content's shape. False, told on standard error, when it cannot be made.
bool openWindow(const Options& o, bool forPlayer);
// The renderer alone, without telling the display layer, so that it touches nothing of the engine (a window's
// renderer is made while start-up runs on another thread). Synchronised with the display when `vsync`.
bool makeRenderer(bool vsync);
// The renderer for the window, made now if there is none yet (a headless run makes it for its first screenshot),
// and given to the display layer. False, with SDL's error set, when it cannot be made.
bool createRenderer();
// The renderer's drawable size, told to the display layer: at launch (and at every resize of a browser page) the
// visible area is laid out afresh and what is anchored to its edges follows (ui::layOutScreen); after a desktop
// window's resize the same area is scaled and centred in the window (eng::resizedScreen).
enum class ScreenChange { Launch, Resize };
void updateScreenPixels(ScreenChange change);

// Window pixels to content units as seen on screen: the inverse of the letterbox.
Point pixelsToContent(float px, float py);
// Where a touch at a window pixel lands, in content units: one that would begin outside the visible area (in the
// backdrop around the picture after a resize) is no touch (nullopt); later phases are held to the area's edges,
// as a finger is held to a phone's screen.
std::optional<Point> touchPoint(Phase phase, float px, float py);

// Every touch of the player or of a script, in content units as seen on screen (touches.cpp). While the game is
// suspended none reaches it; a touch that began then stays away to its end, even once the game is back.
void touch(Phase phase, float x, float y);
// The game goes away from under a touch (suspended, or the controls card opened over it): the touch ends now as
// cancelled, and the rest of it does not reach the game.
void cancelTouchUnderWay();
void forgetTouchUnderWay();  // a new run starts with no touch under way

// ---- SDL's input events as the game's, for the desktop and the browser (sdl_events.cpp) ----
// Touches (the mouse's left button or the first finger), the mouse wheel, the desktop keys and the accelerometer;
// false for any other event, which the backend reads itself.
bool translateInputEvent(const SDL_Event& e);
// Ends the touch under way, if any, as cancelled (the app loses the screen).
void cancelTouch();
// Forgets the touch under way without telling anybody (a new run).
void forgetTouch();
// The window has its focus back (SDL's time of the event): the click that gave it back is not a touch.
void noteFocusBack(Uint32 at);

// ---- What each backend does its own way (desktop.cpp and native.cpp, or web.cpp) ----
// Opens an address outside the game: the system's handler, or a new tab.
void openOutside(const std::string& url);
// A document was written (its full path): a browser copies it to its lasting store.
void documentChanged(const std::string& path);
// Full screen on or off (F11), the screen told of the window's new size.
void setWindowFullScreen(bool on);
// Called once a renderer is made: whatever must stay loaded for the life of the process.
void keepLoadedLibrariesLoaded();

// ---- The native backends (native.cpp, desktop.cpp, headless.cpp, window_system.cpp) ----
// The desktop window: fixed steps from the real time, a frame drawn after them.
int runDesktop(const Options& o, const std::function<void()>& startup);
// The headless runner: the script's lines on the virtual clock, nothing on screen.
int runHeadless(const Options& o, const std::function<void()>& startup);
// One SDL event of the desktop window: the input events, and the window's own (closed, resized, hidden, focus).
void handleSdlEvent(const SDL_Event& e);
// SIGINT and SIGTERM end the game as a close does; whether one came.
void installSignalHandlers();
bool signalled();
// Closes the renderer, the window, audio and SDL; a later start sets SDL up from nothing.
void tearDownSdl();
// A run's end: the documents writer stopped once its last write is made, SDL closed, the options forgotten and the
// engine given up; gives back `rc`. A run whose SDL could not be set up is abandoned instead, giving back 1.
int endRun(int rc);
int abandonRun();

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

// ---- The browser page (web.cpp) ----
// Runs the game in a browser page: the page's animation frames drive the loop.
int runInBrowser(const Options& o, const std::function<void()>& startup);

// ---- The documents folder (files.cpp) ----
// Writes a whole file at any path (a screenshot's), every step checked: a plain file, or none yet, is replaced
// through a temporary file beside it, so that nothing half written is ever left under the name; a device or
// anything else that is not a folder is written in place. Why it failed, or nothing.
std::string writeWholeFile(const std::string& path, const std::string& content);
// What lies at a path that is not a plain file, as a diagnostic says it ("is a link", "is a pipe", ...), looked at
// without following a link.
const char* entryKind(const std::string& path);
// The documents writer's thread (startDocumentWrite), started with the game and stopped when it ends, once its
// last write is made and told. Nothing in a browser page.
void startDocumentWriter();
void stopDocumentWriter();

// The name of the lock file in the documents folder: the platform's own, no document of the game.
extern const char* const kLockFile;
// One game per documents folder (folder_lock.cpp): a desktop or headless run holds a lock on a file in the folder
// from before its start-up to its end. When another copy holds it, this one is told so (a line on standard error,
// and a message box in a window) and must not start: alreadyOpen(). A folder that cannot be locked at all plays on
// unlocked, as said once on standard error.
class DocumentsFolderLock {
 public:
  DocumentsFolderLock();
  ~DocumentsFolderLock();
  DocumentsFolderLock(const DocumentsFolderLock&) = delete;
  DocumentsFolderLock& operator=(const DocumentsFolderLock&) = delete;
  bool alreadyOpen() const { return alreadyOpen_; }

 private:
  int fd_ = -1;
  bool alreadyOpen_ = false;
};
// Removes what writes cut short by a copy that died left under their temporary names (only plain files of the
// names this game makes). Only for the folder's lock holder: no other copy can be writing them.
void removeStaleTemporaryFiles(const std::string& folder);

// Numbers in the dump: integers without decimals, others with up to 2 decimals.
std::string formatNumber(double v);

}  // namespace eng::platform::impl

namespace eng::detail {

// Resets the whole engine (stage, timers, scenes, alerts, the platform's state...) for unit tests: every layer's
// reset, the layers above first.
void resetForTests();
// Forgets the opened addresses, the protocol's clock carry, suspension, the help overlay and the app-event
// handlers (registered commands and dump fields stay: the game registers them once per process).
void resetPlatformForTests();
void resetDocumentsForTests();  // the unwritable files already told, the diagnostic output

}  // namespace eng::detail
