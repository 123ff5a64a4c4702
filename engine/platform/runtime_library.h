#pragma once
// Libraries opened while the game runs rather than with the program, so that a launch does not wait for them
// (audio/mixer.cpp, display/image_codec.cpp, display/text_library.cpp), and their functions found by name.

#include <SDL_loadso.h>

#include <initializer_list>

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

// The first of the names that opens, kept when find(library) finds every function it needs there; false, with the
// library closed again, when none opens or find misses one.
template <typename Find>
bool openLibraryWith(std::initializer_list<const char*> names, Find find) {
  void* library = openLibrary(names);
  if (library == nullptr) return false;
  if (find(library)) return true;
  SDL_UnloadObject(library);
  return false;
}

}  // namespace eng::platform
