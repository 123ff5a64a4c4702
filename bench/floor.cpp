// The bare SDL2 floor the benchmarks measure the game against: the least a program needs to do what the game does.
//   sdl_floor window   opens the game's window with the game's renderer and presents one cleared frame
//   sdl_floor rss      the headless runner's offscreen window and renderer, one frame presented; prints its
//                      resident memory in KB

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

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

}  // namespace

int main(int argc, char** argv) {
  const bool windowed = argc > 1 && std::strcmp(argv[1], "window") == 0;
  const bool rss = argc > 1 && std::strcmp(argv[1], "rss") == 0;
  if (!windowed && !rss) {
    std::fprintf(stderr, "usage: sdl_floor window|rss\n");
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
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  if (rss) std::printf("%ld\n", residentKb());
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
