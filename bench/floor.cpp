// The bare SDL2 floor the benchmarks measure the game against: the least a program needs to do what the game does.
//   sdl_floor window       opens the game's window with the game's renderer and presents one cleared frame
//   sdl_floor rss          the headless runner's offscreen window and renderer, one cleared frame presented; prints
//                          its resident memory in KB
//   sdl_floor rss FRAME    the same, holding and drawing what a frame recorded from the game shows (the file the
//                          suite writes with describeFrame): a texture of the same size, pixel format and scale mode
//                          for each the frame draws, the same clears, clips and geometry with the same blend modes,
//                          finished and presented; then its resident memory. This is what bare SDL2 itself keeps
//                          to show that picture: the textures' storage and the driver's compiled drawing of textured,
//                          blended quads, which one cleared frame never needs.

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

long residentKb() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

int fail(const char* what) {
  std::fprintf(stderr, "sdl_floor: %s: %s\n", what, SDL_GetError());
  return 1;
}

// Draws the recorded frame in `path`; the textures it makes are kept in `held` (alive while the memory is read).
bool drawFrame(SDL_Renderer* renderer, const char* path, std::vector<SDL_Texture*>& held) {
  std::ifstream in(path);
  if (!in) return false;
  std::map<int, SDL_Texture*> textures;
  std::vector<Uint32> pixels;  // one buffer for every upload, gone before the memory is read
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "texture") {
      int id = 0, w = 0, h = 0, scale = 0;
      Uint32 format = 0;
      words >> id >> w >> h >> format >> scale;
      SDL_Texture* t = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, w, h);
      if (t == nullptr) return false;
      // Soft-edged content like the game's pictures (the same pattern as the frame benchmark's floor).
      if (pixels.size() < static_cast<size_t>(w) * h) pixels.resize(static_cast<size_t>(w) * h);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          pixels[static_cast<size_t>(y) * w + x] = ((x + y) % 4 ? 0xFF000000u : 0x80000000u) | 0x4080C0u;
      SDL_UpdateTexture(t, nullptr, pixels.data(), w * 4);
      SDL_SetTextureScaleMode(t, static_cast<SDL_ScaleMode>(scale));
      textures[id] = t;
      held.push_back(t);
    } else if (kind == "clear") {
      SDL_RenderClear(renderer);
    } else if (kind == "clip") {
      SDL_Rect r{};
      if (words >> r.x >> r.y >> r.w >> r.h) {
        SDL_RenderSetClipRect(renderer, &r);
      } else {
        SDL_RenderSetClipRect(renderer, nullptr);
      }
    } else if (kind == "geometry") {
      int id = -1, blend = 0;
      size_t nv = 0, ni = 0;
      words >> id >> blend >> nv >> ni;
      std::vector<SDL_Vertex> v(nv);
      for (SDL_Vertex& p : v) {
        int r = 0, g = 0, b = 0, a = 0;
        in >> p.position.x >> p.position.y >> r >> g >> b >> a >> p.tex_coord.x >> p.tex_coord.y;
        p.color = SDL_Color{static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b), static_cast<Uint8>(a)};
      }
      std::vector<int> indices(ni);
      for (int& i : indices) in >> i;
      in.ignore(1 << 20, '\n');
      SDL_Texture* t = id >= 0 ? textures[id] : nullptr;
      if (t != nullptr) SDL_SetTextureBlendMode(t, static_cast<SDL_BlendMode>(blend));
      SDL_RenderGeometry(renderer, t, v.data(), static_cast<int>(nv), ni ? indices.data() : nullptr,
                         static_cast<int>(ni));
    }
  }
  pixels = {};
  SDL_RenderSetClipRect(renderer, nullptr);
  // Every drawing done before the memory is read, as the game's frames are by then.
  SDL_RenderFlush(renderer);
  using FinishFn = void (*)();
  if (auto finish = reinterpret_cast<FinishFn>(SDL_GL_GetProcAddress("glFinish"))) finish();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool windowed = argc > 1 && std::strcmp(argv[1], "window") == 0;
  const bool rss = argc > 1 && std::strcmp(argv[1], "rss") == 0;
  const char* framePath = rss && argc > 2 ? argv[2] : nullptr;
  if (!windowed && !rss) {
    std::fprintf(stderr, "usage: sdl_floor window|rss [FRAME]\n");
    return 2;
  }
  if (rss) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return fail("SDL could not start");
  const Uint32 windowFlags = windowed ? (SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI) : 0u;
  SDL_Window* window = SDL_CreateWindow("The Zorbic Test: Christmas!", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        1440, 960, windowFlags);
  if (window == nullptr) return fail("no window");
  Uint32 rendererFlags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
  if (windowed) rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, rendererFlags);
  if (renderer == nullptr) return fail("no renderer");
  std::vector<SDL_Texture*> held;
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  if (framePath == nullptr) {
    SDL_RenderClear(renderer);
  } else if (!drawFrame(renderer, framePath, held)) {
    return fail("cannot draw the frame");
  }
  SDL_RenderPresent(renderer);
  if (rss) std::printf("%ld\n", residentKb());
  for (SDL_Texture* t : held) SDL_DestroyTexture(t);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
