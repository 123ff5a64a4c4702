#pragma once
// The window or headless runner, the main loop, platform information, application events, files, addresses and
// the command protocol that tests and scripts drive the game through.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/assets.h"
#include "base/diagnostics.h"
#include "platform/command_line.h"

namespace eng::platform {

struct Options {
  // --headless sets both: the headless runner, or a page opened with ?protocol.
  bool virtualClock = false;       // time moves only by the protocol's commands
  bool window = true;              // drawn for the player in a window (or a page's canvas) from the first frame
  std::optional<uint32_t> seed;    // --seed N
  std::string documentsDir;        // --documents DIR (default: SDL's preference path)
  int width = 1440, height = 960;  // --size WxH: window or headless screen size in pixels
  std::string platformName;        // --platform NAME (default: SDL_GetPlatform(), e.g. "Linux", "Mac OS X")
  std::string platformVersion;     // --platform-version V (default: the OS release)
  std::string script;              // --script FILE (headless; default: standard input)
  std::string assetDir;            // --assets DIR (default: ZORBIC_ASSETS, else programDataDir()'s or the build's)
  bool controlsCard = false;       // --controls-card: a headless first launch shows the controls card as a window does
  std::string record;              // --record FILE: a window's session written as a protocol script that replays it

  // What --headless chooses.
  void setHeadless() {
    virtualClock = true;
    window = false;
  }
};
// Parses the command line; unknown flags are reported on standard error and ignored.
Options parseOptions(int argc, char** argv);

// Runs the game on the backend the build and the options choose (a desktop window, the headless runner with SDL's
// offscreen driver, or a browser page): sets SDL up, calls `startup` once, then runs the loop until the
// application exits. On the virtual clock time moves only by the protocol's commands.
// A second copy started on a documents folder that a running copy holds does not start: run() returns this status.
int run(const Options& options, const std::function<void()>& startup);
inline constexpr int kAlreadyOpenStatus = 75;
const Options& options();
// Whether the protocol's commands alone move the game's time (the headless runner, a page opened with ?protocol).
// Such a run plays no sound, has no motion sensor, opens no address outside the game and ends no video by itself.
bool onVirtualClock();
// Whether the game draws for the player in a window (or a page's canvas) that the player sizes: not the headless
// runner, nor a page driven by the protocol, whose pictures are made only once a screenshot asks for one.
bool inWindow();
// Sets the engine up headless and runs `startup`, without entering the loop: tests then drive it with
// runCommandLine. shutdown() tears everything down so the next test starts from nothing.
void startHeadless(const Options& options, const std::function<void()>& startup);
void shutdown();

// Where things are.
std::string documentsDir();  // ends without a slash
// assetPath, assetDir, programDataDir: base/assets.h.
std::string platformName();
std::string platformVersion();

// The controls card: which keys stand in for touching, shaking and turning the device. F1 shows and hides it; a tap
// or any key closes it. While it is open the game's time stands still, as when the window loses focus.
void showControlsCard();
bool controlsCardShown();
// Whether a first launch shows the controls card: where keys stand in for the motions, in a window (headless runs
// only with --controls-card, so that scripts stay as they are).
bool offersControlsCard();

// Files in the documents folder: every file the game reads or writes goes through these. A name is a plain file
// name in that folder; only a plain file is read or written, never through a link, and nothing blocks (a pipe or
// a device in a document's place fails at once).
// Whether anything at all lies under the name, even a broken link or something that cannot be read.
bool documentExists(const std::string& name);
// The whole content of a plain file of at most `largest` bytes; nothing for anything else.
std::optional<std::string> readDocument(const std::string& name, size_t largest = 16u << 20);
// Replace: the content goes to a temporary file, is flushed and renamed over the old entry, so a crash at any
// moment leaves the old file or the new one whole. Append: the content is added to the end of a plain file
// (made when absent). A write that fails returns false, and the first failure for a name is told on standard
// error; the game goes on without the file. ReplaceUnflushed replaces the file the same way but does not wait for
// the disk to hold it: only for content whose loss in a crash costs nothing, because the game would write the same
// again where it finds the file missing or damaged (what a first launch makes).
enum class WriteMode { Replace, Append, ReplaceUnflushed };
bool writeDocument(const std::string& name, const std::string& content, WriteMode mode = WriteMode::Replace);
// The same replacement made by a writer thread, so that the caller does not wait for the disk: the content is
// taken now, and writes are made in the order asked (a later write of a name wins). The game's own reads and writes
// of that name wait for it, and so do a frame being shown, the end of each protocol command and the end of the game:
// what the player sees or a script has seen is on disk. A failure is told on standard error as writeDocument tells
// it, when the writer is next waited for. In a browser page (no threads) the write is made at once.
void startDocumentWrite(const std::string& name, const std::string& content);
// Waits until every write started is made, and tells the failures.
void finishDocumentWrites();

// printDiagnostic, setDiagnosticOutput: base/diagnostics.h.

// Opens an address with the system (never through a shell); also recorded for the protocol.
void openURL(const std::string& url);
std::vector<std::string> takeOpenedURLs();

enum class AppEvent { Suspend, Resume, Exit };
void onAppEvent(std::function<void(AppEvent)> handler);
void requestExit();                    // ends the loop after sending Exit
void setStatusBarHidden(bool hidden);  // no status bar on a desktop; kept for the game's start-up
// Whether the device can be shaken and turned over for real: an accelerometer that SDL finds on a desktop; in a
// browser, motion readings seen or a touch device. Headless runs have none.
bool hasMotionSensor();

// In a recorded session (--record): a protocol command standing for what the game decided by itself in the
// window but is told by the protocol on the virtual clock (how a rewarded video ended: "video completed"). It is
// written where the session is, so that the replay does the same there. Nothing without a recording.
void noteForReplay(const std::string& command);

// ---- The command protocol ----
// Extra commands the game adds (e.g. "ads", "video"). The handler returns false and sets `error` for bad args.
using CommandHandler = std::function<bool(const std::vector<std::string>& args, std::string& error)>;
void registerCommand(const std::string& name, CommandHandler handler);
// Runs one protocol line (as from a script); errors are reported on standard error with the line number.
void runCommandLine(const std::string& line, int lineNumber);

// The dump: one JSON line with the protocol's fields in their fixed order. The engine fills "scene", "alerts",
// "sounds", "music", "urls" and "objects"; the game provides the others as JSON texts (absent ones are null).
void setDumpField(const std::string& field, std::function<std::string()> jsonValue);
std::string dumpLine();
// Where the protocol's output lines (dump) go: standard output by default.
void setProtocolOutput(std::function<void(const std::string& line)> out);
// Where the protocol's error lines ("line 3: ...") go: standard error by default.
void setProtocolErrorOutput(std::function<void(const std::string& line)> err);

// Quotes a text as a JSON string.
std::string jsonString(const std::string& s);

// Keys on a desktop: "S" shakes the device, "U" turns it upside down (again: back upright), "F1" shows the help
// overlay, "F11" toggles full screen. The protocol's `key NAME` presses one.
void pressKey(const std::string& name);

// Resizes the window (headless: the screen) to this many pixels, as a player dragging its edge does. The visible
// area stays as it was at launch, scaled to fit and centred; the window's extra space shows the backdrop.
void resizeWindow(int pixelWidth, int pixelHeight);
// Resizes the window (headless: the screen) and lays the picture out afresh for it, as at launch: the visible area
// takes the window's new shape, as a browser page does when its canvas changes size.
void relayOutWindow(int pixelWidth, int pixelHeight);

// Screenshot of the current frame at the window's size, as the player sees it.
bool screenshot(const std::string& pngPath);

}  // namespace eng::platform
