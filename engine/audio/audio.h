#pragma once
// Sound effects on free channels (they may overlap) and one streamed music track.
// With no audio device (headless runs, CI) everything runs silently, and what was played is still recorded.

#include <optional>
#include <string>
#include <vector>

namespace eng::audio {

// Opens the audio device, or runs silent when there is none (the platform calls it before start-up; calling it
// again is harmless). quit() closes it again, so a later init() starts from nothing.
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

}  // namespace eng::audio
