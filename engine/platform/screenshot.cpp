// Screenshots: the frame as the player would see it, at the window's size, saved as a PNG.

#include <SDL.h>

#include "display/image_codec.h"
#include "internal.h"
#include "platform/platform_internal.h"

namespace eng::platform {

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
  ok = ok && codec != nullptr && codec->SavePNG(shot, pngPath.c_str()) == 0;
  if (shot) SDL_FreeSurface(shot);
  return ok;
}

}  // namespace eng::platform
