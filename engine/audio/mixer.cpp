// On the desktop SDL2_mixer is opened as a library at run time, when the audio device is first opened after the
// first frame is shown. Linked with the program, it and the dozen libraries it brings (its codecs, a synthesiser
// and theirs) would be loaded and set up before anything could be drawn, on every launch, though the first frame
// needs none of them. A browser build links it in.

#include "audio/mixer.h"

#include "base/runtime_library.h"

namespace eng::audio {

const Mixer* mixer() {
  // Linked in, or opened by its run-time name on Linux, macOS and Windows, then the file the build found; every
  // function of the list found in it by name.
#define ZORBIC_MIXER_LINK(name) m.name = &Mix_##name;
#define ZORBIC_MIXER_FIND(name) platform::findFunction(library, "Mix_" #name, m.name)&&
  static const Mixer* const functions = platform::libraryFunctions<Mixer>(
      {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer-2.0.0.dylib", "SDL2_mixer.dll", ZORBIC_MIXER_LIBRARY},
      [](Mixer& m) { ZORBIC_MIXER_FUNCTIONS(ZORBIC_MIXER_LINK) },
      [](Mixer& m, void* library) { return ZORBIC_MIXER_FUNCTIONS(ZORBIC_MIXER_FIND) true; },
      {"SDL2_mixer", "the game plays on silent, without its sounds and music"});
#undef ZORBIC_MIXER_FIND
#undef ZORBIC_MIXER_LINK
  return functions;
}

}  // namespace eng::audio
