#pragma once
// Sound effects on free channels (they may overlap) and one streamed music track.
// With no audio device (headless runs, CI) everything runs silently, and what was played is still recorded.

#include <optional>
#include <string>
#include <vector>

namespace eng::audio {

// Opens the audio device, or runs silent when there is none (a browser page or a desktop window once its first
// frame is shown; the headless runner and a page driven by the protocol never open one; calling it again is
// harmless). Effects loaded and music asked for before it are then
// made audible. quit() closes it again, so a later init() starts from nothing.
void init();
void quit();

using SoundId = int;  // 0 = none
// Loads an effect from the asset folder. `label` is how the protocol reports it when played.
SoundId loadSound(const std::string& file, const std::string& label);
void play(SoundId id);

// Streams a music file, looping `loops` times (-1: for ever).
void playMusic(const std::string& file, int loops = -1);
void stopMusic();
std::optional<std::string> musicPlaying();

bool hasDevice();
// While the application is suspended nothing sounds: effects and music pause, and go on where they were.
void pauseAll();
void resumeAll();
// Labels of the effects played since the last call (the protocol's dump drains it).
std::vector<std::string> takePlayed();

// Whether the device has the effect's samples to sound, and whether the music is being streamed to it (for tests:
// a desktop window opens the device only after its first frame, and what was asked for before must sound then).
bool readyToSound(SoundId id);
bool musicStreaming();

}  // namespace eng::audio
