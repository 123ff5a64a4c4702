// Drawing: every object as affine-transformed geometry in device pixels, so nested rotation, scale and the mirrored
// stage come out exact; the 480 x 320 content area letterboxed into the window over its backdrop. The renderer's
// resources are made and given back here; what they hold is cached by picture_cache.cpp and text_raster.cpp.

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>

#include "base/memory.h"
#include "base/owner_thread.h"
#include "display/display_internal.h"
#include "display/render_state.h"

namespace eng::detail {
namespace drawing {

RenderState& rs() {
  static auto* s = new RenderState;
  return *s;
}

void destroy(Texture& t) {
  if (t.texture != nullptr) {
    SDL_DestroyTexture(t.texture);
    rs().texturesDestroyed = true;
  }
  t = {};
}

Texture textureFromSurface(SDL_Surface* surface, SDL_BlendMode blend) {
  Texture t;
  if (surface == nullptr) return t;
  t.texture = SDL_CreateTextureFromSurface(rs().renderer, surface);
  if (t.texture != nullptr) {
    t.width = surface->w;
    t.height = surface->h;
    SDL_SetTextureBlendMode(t.texture, blend);
    SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
  }
  return t;
}

namespace {

// An OpenGL driver frees a destroyed texture's memory only once the frames that drew it are finished, and a window
// that is never shown (the offscreen one) never makes it finish them: its memory would grow with every picture and
// every text line ever drawn. So a frame after textures were destroyed waits for the driver to finish its work.
using GlFinish = void (*)();
GlFinish glFinishOf(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (renderer == nullptr || SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
    return nullptr;
  return reinterpret_cast<GlFinish>(SDL_GL_GetProcAddress("glFinish"));
}

void letTheDriverFreeDestroyedTextures() {
  RenderState& s = rs();
  if (s.texturesDestroyed && s.glFinish != nullptr) {
    SDL_RenderFlush(s.renderer);
    s.glFinish();
  }
  s.texturesDestroyed = false;
  // A left scene's pictures are most of what a change of scene frees, and the driver has just let go of their
  // storage: the allocator would keep those pages for good (the next scene's pictures seldom fit the same holes).
  if (s.picturesReleased) {
    s.picturesReleased = false;
    giveBackFreedMemory();
  }
}

uint8_t channel(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

SDL_Color vertexColor(Color c, float alpha) {
  return {channel(static_cast<float>(c.r)), channel(static_cast<float>(c.g)), channel(static_cast<float>(c.b)),
          channel(static_cast<float>(c.a) * alpha)};
}

namespace {

// The brightness filter on a flat colour: white added, weighted by the intensity.
Color brightened(Color c, float intensity) {
  auto add = [intensity](int v) { return std::min(255, static_cast<int>(std::lround(v + 255 * intensity))); };
  return {add(c.r), add(c.g), add(c.b), c.a};
}

// Which ways a texture is reflected inside its quad.
struct Reflection {
  bool acrossX = false, acrossY = false;  // left for right, top for bottom
};

void drawQuad(SDL_Texture* tex, const Affine& toPixels, const Bounds& box, SDL_Color color, Reflection r = {}) {
  const Point corners[4] = {{box.xMin, box.yMin}, {box.xMax, box.yMin}, {box.xMax, box.yMax}, {box.xMin, box.yMax}};
  const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    Point p = toPixels.apply(corners[i]);
    const SDL_FPoint t{r.acrossX ? 1 - uv[i].x : uv[i].x, r.acrossY ? 1 - uv[i].y : uv[i].y};
    v[i] = SDL_Vertex{SDL_FPoint{p.x, p.y}, color, t};
  }
  static const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(rs().renderer, tex, v, 4, indices, 6);
}

// A textured object and, under the brightness filter, its white silhouette added on top.
// `tint` replaces the object's fill colour as the tint (a texture already in its colours is tinted white).
void drawTextured(const Texture& tex, const Texture* silhouette, const Affine& toPixels, const Bounds& box,
                  const DisplayObject& o, float alpha, const Color* tint = nullptr, Reflection r = {}) {
  if (tex.texture == nullptr) return;
  drawQuad(tex.texture, toPixels, box, vertexColor(tint ? *tint : o.fillColor(), alpha), r);
  if (!o.hasBrightness() || o.brightness() <= 0 || silhouette == nullptr || silhouette->texture == nullptr) return;
  SDL_BlendMode saved = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(silhouette->texture, &saved);
  SDL_SetTextureBlendMode(silhouette->texture, SDL_BLENDMODE_ADD);
  drawQuad(silhouette->texture, toPixels, box, vertexColor({255, 255, 255, o.fillColor().a}, alpha * o.brightness()),
           r);
  SDL_SetTextureBlendMode(silhouette->texture, saved);
}

// A picture with mirrored edges: its box, and around it as many reflected copies as reach the edges of what is
// being drawn (the visible area, or a scrolling view inside it). Each copy is the picture turned over across the
// edge it shares with its neighbour, so every seam joins a column (or a row) of pixels to itself.
void drawWithMirroredEdges(const Texture& tex, const Texture* silhouette, const Affine& toPixels, const Bounds& box,
                           const DisplayObject& o, float alpha) {
  Affine toLocal;
  const float w = box.width(), h = box.height();
  if (rs().clips.empty() || w <= 0 || h <= 0 || !toPixels.invert(toLocal)) {
    drawTextured(tex, silhouette, toPixels, box, o, alpha);
    return;
  }
  const SDL_Rect& clip = rs().clips.back();
  const Bounds area =
      transformedBounds(toLocal, Bounds{static_cast<float>(clip.x), static_cast<float>(clip.y),
                                        static_cast<float>(clip.x + clip.w), static_cast<float>(clip.y + clip.h)});
  static constexpr int kFarthest = 3;  // copies each way: enough for any window the game is shown in
  const auto span = [](float from, float to, float start, float size) {
    return std::pair{std::clamp(static_cast<int>(std::floor((from - start) / size)), -kFarthest, 0),
                     std::clamp(static_cast<int>(std::ceil((to - start) / size)) - 1, 0, kFarthest)};
  };
  const auto [left, right] = span(area.xMin, area.xMax, box.xMin, w);
  const auto [top, bottom] = span(area.yMin, area.yMax, box.yMin, h);
  for (int j = top; j <= bottom; ++j) {
    for (int i = left; i <= right; ++i) {
      const Bounds copy{box.xMin + static_cast<float>(i) * w, box.yMin + static_cast<float>(j) * h,
                        box.xMax + static_cast<float>(i) * w, box.yMax + static_cast<float>(j) * h};
      drawTextured(tex, silhouette, toPixels, copy, o, alpha, nullptr, {.acrossX = i % 2 != 0, .acrossY = j % 2 != 0});
    }
  }
}

void drawCircle(const Affine& toPixels, const Bounds& box, SDL_Color color) {
  float rx = box.width() / 2, ry = box.height() / 2;
  Point centre{box.centerX(), box.centerY()};
  // Enough segments that the edge looks round at this size on screen.
  float pixelRadius = std::sqrt(std::fabs(toPixels.determinant())) * std::max(rx, ry);
  int segments = std::clamp(static_cast<int>(pixelRadius / 3), 24, 160);
  // Storage kept from circle to circle: drawing a frame allocates nothing.
  static auto* vertices = new std::vector<SDL_Vertex>;
  static auto* indices = new std::vector<int>;
  std::vector<SDL_Vertex>& v = *vertices;
  std::vector<int>& idx = *indices;
  v.clear();
  idx.clear();
  v.reserve(static_cast<size_t>(segments) + 1);
  idx.reserve(static_cast<size_t>(segments) * 3);
  Point c = toPixels.apply(centre);
  v.push_back(SDL_Vertex{SDL_FPoint{c.x, c.y}, color, SDL_FPoint{0, 0}});
  for (int i = 0; i < segments; ++i) {
    float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
    Point p = toPixels.apply({centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)});
    v.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y}, color, SDL_FPoint{0, 0}});
    idx.insert(idx.end(), {0, 1 + i, 1 + (i + 1) % segments});
  }
  SDL_RenderGeometry(rs().renderer, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                     static_cast<int>(idx.size()));
}

void drawText(const Text& t, const Affine& toPixels, float alpha) {
  const TextRaster& r = textRaster(t);
  float scale = screen().scale;
  Bounds box = localBox(t);
  // An edged raster reaches `outline` pixels beyond the glyphs on every side and is already in its colours.
  const float edge = static_cast<float>(r.outline) / scale;
  const Color white{255, 255, 255, t.fillColor().a};
  const Color* tint = r.outline > 0 ? &white : nullptr;
  for (size_t i = 0; i < r.lineTextures.size(); ++i) {
    const Texture& tex = r.lineTextures[i];
    if (tex.texture == nullptr) continue;
    // Drawn at its content size, from pixels made at the screen's density: one texel per device pixel.
    float w = static_cast<float>(tex.width) / scale, h = static_cast<float>(tex.height) / scale;
    float left = box.xMin - edge;
    if (t.align() == Align::Center) left = box.xMin + (box.width() - w) / 2;
    if (t.align() == Align::Right) left = box.xMax - w + edge;
    float top = box.yMin + t.lineHeight() * static_cast<float>(i) - edge;
    drawTextured(tex, &tex, toPixels, Bounds{left, top, left + w, top + h}, t, alpha, tint);
  }
}

void setClip(const std::optional<SDL_Rect>& r) { SDL_RenderSetClipRect(rs().renderer, r ? &*r : nullptr); }

void drawObject(const DisplayObject& o, const Affine& parentToPixels, float parentAlpha) {
  if (!o.isVisible) return;
  float alpha = parentAlpha * std::clamp(o.alpha, 0.0f, 1.0f);
  if (alpha <= 0) return;
  Affine toPixels = parentToPixels * localTransform(o);
  switch (o.kind()) {
    case Kind::Group: {
      const auto& g = static_cast<const Group&>(o);
      bool clips = clipsChildren(o);
      if (clips) {
        Bounds b = transformedBounds(toPixels, clipBox(o));
        SDL_Rect r{static_cast<int>(std::floor(b.xMin)), static_cast<int>(std::floor(b.yMin)), 0, 0};
        r.w = static_cast<int>(std::ceil(b.xMax)) - r.x;
        r.h = static_cast<int>(std::ceil(b.yMax)) - r.y;
        if (!rs().clips.empty()) {
          SDL_Rect inner;
          if (!SDL_IntersectRect(&r, &rs().clips.back(), &inner)) return;  // wholly outside an outer view
          r = inner;
        }
        if (r.w <= 0 || r.h <= 0) return;
        rs().clips.push_back(r);
        setClip(r);
      }
      for (int i = 0; i < g.numChildren(); ++i) drawObject(*g.child(i), toPixels, alpha);
      if (clips) {
        rs().clips.pop_back();
        setClip(rs().clips.empty() ? std::nullopt : std::optional<SDL_Rect>(rs().clips.back()));
      }
      break;
    }
    case Kind::Image: {
      const auto& img = static_cast<const Image&>(o);
      const Texture& tex = imageTexture(img.file(), false);
      const Texture* white = o.hasBrightness() && o.brightness() > 0 ? &imageTexture(img.file(), true) : nullptr;
      if (img.mirroredEdges) {
        drawWithMirroredEdges(tex, white, toPixels, localBox(o), o, alpha);
      } else {
        drawTextured(tex, white, toPixels, localBox(o), o, alpha);
      }
      break;
    }
    case Kind::Video: {
      const std::string frame = o.drawnFile();
      if (frame.ends_with(".webm")) {
        if (const Texture* t = videoTexture(frame, o.drawnSeconds(), o.drawnRunning())) {
          drawTextured(*t, nullptr, toPixels, localBox(o), o, alpha);
        }
      } else if (!frame.empty()) {
        drawTextured(videoFrameTexture(frame), nullptr, toPixels, localBox(o), o, alpha);
      }
      break;
    }
    case Kind::Text: drawText(static_cast<const Text&>(o), toPixels, alpha); break;
    case Kind::Rect:
    case Kind::Circle: {
      Color c = o.hasBrightness() ? brightened(o.fillColor(), o.brightness()) : o.fillColor();
      if (o.kind() == Kind::Rect) {
        drawQuad(nullptr, toPixels, localBox(o), vertexColor(c, alpha));
      } else {
        drawCircle(toPixels, localBox(o), vertexColor(c, alpha));
      }
      break;
    }
  }
}

// The top colour down to the content area's top edge, a blend across the content area, the bottom colour below.
void drawBackdrop(SDL_Renderer* renderer) {
  const Backdrop& b = backdrop();
  if (b.top == Backdrop{}.top && b.bottom == Backdrop{}.bottom) return;  // black: the clear did it
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return;
  const auto colour = [](Color c) {
    return SDL_Color{static_cast<Uint8>(c.r), static_cast<Uint8>(c.g), static_cast<Uint8>(c.b), 255};
  };
  const Screen& sc = screen();
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  const float contentTop = std::clamp(sc.top - sc.minVisibleY * sc.scale, 0.0f, fh);
  const float contentBottom = std::clamp(sc.top + (sc.height - sc.minVisibleY) * sc.scale, contentTop, fh);
  const SDL_Color top = colour(b.top), bottom = colour(b.bottom);
  const SDL_Vertex v[8] = {{{0, 0}, top, {0, 0}},
                           {{fw, 0}, top, {0, 0}},
                           {{fw, contentTop}, top, {0, 0}},
                           {{0, contentTop}, top, {0, 0}},
                           {{fw, contentBottom}, bottom, {0, 0}},
                           {{0, contentBottom}, bottom, {0, 0}},
                           {{fw, fh}, bottom, {0, 0}},
                           {{0, fh}, bottom, {0, 0}}};
  const int indices[18] = {0, 1, 2, 0, 2, 3, 3, 2, 4, 3, 4, 5, 5, 4, 6, 5, 6, 7};
  SDL_RenderGeometry(renderer, nullptr, v, 8, indices, 18);
}

}  // namespace

}  // namespace drawing

using namespace drawing;

void setRenderer(SDL_Renderer* renderer) {
  if (renderer == rs().renderer) return;
  releaseRenderResources();
  rs().renderer = renderer;
  rs().glFinish = glFinishOf(renderer);
  rs().texturesDestroyed = false;
}

void releaseRenderResources() {
  dropPreparedPixels();
  freeSpentPixels();
  RenderState& s = rs();
  s.imagesByName.clear();
  s.silhouettesByName.clear();
  for (auto* cache : {&s.images, &s.silhouettes}) {
    for (auto& [path, tex] : *cache) destroy(tex);
    cache->clear();
  }
  for (auto& [slot, raster] : s.texts)
    for (Texture& tex : raster.lineTextures) destroy(tex);
  s.texts.clear();
  for (auto& [file, tex] : s.videoFrames) destroy(tex);
  s.videoFrames.clear();
  forgetVideoTextures();
}

void renderFrame(SDL_Renderer* renderer) {
  if (renderer == nullptr) return;
  checkOwnerThread("a frame drawn");
  setRenderer(renderer);
  freeSpentPixels();
  RenderState& s = rs();
  s.clips.clear();
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  const Screen& sc = screen();
  const Affine contentToPixels{
      sc.scale, 0, 0, sc.scale, sc.left - sc.minVisibleX * sc.scale, sc.top - sc.minVisibleY * sc.scale};
  // Nothing is drawn beyond the visible area: after a resize the window's extra space shows only the backdrop,
  // never what lies off screen.
  const PixelRect visible = visiblePixels(sc);
  // The backdrop fills the whole window, the bands beyond the backgrounds included; the content is drawn over it.
  // Under a background that covers the window it would never show: then it is left out.
  int w = 0, h = 0;
  const bool covered =
      SDL_GetRendererOutputSize(renderer, &w, &h) == 0 && visible.x == 0 && visible.y == 0 && visible.w == w &&
      visible.h == h &&
      firstDrawn(stage(), contentToPixels, 1, static_cast<float>(w), static_cast<float>(h)) == FirstDrawn::Covers;
  if (!covered) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    drawBackdrop(renderer);
  }
  s.clips.push_back(SDL_Rect{visible.x, visible.y, visible.w, visible.h});
  setClip(s.clips.back());
  drawObject(stage(), contentToPixels, 1);
  drawObject(overlay(), contentToPixels, 1);
  s.clips.clear();
  SDL_RenderSetClipRect(renderer, nullptr);
  sweepTextRasters();
  dropPreparedPixels();  // made for this frame: what it did not take is no longer wanted
  letTheDriverFreeDestroyedTextures();
}

}  // namespace eng::detail
