// Screenshots: the frame as the player would see it, at the window's size, saved as a PNG.

#include <SDL.h>

#include <string>

#include "display/display_internal.h"
#include "display/image_codec.h"
#include "platform/platform_internal.h"

namespace eng::platform {
namespace {

std::string& written(SDL_RWops* stream) { return *static_cast<std::string*>(stream->hidden.unknown.data1); }

// An SDL stream that keeps whatever is written to it in a string, so that the picture is whole in memory before
// any of it reaches the file (the file's own write is then checked at every step).
SDL_RWops* writerInto(std::string& out) {
  SDL_RWops* rw = SDL_AllocRW();
  if (rw == nullptr) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &out;
  rw->size = [](SDL_RWops* c) { return static_cast<Sint64>(written(c).size()); };
  rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
    // Only asking where the end is: a PNG is written from start to end.
    if (offset == 0 && whence != RW_SEEK_SET) return static_cast<Sint64>(written(c).size());
    return SDL_SetError("a screenshot is written from start to end");
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* c, const void* data, size_t size, size_t count) -> size_t {
    written(c).append(static_cast<const char*>(data), size * count);
    return count;
  };
  rw->close = [](SDL_RWops* c) {
    SDL_FreeRW(c);
    return 0;
  };
  return rw;
}

}  // namespace

bool screenshot(const std::string& pngPath) {
  if (!impl::createRenderer()) return false;
  SDL_Renderer* r = impl::state().renderer;
  const int w = screen().pixelWidth, h = screen().pixelHeight;
  // Drawn into a texture of the window's size, so the picture never depends on what the window last showed.
  SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  SDL_Texture* previous = SDL_GetRenderTarget(r);
  if (target) SDL_SetRenderTarget(r, target);
  detail::renderFrame(r);
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
  bool ok = shot && SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) == 0;
  SDL_SetRenderTarget(r, previous);
  if (target) SDL_DestroyTexture(target);
  const detail::ImageCodec* codec = detail::imageCodec();
  if (codec == nullptr) SDL_SetError("the picture library SDL2_image cannot be opened");
  std::string png;
  SDL_RWops* out = ok && codec != nullptr ? writerInto(png) : nullptr;
  ok = out != nullptr && codec->SavePNG_RW(shot, out, 1) == 0;
  if (shot) SDL_FreeSurface(shot);
  if (!ok) return false;
  // A full disk, a missing folder or a device that takes nothing is an error, never a cut-off file told as saved.
  const std::string why = impl::writeWholeFile(pngPath, png);
  if (!why.empty()) SDL_SetError("%s", why.c_str());
  return why.empty();
}

}  // namespace eng::platform
