#pragma once
// A player's session written down as it is played (`--record FILE`, or `?record` in a browser): a protocol script
// that the headless runner replays to the same game. Every input passes through input() on its way to the game,
// which writes it as the protocol line that does the same, in the step it came; the steps the game ran between
// two inputs are written as `frames N`. The device's held reading is written (`gravity`) before the first line or
// step that could see it changed. The first line is a comment with the command that replays the file; the exit
// writes the window's last state as a comment, then `dump` and `exit`.
//
// Not for game code: the game's one entry is eng::platform::noteForReplay.

#include <cstdint>
#include <functional>
#include <string>

#include "input/input.h"
#include "platform/platform.h"

namespace eng::platform::recording {

// What the replay must be started with to begin where the session began.
struct Launch {
  uint32_t seed = 0;
  int pixelWidth = 0, pixelHeight = 0;  // the screen's drawable size at launch
  std::string platformName, platformVersion;
  bool controlsCard = false;  // the session offered the controls card on a first launch
  std::string documentsCopy;  // where the documents folder was copied at launch; empty: it held nothing
};
// The first line: a comment holding the command that replays the recording (its name in place of SCRIPT).
std::string headerLine(const Launch& launch, const std::string& scriptName);
// The second: the documents folder the replay starts from, empty or a copy of the one the session started from.
std::string documentsLine(const Launch& launch);

// The shortest plain decimal (no exponent) that the protocol reads back as the same float.
std::string exactNumber(float v);
// A touch phase as its protocol line: "down 12.5 40", "move ...", "up ...", "cancel ...".
std::string touchLine(Phase phase, float x, float y);

// Where the lines go: each call is handed whole lines ending in a line feed, to be kept at once. It returns false
// when they could not be kept: the recording ends there (the writer tells why, once).
using Writer = std::function<bool(const std::string& lines)>;

// Starts recording into `writer` with the header for `launch`; the device's reading now is taken as the one the
// replay starts with. A recording already under way ends first, as if the game had exited.
void start(Writer writer, const Launch& launch, const std::string& scriptName);
bool active();
// Starts the running game's own recording, before its start-up: the seed is chosen now when the options give none
// (the game seeds itself from the options), and the header tells the screen, platform and controls card of this
// launch. With a `documentsCopy` folder, every plain file of the documents folder is copied there first (the
// folder made, or emptied of its plain files), so that a replay can start from the save the session started from.
void startForThisRun(Writer writer, const std::string& scriptName, const std::string& documentsCopy = {});

// One input reaching the game: the steps since the last line and a changed device reading are written first, then
// `line`, then `apply` runs (the input itself). Without a recording only `apply` runs. A line written while a step
// runs (the game's own decision, as a video ending) counts that step as run.
void input(const std::string& line, const std::function<void()>& apply = nullptr);
// One step of the game: counted, so that the next line says how many ran before it.
void step(const std::function<void()>& run);
// The app event: suspend and resume are lines; the exit ends the recording with the game's state (`state`, one
// line of JSON: the dump), `dump` and `exit`. Nothing happens without a recording.
void appEvent(AppEvent e, const std::function<std::string()>& state);
// Writes out the steps waiting to be counted in a line, so that a recording cut short here replays this far.
void flush();
// The game's state written down where the session is, for a recording taken away before the game exits (a
// browser's download): the state as a comment, then `dump`, which the replay prints at the same point.
void checkpoint(const std::function<std::string()>& state);
// Ends the recording without an exit (a test's engine torn down).
void stop();

// Steps waiting unwritten are written as `frames N` once this many have run, so that a recording cut short (the
// process killed) replays at most this far short of where it stopped.
constexpr long kFlushSteps = 60;

// The desktop's writer: a plain file at `path`, made or emptied, never written through a link (nor a pipe or a
// device in its place). Each line is handed to the system as it is written, so a crash of the game keeps it.
// Nothing and a diagnostic when the file cannot be opened; a later failure is told once and ends the recording.
Writer fileWriter(const std::string& path);

}  // namespace eng::platform::recording
