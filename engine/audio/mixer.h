#pragma once
// SDL2_mixer's functions as the audio module uses them, bound when the device is first opened rather than when the
// program is loaded (see mixer.cpp).

#include <SDL_mixer.h>

namespace eng::audio {

#define ZORBIC_MIXER_FUNCTIONS(X)                                                                                   \
  X(OpenAudio)                                                                                                      \
  X(CloseAudio) X(Init) X(Quit) X(AllocateChannels) X(LoadWAV_RW) X(FreeChunk) X(LoadMUS) X(FreeMusic) X(PlayMusic) \
      X(HaltMusic) X(PlayingMusic) X(PauseMusic) X(ResumeMusic) X(PlayChannelTimed) X(HaltChannel) X(Pause) X(Resume)

struct Mixer {
#define ZORBIC_MIXER_MEMBER(name) decltype(&Mix_##name) name = nullptr;
  ZORBIC_MIXER_FUNCTIONS(ZORBIC_MIXER_MEMBER)
#undef ZORBIC_MIXER_MEMBER
};

// The mixer, loaded at the first call; nullptr when its library cannot be found or lacks a function (the game
// then runs silent, as without a sound device).
const Mixer* mixer();

}  // namespace eng::audio
