// What one drawn frame costs at the default window size (1440 x 960, three pixels per content unit) as a scene
// fills with sprites: turned, scaled and half-transparent images, some brightened, on the mirrored stage.

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "eng.h"
#include "internal.h"

namespace {

// An offscreen window and renderer as the headless runner makes them, and a folder holding one sprite picture.
class Offscreen {
 public:
  Offscreen() {
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
    window_ = SDL_CreateWindow("render bench", 0, 0, 1440, 960, 0);
    if (window_ == nullptr) return;
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (renderer_ == nullptr) return;
    folder_ = std::filesystem::temp_directory_path() / ("zorbic-render-bench-" + std::to_string(SDL_GetTicks64()));
    std::filesystem::create_directories(folder_);
    writeSprite((folder_ / "Sprite.png").string());
    SDL_setenv("ZORBIC_ASSETS", folder_.string().c_str(), 1);
    eng::detail::setRenderer(renderer_);
    eng::setScreenPixels(1440, 960);
  }
  ~Offscreen() {
    eng::detail::resetForTests();
    eng::detail::releaseRenderResources();
    eng::detail::setRenderer(nullptr);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_Quit();
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }
  SDL_Renderer* renderer() const { return renderer_; }

 private:
  // A 64 x 64 picture with soft edges, like the game's drawings at their 2x size.
  static void writeSprite(const std::string& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 64; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < 64; ++x) {
        int dx = x - 32, dy = y - 32;
        uint32_t a = dx * dx + dy * dy < 30 * 30 ? 255u : 0u;
        row[x] = (a << 24) | (200u << 16) | (static_cast<uint32_t>(x * 4) << 8) | static_cast<uint32_t>(y * 4);
      }
    }
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::filesystem::path folder_;
};

void BM_FrameWithSprites(benchmark::State& state) {
  Offscreen screen;
  if (screen.renderer() == nullptr) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  eng::detail::resetForTests();
  eng::stage().xScale = -1;
  eng::stage().x = 480;
  eng::Group* scene = eng::newGroup();
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    eng::Group* holder = eng::newGroup(scene);
    holder->rotation = static_cast<float>(i % 7) * 5;
    eng::Image* sprite = eng::newImage(holder, "Sprite.png", 32, 32);
    sprite->x = static_cast<float>((i * 37) % 480);
    sprite->y = static_cast<float>((i * 53) % 320);
    sprite->rotation = static_cast<float>(i * 11 % 360);
    sprite->xScale = 0.5f + static_cast<float>(i % 4) * 0.25f;
    sprite->alpha = i % 3 == 0 ? 0.5f : 1.0f;
    if (i % 10 == 0) sprite->setBrightness(0.3f);
  }
  for (auto _ : state) {
    eng::detail::renderFrame(screen.renderer());
    SDL_RenderPresent(screen.renderer());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithSprites)->Arg(16)->Arg(128)->Arg(1024)->Unit(benchmark::kMicrosecond);

}  // namespace
