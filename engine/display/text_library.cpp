// On the desktop SDL2_ttf is opened as a library while the game runs, and the FreeType and HarfBuzz that texts are
// measured with are found through it: those it loads for itself, so that a text is measured by the very code that
// draws it. Linked with the program, the three and the libraries they bring (GLib, Graphite, PNG, Brotli and
// theirs) would stand in the program's global scope, which every symbol of every library loaded later is looked up
// in first: the graphics driver that the renderer loads has a great many, and its loading did a tenth more work
// for them. Opened here, they stand only in their own scope. A window opens it on a thread of its own while SDL
// starts, long before its first texts are measured; a headless run as SDL starts. A browser build links it in.

#include "display/text_library.h"

#include "base/runtime_library.h"

namespace eng::detail {

const TextLibrary* textLibrary() {
  // Linked in, or opened by its run-time name on Linux, macOS and Windows, then the file the build found; every
  // function of the list found in it by name, FreeType's and HarfBuzz's in the libraries it depends on.
#define ZORBIC_TEXT_LINK(name) t.name = &::name;
#define ZORBIC_TEXT_FIND(name) platform::findFunction(library, #name, t.name)&&
  static const TextLibrary* const functions = platform::libraryFunctions<TextLibrary>(
      {"libSDL2_ttf-2.0.so.0", "libSDL2_ttf-2.0.0.dylib", "SDL2_ttf.dll", ZORBIC_TTF_LIBRARY},
      [](TextLibrary& t) { ZORBIC_TEXT_FUNCTIONS(ZORBIC_TEXT_LINK) },
      [](TextLibrary& t, void* library) { return ZORBIC_TEXT_FUNCTIONS(ZORBIC_TEXT_FIND) true; },
      {"SDL2_ttf", "the game plays on, but draws none of its texts (titles, words on buttons, the HUD)"});
#undef ZORBIC_TEXT_FIND
#undef ZORBIC_TEXT_LINK
  return functions;
}

}  // namespace eng::detail
