#pragma once
// Libraries opened while the game runs rather than with the program, so that a launch does not wait for them
// (audio/mixer.cpp, display/image_codec.cpp, display/text_library.cpp), and their functions found by name. A build
// that links them in instead (ZORBIC_LINKED_LIBRARIES, set by CMake for the browser) takes the linked functions.

#include <SDL_loadso.h>

#include <initializer_list>
#include <string>

#include "base/diagnostics.h"

namespace eng::platform {

// The first of the names that opens; nullptr when none does. A library opened is kept for the life of the process.
inline void* openLibrary(std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (void* library = SDL_LoadObject(name)) return library;
  return nullptr;
}

// The function of that name in the library; false when it has none.
template <typename Function>
bool findFunction(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
  return function != nullptr;
}

// A library the game plays on without: its name as players know it, and what the game goes without then.
struct OptionalLibrary {
  const char* name;     // "SDL2_ttf"
  const char* without;  // "no texts are drawn"
};

// A table of the library's functions, filled by find(table, library) from the first of the names that opens, and
// kept with its library for the life of the process; nullptr, the library closed again, when none opens or find
// misses a function. Then the player is told so on standard error, with what goes without it: each caller opens
// its library once, so that is told once.
template <typename Table, typename Find>
const Table* openFunctions(std::initializer_list<const char*> names, Find find, const OptionalLibrary& optional) {
  void* library = openLibrary(names);
  if (library == nullptr) {
    printDiagnostic(std::string(optional.name) + " cannot be opened (" + *names.begin() + "): " + optional.without);
    return nullptr;
  }
  auto* table = new Table;
  if (find(*table, library)) return table;
  delete table;
  SDL_UnloadObject(library);
  printDiagnostic(std::string(optional.name) +
                  " lacks a function the game uses (an older version?): " + optional.without);
  return nullptr;
}

// Whether the build links the libraries in rather than opening them.
inline constexpr bool kLibrariesLinked = ZORBIC_LINKED_LIBRARIES != 0;

// The library's table of functions, made once by the caller and kept for the life of the process: filled by
// link(table) with the functions linked in, or by find(table, library) from the first of the names that opens
// (nullptr when none opens or find misses a function, which is told as openFunctions tells it). Only the one the
// build uses is compiled into it.
template <typename Table, typename Link, typename Find>
const Table* libraryFunctions(std::initializer_list<const char*> names, Link link, Find find,
                              const OptionalLibrary& optional) {
  if constexpr (kLibrariesLinked) {
    auto* table = new Table;
    link(*table);
    return table;
  } else {
    return openFunctions<Table>(names, find, optional);
  }
}

}  // namespace eng::platform
