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

}  // namespace eng::platform
