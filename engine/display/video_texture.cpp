// A clip carried as one video file, drawn from the browser's own decoder: a <video> element per file, made from
// the file's bytes in the asset package (so it plays offline too), and copied into a streaming texture whenever
// it shows a new picture. The view's clock stays the game's: while the view plays on the real clock the element
// plays along, put back when it strays; on the protocol's virtual clock, paused, or while the game's clock stands
// still, it is held still and sought to
// the view's time, so what the clip does and when it ends never depend on the decoder.
// Elsewhere there is no such decoder: the desktop's clips are frames (video_view.cpp), and a video draws nothing.

#include <SDL.h>

#include <map>
#include <string>
#include <vector>

#include "base/assets.h"
#include "display/render_state.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// 0: no picture yet; 1: the picture drawn last is still the one; 2: a new picture, size[0] x size[1] pixels,
// which zorbic_video_pixels then copies.
// JavaScript inside: clang-format would break its syntax.
// clang-format off
EM_JS(int, zorbic_video_picture, (const char* file, double seconds, int running, int* size), {
  var path = UTF8ToString(file);
  var videos = Module.zorbicVideos || (Module.zorbicVideos = {});
  var v = videos[path];
  if (!v) {
    var bytes = null;
    try { bytes = FS.readFile(path); } catch (e) {}
    v = videos[path] = { element: null, drawnAt: -1 };
    if (!bytes) return 0;
    var element = document.createElement('video');
    element.muted = true;
    element.playsInline = true;
    element.preload = 'auto';
    v.url = URL.createObjectURL(new Blob([bytes], { type: 'video/webm' }));
    element.src = v.url;
    v.element = element;
  }
  var el = v.element;
  if (!el) return 0;
  // A game whose clock stands still (paused, a card over it, the page hidden) holds its clip still too.
  var now = performance.now();
  if (seconds !== v.seconds) {
    v.seconds = seconds;
    v.movedAt = now;
  }
  // The clip's end is its last picture, a hair before the file's end (a seek to the very end may show another).
  var target = isFinite(el.duration) ? Math.min(seconds, el.duration - 0.01) : seconds;
  if (running && !zorbicOnVirtualClock && now - v.movedAt < 100) {
    if (el.paused && !el.ended) el.play().catch(function () {});
    if (!el.seeking && Math.abs(el.currentTime - target) > 0.25) el.currentTime = target;
  } else {
    if (!el.paused) el.pause();
    if (!el.seeking && Math.abs(el.currentTime - target) > 0.001) el.currentTime = target;
  }
  if (el.readyState < 2 || !el.videoWidth) return 0;
  if (el.seeking || el.currentTime === v.drawnAt) return v.drawnAt >= 0 ? 1 : 0;
  HEAP32[size >> 2] = el.videoWidth;
  HEAP32[(size >> 2) + 1] = el.videoHeight;
  return 2;
});

EM_JS(void, zorbic_video_pixels, (const char* file, unsigned char* out, int w, int h), {
  var v = Module.zorbicVideos[UTF8ToString(file)];
  if (!v.canvas) {
    v.canvas = document.createElement('canvas');
    v.context = v.canvas.getContext('2d', { willReadFrequently: true });
  }
  if (v.canvas.width != w || v.canvas.height != h) {
    v.canvas.width = w;
    v.canvas.height = h;
  }
  v.context.drawImage(v.element, 0, 0, w, h);
  HEAPU8.set(v.context.getImageData(0, 0, w, h).data, out);
  v.drawnAt = v.element.currentTime;
});

EM_JS(void, zorbic_video_forget, (), {
  var videos = Module.zorbicVideos || {};
  Object.keys(videos).forEach(function (path) {
    var v = videos[path];
    if (v.element) {
      v.element.pause();
      v.element.removeAttribute('src');
      v.element.load();
      URL.revokeObjectURL(v.url);
    }
  });
  Module.zorbicVideos = {};
});
// clang-format on
#endif

namespace eng::detail::drawing {
namespace {

struct VideoPicture {
  Texture texture;
  std::vector<unsigned char> pixels;  // RGBA, as the page's canvas gives them
};

std::map<std::string, VideoPicture>& pictures() {
  static std::map<std::string, VideoPicture> kept;
  return kept;
}

}  // namespace

const Texture* videoTexture(const std::string& file, float seconds, bool running) {
#ifdef __EMSCRIPTEN__
  const std::string path = platform::assetPath(file);
  int size[2] = {0, 0};
  const int state = zorbic_video_picture(path.c_str(), seconds, running ? 1 : 0, size);
  if (state == 0) return nullptr;
  VideoPicture& p = pictures()[path];
  if (state == 2) {
    const int w = size[0], h = size[1];
    if (p.texture.texture == nullptr || p.texture.width != w || p.texture.height != h) {
      destroy(p.texture);
      p.texture = {};
      SDL_Texture* t = SDL_CreateTexture(rs().renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
      if (t == nullptr) return nullptr;
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
      p.texture = {t, w, h, true};
    }
    p.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    zorbic_video_pixels(path.c_str(), p.pixels.data(), w, h);
    SDL_UpdateTexture(p.texture.texture, nullptr, p.pixels.data(), w * 4);
  }
  return p.texture.texture != nullptr ? &p.texture : nullptr;
#else
  (void)file, (void)seconds, (void)running;
  return nullptr;
#endif
}

void forgetVideoTextures() {
  for (auto& [file, p] : pictures()) destroy(p.texture);
  pictures().clear();
#ifdef __EMSCRIPTEN__
  zorbic_video_forget();
#endif
}

}  // namespace eng::detail::drawing
