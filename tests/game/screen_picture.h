#pragma once
// The frame as the player sees it, taken with the protocol's screenshot and read back pixel by pixel.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include "eng.h"

namespace testpicture {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  const uint8_t* at(int x, int y) const { return &rgb[3 * (static_cast<size_t>(y) * width + x)]; }
};

// The current frame, written to `file` and read back; an empty picture when either fails.
inline Picture shoot(const std::filesystem::path& file) {
  Picture p;
  if (!eng::platform::screenshot(file.string())) return p;
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (loaded == nullptr) return p;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(loaded);
  if (s == nullptr) return p;
  p.width = s->w;
  p.height = s->h;
  p.rgb.resize(static_cast<size_t>(p.width) * p.height * 3);
  for (int y = 0; y < s->h; ++y)
    std::memcpy(&p.rgb[static_cast<size_t>(y) * p.width * 3], static_cast<uint8_t*>(s->pixels) + y * s->pitch,
                static_cast<size_t>(p.width) * 3);
  SDL_FreeSurface(s);
  return p;
}

}  // namespace testpicture
