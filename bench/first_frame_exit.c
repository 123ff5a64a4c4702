/* Preloaded into a windowed program to time its start-up: the process ends as soon as its first frame is
 * presented, so the game and the bare SDL2 floor are timed to the same moment. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <unistd.h>

struct SDL_Renderer;

void SDL_RenderPresent(struct SDL_Renderer* renderer) {
  void (*present)(struct SDL_Renderer*) = (void (*)(struct SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  if (present) present(renderer);
  _exit(0);
}
