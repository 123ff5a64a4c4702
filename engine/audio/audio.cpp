// Sound effects and music over SDL2_mixer, or silently when there is no device (headless runs, CI, no sound
// card). Either way every effect played is recorded by its label and the music by its file, so the protocol
// reports the same things with and without a device.

#include "audio/audio.h"

#include <SDL.h>

#include "audio/audio_internal.h"
#include "audio/mixer.h"
#include "base/assets.h"

namespace eng::audio {
namespace {

constexpr int kChannels = 16;  // enough for every cue of a busy moment to overlap

struct Sound {
  std::string file, label;
  Mix_Chunk* chunk = nullptr;  // none when silent or when the file could not be read
};

struct AudioState {
  bool device = false;
  bool startedSubsystem = false;
  std::vector<Sound> sounds;
  std::vector<std::string> played;
  std::optional<std::string> music;
  int musicLoops = -1;
  Mix_Music* stream = nullptr;
};

AudioState& as() {
  static auto* s = new AudioState;
  return *s;
}

// Only once the device is open (so the mixer is loaded).
const Mixer& mix() { return *mixer(); }

void loadChunk(Sound& s) {
  if (as().device && !s.chunk) s.chunk = mix().LoadWAV_RW(SDL_RWFromFile(platform::assetPath(s.file).c_str(), "rb"), 1);
}

void freeStream() {
  auto& a = as();
  if (!a.stream) return;
  mix().HaltMusic();
  mix().FreeMusic(a.stream);
  a.stream = nullptr;
}

void startStream() {
  auto& a = as();
  if (!a.device || !a.music) return;
  a.stream = mix().LoadMUS(platform::assetPath(*a.music).c_str());
  if (a.stream) mix().PlayMusic(a.stream, a.musicLoops);
}

void freeChunks() {
  for (auto& s : as().sounds) {
    if (s.chunk) mix().FreeChunk(s.chunk);
    s.chunk = nullptr;
  }
}

}  // namespace

void init() {
  auto& a = as();
  if (a.device) return;
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    a.startedSubsystem = true;
  }
  if (mixer() == nullptr || mixer()->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    // No device: run silent.
    if (a.startedSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    a.startedSubsystem = false;
    return;
  }
  mix().Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  mix().AllocateChannels(kChannels);
  a.device = true;
  // Effects loaded and music asked for before the device opened are now made audible.
  for (auto& s : a.sounds) loadChunk(s);
  startStream();
}

void quit() {
  auto& a = as();
  if (!a.device) return;
  freeStream();
  mix().HaltChannel(-1);
  freeChunks();
  mix().CloseAudio();
  mix().Quit();
  if (a.startedSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  a.startedSubsystem = false;
  a.device = false;
}

SoundId loadSound(const std::string& file, const std::string& label) {
  auto& a = as();
  a.sounds.push_back(Sound{file, label});
  loadChunk(a.sounds.back());
  return static_cast<SoundId>(a.sounds.size());
}

void play(SoundId id) {
  auto& a = as();
  if (id < 1 || id > static_cast<int>(a.sounds.size())) return;
  Sound& s = a.sounds[static_cast<size_t>(id - 1)];
  a.played.push_back(s.label);
  if (s.chunk) mix().PlayChannelTimed(-1, s.chunk, 0, -1);  // any free channel; none free: this one is dropped
}

void playMusic(const std::string& file, int loops) {
  auto& a = as();
  freeStream();
  a.music = file;
  a.musicLoops = loops;
  startStream();
}

void stopMusic() {
  freeStream();
  as().music.reset();
}

std::optional<std::string> musicPlaying() {
  auto& a = as();
  // A track with a finite number of loops ends by itself; silently, it is taken to play on.
  if (a.device && a.stream && !mix().PlayingMusic()) {
    freeStream();
    a.music.reset();
  }
  return a.music;
}

bool hasDevice() { return as().device; }

void pauseAll() {
  if (!as().device) return;
  mix().Pause(-1);
  mix().PauseMusic();
}

void resumeAll() {
  if (!as().device) return;
  mix().Resume(-1);
  mix().ResumeMusic();
}

bool readyToSound(SoundId id) {
  auto& a = as();
  return a.device && id >= 1 && id <= static_cast<int>(a.sounds.size()) &&
         a.sounds[static_cast<size_t>(id - 1)].chunk != nullptr;
}

bool musicStreaming() {
  auto& a = as();
  return a.device && a.stream != nullptr && mix().PlayingMusic() != 0;
}

std::vector<std::string> takePlayed() {
  std::vector<std::string> out;
  out.swap(as().played);
  return out;
}

}  // namespace eng::audio

namespace eng::detail {

void resetAudioForTests() {
  auto& a = audio::as();
  audio::freeStream();
  if (a.device) audio::mix().HaltChannel(-1);
  audio::freeChunks();
  a.sounds.clear();
  a.played.clear();
  a.music.reset();
  a.musicLoops = -1;
}

}  // namespace eng::detail
