// Drawing: every object as affine-transformed geometry in device pixels, so nested rotation, scale and the mirrored
// stage come out exact; the 480 x 320 content area letterboxed into the window.

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "display/fonts.h"
#include "display/image_codec.h"
#include "display/transform.h"
#include "internal.h"
#include "platform/platform.h"
#include "scene/scene.h"
#include "ui/ui.h"

namespace eng::detail {

namespace {

struct Texture {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;  // pixels
  bool opaque = false;        // every pixel fully opaque (looked at for pictures big enough to cover the window)
};

// A text's lines rasterised at the screen's density: white, which the fill colour tints when drawn; or, for a text
// with a dark edge, in the fill colour over its edge, `outline` pixels wider on every side.
struct TextRaster {
  uint32_t generation = 0;
  std::vector<std::string> lines;
  std::string font;
  int pixelSize = 0;
  int outline = 0;
  Color fill;  // only for a text with an edge: the colour its pixels were made in
  std::vector<Texture> lineTextures;
};

// A picture file's pixels as decoded, and whether they cover what lies under them (see coversOpaquely).
struct DecodedPicture {
  SDL_Surface* surface = nullptr;
  bool opaque = false;
};

// A text's lines rasterised ahead of its first frame, for the raster it will need then.
struct PreparedText {
  TextRaster key;  // without textures
  std::vector<SDL_Surface*> lines;
};

// Video frames change every few steps: only the latest few are kept.
constexpr size_t kVideoFramesKept = 4;

struct RenderState {
  SDL_Renderer* renderer = nullptr;
  std::unordered_map<std::string, Texture> images;       // by asset path; a null texture: the file is missing
  std::unordered_map<std::string, Texture> silhouettes;  // white copies of images, for the brightness filter
  // The same textures by the file name the game gave, for the density and asset folder below: a frame finds its
  // pictures without making a path for each. Emptied whenever a texture above goes.
  std::unordered_map<std::string, const Texture*> imagesByName, silhouettesByName;
  float namesScale = 0;
  std::string namesDir;
  std::unordered_map<uint32_t, TextRaster> texts;        // by the text's slot
  std::vector<std::pair<std::string, Texture>> videoFrames;  // most recent last
  std::vector<SDL_Rect> clips;                           // scrolling views being drawn, innermost last
  // Pixels made for the next frame before there was a renderer (see FramePreparation), taken as it draws.
  std::unordered_map<std::string, DecodedPicture> preparedPictures;  // by asset path; a null surface: unreadable
  std::unordered_map<uint32_t, PreparedText> preparedTexts;          // by the text's slot
  // Those pixels once uploaded, or not wanted: given back at the next frame, so that the one they were made for is
  // shown without waiting for their memory to go.
  std::vector<SDL_Surface*> spentPixels;
  bool texturesDestroyed = false;                        // since the driver last finished its work
  bool picturesReleased = false;                         // a left scene's pictures, since the heap was last given back
  void (*glFinish)() = nullptr;                          // the renderer's, when it is an OpenGL one
};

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

// Whether every pixel of the surface is fully opaque. Only pictures at least half the window's size each way are
// looked at: they are the ones that can cover the window (backgrounds), and the look costs a pass over the pixels.
bool coversOpaquely(SDL_Surface* s) {
  if (s == nullptr || s->w * 2 < screen().pixelWidth || s->h * 2 < screen().pixelHeight) return false;
  const SDL_PixelFormat* f = s->format;
  if (f->Amask == 0) return SDL_HasColorKey(s) == SDL_FALSE;
  if (f->BytesPerPixel != 4) return false;
  bool opaque = true;
  SDL_LockSurface(s);
  for (int row = 0; row < s->h && opaque; ++row) {
    const auto* px = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + row * s->pitch);
    for (int col = 0; col < s->w; ++col) {
      if ((px[col] & f->Amask) != f->Amask) {
        opaque = false;
        break;
      }
    }
  }
  SDL_UnlockSurface(s);
  return opaque;
}

// The file's pixels as SDL2_image decodes them; none when it is missing or unreadable, or without the library.
SDL_Surface* readPicture(const std::string& path) {
  const ImageCodec* codec = imageCodec();
  return codec != nullptr ? codec->Load(path.c_str()) : nullptr;
}

// A picture without alpha comes from the decoder in 24-bit RGB, which renderers take only in 32 bits. It is
// widened here to R, G, B and a spare byte, in that order in memory: the layout OpenGL takes as it stands (a
// background of the window uploads in a fifth of the time the other byte order takes on a software renderer), and
// one SDL has no quick conversion to, hence the loop. Done as the picture is decoded, on the thread that decodes
// it, so a picture made ahead reaches the first frame ready to upload.
void convertForUpload(DecodedPicture& d) {
  SDL_Surface* s = d.surface;
  if (s == nullptr || s->format->format != SDL_PIXELFORMAT_RGB24 || SDL_HasColorKey(s)) return;
  SDL_Surface* wide = SDL_CreateRGBSurfaceWithFormat(0, s->w, s->h, 32, SDL_PIXELFORMAT_BGR888);
  if (wide == nullptr) return;  // the renderer converts it then
  SDL_LockSurface(s);
  for (int row = 0; row < s->h; ++row) {
    const auto* from = static_cast<const uint8_t*>(s->pixels) + row * s->pitch;
    auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(wide->pixels) + row * wide->pitch);
    for (int col = 0; col < s->w; ++col, from += 3)
      to[col] = 0xFF000000u | uint32_t{from[2]} << 16 | uint32_t{from[1]} << 8 | from[0];
  }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  d.surface = wide;
}

DecodedPicture decodePicture(const std::string& path) {
  DecodedPicture d;
  d.surface = readPicture(path);
  d.opaque = coversOpaquely(d.surface);
  convertForUpload(d);
  return d;
}

Texture loadTexture(const std::string& path) {
  auto& prepared = rs().preparedPictures;
  DecodedPicture d;
  const auto it = prepared.find(path);
  const bool madeAhead = it != prepared.end();
  if (madeAhead) {
    d = it->second;
    prepared.erase(it);
  } else {
    d = decodePicture(path);
  }
  Texture t = textureFromSurface(d.surface, SDL_BLENDMODE_BLEND);
  t.opaque = t.texture != nullptr && d.opaque;
  if (d.surface != nullptr) {
    if (madeAhead) {
      rs().spentPixels.push_back(d.surface);
    } else {
      SDL_FreeSurface(d.surface);
    }
  }
  return t;
}

// The image's own pixels in white, keeping their coverage: drawn additively it brightens exactly the image.
Texture loadSilhouette(const std::string& path) {
  SDL_Surface* loaded = readPicture(path);
  if (loaded == nullptr) return {};
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (s == nullptr) return {};
  SDL_LockSurface(s);
  for (int row = 0; row < s->h; ++row) {
    auto* px = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + row * s->pitch);
    for (int col = 0; col < s->w; ++col) px[col] |= 0x00FFFFFFu;
  }
  SDL_UnlockSurface(s);
  Texture t = textureFromSurface(s, SDL_BLENDMODE_ADD);
  SDL_FreeSurface(s);
  return t;
}

const Texture& findOrLoadImage(const std::string& file, bool silhouette);

// The densest variant the screen needs, or the nearest density the asset folder has when that one is missing.
const Texture& imageTexture(const std::string& file, bool silhouette) {
  RenderState& st = rs();
  if (st.namesScale != screen().scale || st.namesDir != platform::assetDir()) {
    st.imagesByName.clear();
    st.silhouettesByName.clear();
    st.namesScale = screen().scale;
    st.namesDir = platform::assetDir();
  }
  auto& byName = silhouette ? st.silhouettesByName : st.imagesByName;
  if (auto named = byName.find(file); named != byName.end()) return *named->second;
  const Texture& t = findOrLoadImage(file, silhouette);
  byName.emplace(file, &t);
  return t;
}

const Texture& findOrLoadImage(const std::string& file, bool silhouette) {
  auto& cache = silhouette ? rs().silhouettes : rs().images;
  const std::vector<std::string> variants = imageVariants(file, screen().scale);
  std::string wanted = platform::assetPath(variants.front());
  auto it = cache.find(wanted);
  if (it != cache.end()) return it->second;
  Texture t;
  for (const std::string& variant : variants) {
    std::string path = platform::assetPath(variant);
    t = silhouette ? loadSilhouette(path) : loadTexture(path);
    if (t.texture != nullptr) break;
  }
  return cache[wanted] = t;
}

const Texture& videoFrameTexture(const std::string& file) {
  auto& frames = rs().videoFrames;
  auto it = std::find_if(frames.begin(), frames.end(), [&](const auto& f) { return f.first == file; });
  if (it != frames.end()) return it->second;
  if (frames.size() >= kVideoFramesKept) {
    destroy(frames.front().second);
    frames.erase(frames.begin());
  }
  frames.emplace_back(file, loadTexture(platform::assetPath(file)));
  return frames.back().second;
}

// The warm dark edge of the game's art, drawn round light texts so that they stand out from the sky and the
// pictures behind them. Two device pixels wide at least as the text is seen (one is lost in the glyphs' own
// smoothing), a little wider on the densest screens.
constexpr Color kTextEdge{59, 38, 24, 255};
constexpr float kTextEdgeUnits = 0.6f;

// Relative luminance of a colour (sRGB), for the contrast between two colours.
float luminance(Color c) {
  auto linear = [](int v) {
    const float f = static_cast<float>(v) / 255;
    return f <= 0.03928f ? f / 12.92f : std::pow((f + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

// The edge's width in the raster's pixels; 0 for a text too dark for an edge to show against its fill (the dark
// greys already stand out on the pale backgrounds). A text made at twice its size and shown at half gets an edge
// twice as wide in its raster, so every edge looks the same on screen.
int edgePixels(const Text& t) {
  const float fill = luminance(t.fillColor()), edge = luminance(kTextEdge);
  if ((fill + 0.05f) / (edge + 0.05f) < 2) return 0;
  const float onScreen = std::clamp(std::round(kTextEdgeUnits * screen().scale), 2.f, 4.f);
  const float ownScale = std::max({std::fabs(t.xScale), std::fabs(t.yScale), 0.25f});
  return std::clamp(static_cast<int>(std::lround(onScreen / ownScale)), 1, 8);
}

// One line in its fill colour laid over its dark edge.
SDL_Surface* renderEdgedLine(TTF_Font* font, TTF_Font* edgeFont, const std::string& line, Color fill, int edge) {
  SDL_Surface* inner = drawLine(font, line, SDL_Color{static_cast<Uint8>(fill.r), static_cast<Uint8>(fill.g),
                                                      static_cast<Uint8>(fill.b), 255});
  SDL_Surface* outer = drawLine(edgeFont, line, SDL_Color{kTextEdge.r, kTextEdge.g, kTextEdge.b, 255});
  if (inner == nullptr || outer == nullptr) {
    if (outer != nullptr) SDL_FreeSurface(outer);
    return inner;
  }
  SDL_Rect at{edge, edge, inner->w, inner->h};
  SDL_SetSurfaceBlendMode(inner, SDL_BLENDMODE_BLEND);
  SDL_BlitSurface(inner, nullptr, outer, &at);
  SDL_FreeSurface(inner);
  return outer;
}

// How a text's raster looks besides its lines and font: its size at the screen's density, its edge and colour.
struct RasterLook {
  int pixelSize = 0;
  int outline = 0;
  Color fill;
};
RasterLook rasterLook(const Text& t) {
  const int edge = edgePixels(t);
  return {std::max(1, static_cast<int>(std::lround(t.fontSize() * screen().scale))), edge,
          edge > 0 ? Color{t.fillColor().r, t.fillColor().g, t.fillColor().b, 255} : Color{}};
}

// Whether a raster was made for the text as it is now.
bool rasterFits(const TextRaster& r, const Text& t, const RasterLook& look) {
  return r.generation == t.generation() && r.lines == t.lines() && r.font == t.font() &&
         r.pixelSize == look.pixelSize && r.outline == look.outline && r.fill == look.fill;
}

TextRaster emptyRaster(const Text& t, const RasterLook& look) {
  return TextRaster{t.generation(), t.lines(), t.font(), look.pixelSize, look.outline, look.fill, {}};
}

// The fonts a raster is drawn with: the plain one, and the edge's own handle for an edged text.
struct RasterFonts {
  TTF_Font* font = nullptr;
  TTF_Font* edgeFont = nullptr;
};
RasterFonts rasterFonts(const TextRaster& r) {
  return {openFont(r.font, r.pixelSize), r.outline > 0 ? openFont(r.font, r.pixelSize, r.outline) : nullptr};
}

// One line's pixels: white, which the fill colour tints when drawn, or in its colours over its edge.
SDL_Surface* rasteriseLine(const TextRaster& r, RasterFonts fonts, const std::string& line) {
  if (fonts.font == nullptr || line.empty()) return nullptr;
  return r.outline > 0 ? renderEdgedLine(fonts.font, fonts.edgeFont, line, r.fill, r.outline)
                       : drawLine(fonts.font, line, SDL_Color{255, 255, 255, 255});
}

const TextRaster& textRaster(const Text& t) {
  const RasterLook look = rasterLook(t);
  TextRaster& r = rs().texts[t.slot()];
  if (rasterFits(r, t, look)) return r;
  for (Texture& tex : r.lineTextures) destroy(tex);
  r = emptyRaster(t, look);
  std::vector<SDL_Surface*> surfaces;
  auto& prepared = rs().preparedTexts;
  const auto it = prepared.find(t.slot());
  const bool madeAhead = it != prepared.end() && rasterFits(it->second.key, t, look);
  if (madeAhead) {
    surfaces = std::move(it->second.lines);
    prepared.erase(it);
  } else {
    const RasterFonts fonts = rasterFonts(r);
    for (const std::string& line : r.lines) surfaces.push_back(rasteriseLine(r, fonts, line));
  }
  for (SDL_Surface* s : surfaces) {
    r.lineTextures.push_back(textureFromSurface(s, SDL_BLENDMODE_BLEND));
    if (s == nullptr) continue;
    if (madeAhead) {
      rs().spentPixels.push_back(s);
    } else {
      SDL_FreeSurface(s);
    }
  }
  return r;
}

// Texts that are gone give their rasters back.
void sweepTextRasters() {
  for (auto it = rs().texts.begin(); it != rs().texts.end();) {
    DisplayObject* o = resolveSlot(it->first, it->second.generation);
    if (o == nullptr || o->kind() != Kind::Text) {
      for (Texture& tex : it->second.lineTextures) destroy(tex);
      it = rs().texts.erase(it);
    } else {
      ++it;
    }
  }
}

uint8_t channel(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

SDL_Color vertexColor(Color c, float alpha) {
  return {channel(static_cast<float>(c.r)), channel(static_cast<float>(c.g)), channel(static_cast<float>(c.b)),
          channel(static_cast<float>(c.a) * alpha)};
}

// The brightness filter on a flat colour: white added, weighted by the intensity.
Color brightened(Color c, float intensity) {
  auto add = [intensity](int v) { return std::min(255, static_cast<int>(std::lround(v + 255 * intensity))); };
  return {add(c.r), add(c.g), add(c.b), c.a};
}

void drawQuad(SDL_Texture* tex, const Affine& toPixels, const Bounds& box, SDL_Color color) {
  const Point corners[4] = {{box.xMin, box.yMin}, {box.xMax, box.yMin}, {box.xMax, box.yMax}, {box.xMin, box.yMax}};
  const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    Point p = toPixels.apply(corners[i]);
    v[i] = SDL_Vertex{SDL_FPoint{p.x, p.y}, color, uv[i]};
  }
  static const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(rs().renderer, tex, v, 4, indices, 6);
}

// A textured object and, under the brightness filter, its white silhouette added on top.
// `tint` replaces the object's fill colour as the tint (a texture already in its colours is tinted white).
void drawTextured(const Texture& tex, const Texture* silhouette, const Affine& toPixels, const Bounds& box,
                  const DisplayObject& o, float alpha, const Color* tint = nullptr) {
  if (tex.texture == nullptr) return;
  drawQuad(tex.texture, toPixels, box, vertexColor(tint ? *tint : o.fillColor(), alpha));
  if (!o.hasBrightness() || o.brightness() <= 0 || silhouette == nullptr || silhouette->texture == nullptr) return;
  SDL_BlendMode saved = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(silhouette->texture, &saved);
  SDL_SetTextureBlendMode(silhouette->texture, SDL_BLENDMODE_ADD);
  drawQuad(silhouette->texture, toPixels, box, vertexColor({255, 255, 255, o.fillColor().a}, alpha * o.brightness()));
  SDL_SetTextureBlendMode(silhouette->texture, saved);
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
      drawTextured(tex, white, toPixels, localBox(o), o, alpha);
      break;
    }
    case Kind::Video: {
      std::string frame = static_cast<const ui::VideoView&>(o).frameFile();
      if (!frame.empty()) drawTextured(videoFrameTexture(frame), nullptr, toPixels, localBox(o), o, alpha);
      break;
    }
    case Kind::Text:
      drawText(static_cast<const Text&>(o), toPixels, alpha);
      break;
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

// What was made ahead and not taken is no longer wanted: spent.
void dropPreparedPixels() {
  RenderState& s = rs();
  for (auto& [path, picture] : s.preparedPictures)
    if (picture.surface != nullptr) s.spentPixels.push_back(picture.surface);
  s.preparedPictures.clear();
  for (auto& [slot, text] : s.preparedTexts)
    for (SDL_Surface* line : text.lines)
      if (line != nullptr) s.spentPixels.push_back(line);
  s.preparedTexts.clear();
}

void freeSpentPixels() {
  for (SDL_Surface* surface : rs().spentPixels) SDL_FreeSurface(surface);
  rs().spentPixels.clear();
}

}  // namespace

struct FramePreparation::Plan {
  struct Picture {
    std::vector<std::string> paths;  // the variants in the order they are tried
    std::vector<DecodedPicture> decoded;
  };
  struct Line {
    uint32_t slot;
    TextRaster key;
    RasterFonts fonts;
    std::vector<SDL_Surface*> surfaces;
  };
  std::vector<Picture> pictures;
  std::unordered_set<std::string> seen;
  std::vector<Line> texts;

  void note(const DisplayObject& o, float parentAlpha) {
    if (!o.isVisible) return;
    const float alpha = parentAlpha * std::clamp(o.alpha, 0.0f, 1.0f);
    if (alpha <= 0) return;
    switch (o.kind()) {
      case Kind::Group: {
        const auto& g = static_cast<const Group&>(o);
        for (int i = 0; i < g.numChildren(); ++i) note(*g.child(i), alpha);
        break;
      }
      case Kind::Image: {
        const std::string& file = static_cast<const Image&>(o).file();
        if (!seen.insert(file).second) break;
        Picture p;
        for (const std::string& variant : imageVariants(file, screen().scale))
          p.paths.push_back(platform::assetPath(variant));
        if (rs().images.count(p.paths.front()) == 0) pictures.push_back(std::move(p));
        break;
      }
      case Kind::Text: {
        const auto& t = static_cast<const Text&>(o);
        const RasterLook look = rasterLook(t);
        if (auto it = rs().texts.find(t.slot()); it != rs().texts.end() && rasterFits(it->second, t, look)) break;
        TextRaster key = emptyRaster(t, look);
        const RasterFonts fonts = rasterFonts(key);
        texts.push_back(Line{t.slot(), std::move(key), fonts, {}});
        break;
      }
      default:
        break;
    }
  }
};

FramePreparation::FramePreparation() : plan_(std::make_unique<Plan>()) {
  plan_->note(stage(), 1);
  plan_->note(overlay(), 1);
}

FramePreparation::~FramePreparation() {
  for (auto& p : plan_->pictures)
    for (auto& d : p.decoded)
      if (d.surface != nullptr) SDL_FreeSurface(d.surface);
  for (auto& t : plan_->texts)
    for (SDL_Surface* line : t.surfaces)
      if (line != nullptr) SDL_FreeSurface(line);
}

void FramePreparation::paint() {
  for (auto& p : plan_->pictures) {
    for (const std::string& path : p.paths) {
      p.decoded.push_back(decodePicture(path));
      if (p.decoded.back().surface != nullptr) break;
    }
  }
  for (auto& t : plan_->texts)
    for (const std::string& line : t.key.lines) t.surfaces.push_back(rasteriseLine(t.key, t.fonts, line));
}

void FramePreparation::keep() {
  RenderState& s = rs();
  for (auto& p : plan_->pictures) {
    for (size_t i = 0; i < p.decoded.size(); ++i) {
      auto [it, fresh] = s.preparedPictures.emplace(p.paths[i], p.decoded[i]);
      if (!fresh && p.decoded[i].surface != nullptr) SDL_FreeSurface(p.decoded[i].surface);
    }
    p.decoded.clear();
  }
  for (auto& t : plan_->texts) {
    PreparedText& kept = s.preparedTexts[t.slot];
    for (SDL_Surface* line : kept.lines)
      if (line != nullptr) SDL_FreeSurface(line);
    kept = PreparedText{std::move(t.key), std::move(t.surfaces)};
    t.surfaces.clear();
  }
  plan_->texts.clear();
}

void setRenderer(SDL_Renderer* renderer) {
  if (renderer == rs().renderer) return;
  releaseRenderResources();
  rs().renderer = renderer;
  rs().glFinish = glFinishOf(renderer);
  rs().texturesDestroyed = false;
}

namespace {

// The cache keys of every picture an object on the stage or the overlay shows, drawn now or not (a hidden piece may
// be shown later): the scene on screen, the HUD it carries, the snowfall, the alert boxes.
void collectPictures(const DisplayObject& o, std::unordered_set<std::string>& keys) {
  if (o.kind() == Kind::Image) {
    const std::string& file = static_cast<const Image&>(o).file();
    keys.insert(platform::assetPath(imageVariant(file, screen().scale)));
  } else if (o.kind() == Kind::Group) {
    const auto& g = static_cast<const Group&>(o);
    for (int i = 0; i < g.numChildren(); ++i) collectPictures(*g.child(i), keys);
  }
}

}  // namespace

void releaseUnusedPictures() {
  RenderState& s = rs();
  if (s.images.empty() && s.silhouettes.empty()) return;
  std::unordered_set<std::string> used;
  collectPictures(stage(), used);
  collectPictures(overlay(), used);
  if (sceneManagerView().parent() == nullptr) collectPictures(sceneManagerView(), used);
  s.imagesByName.clear();
  s.silhouettesByName.clear();
  for (auto* cache : {&s.images, &s.silhouettes}) {
    for (auto it = cache->begin(); it != cache->end();) {
      if (used.count(it->first) != 0) {
        ++it;
        continue;
      }
      destroy(it->second);
      it = cache->erase(it);
      s.picturesReleased = true;
    }
  }
}

std::map<std::string, SDL_Texture*> heldPictures() {
  std::map<std::string, SDL_Texture*> held;
  for (const auto& [key, tex] : rs().images) held[key] = tex.texture;
  return held;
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
}

namespace {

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
  const SDL_Vertex v[8] = {{{0, 0}, top, {0, 0}},           {{fw, 0}, top, {0, 0}},
                           {{fw, contentTop}, top, {0, 0}}, {{0, contentTop}, top, {0, 0}},
                           {{fw, contentBottom}, bottom, {0, 0}}, {{0, contentBottom}, bottom, {0, 0}},
                           {{fw, fh}, bottom, {0, 0}},      {{0, fh}, bottom, {0, 0}}};
  const int indices[18] = {0, 1, 2, 0, 2, 3, 3, 2, 4, 3, 4, 5, 5, 4, 6, 5, 6, 7};
  SDL_RenderGeometry(renderer, nullptr, v, 8, indices, 18);
}

// What the first object a frame draws tells about the window: Covers when it is a picture without a see-through
// pixel or a solid rectangle, drawn opaque and square to the window, over the whole of it; then nothing under it
// (the clear, the backdrop) can show and neither needs drawing.
enum class FirstDrawn { NotYet, Covers, Leaves };

FirstDrawn firstDrawn(const DisplayObject& o, const Affine& parentToPixels, float parentAlpha, float w, float h) {
  if (!o.isVisible) return FirstDrawn::NotYet;
  const float alpha = parentAlpha * std::clamp(o.alpha, 0.0f, 1.0f);
  if (alpha <= 0) return FirstDrawn::NotYet;
  const Affine toPixels = parentToPixels * localTransform(o);
  const auto coversWindow = [&](Color c) {
    if (vertexColor(c, alpha).a != 255 || toPixels.b != 0 || toPixels.c != 0) return false;
    const Bounds b = transformedBounds(toPixels, localBox(o));
    constexpr float kEps = 1e-3f;
    return b.xMin <= kEps && b.yMin <= kEps && b.xMax >= w - kEps && b.yMax >= h - kEps;
  };
  switch (o.kind()) {
    case Kind::Group: {
      if (clipsChildren(o)) return FirstDrawn::Leaves;
      const auto& g = static_cast<const Group&>(o);
      for (int i = 0; i < g.numChildren(); ++i) {
        const FirstDrawn found = firstDrawn(*g.child(i), toPixels, alpha, w, h);
        if (found != FirstDrawn::NotYet) return found;
      }
      return FirstDrawn::NotYet;
    }
    case Kind::Image: {
      const Texture& tex = imageTexture(static_cast<const Image&>(o).file(), false);
      if (tex.texture == nullptr) return FirstDrawn::NotYet;  // a missing picture draws nothing
      return tex.opaque && coversWindow(o.fillColor()) ? FirstDrawn::Covers : FirstDrawn::Leaves;
    }
    case Kind::Rect:
      return coversWindow(o.fillColor()) ? FirstDrawn::Covers : FirstDrawn::Leaves;
    default:
      return FirstDrawn::Leaves;
  }
}

}  // namespace

void renderFrame(SDL_Renderer* renderer) {
  if (renderer == nullptr) return;
  setRenderer(renderer);
  freeSpentPixels();
  RenderState& s = rs();
  s.clips.clear();
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  const Screen& sc = screen();
  const Affine contentToPixels{sc.scale, 0, 0, sc.scale, sc.left - sc.minVisibleX * sc.scale,
                               sc.top - sc.minVisibleY * sc.scale};
  // Nothing is drawn beyond the visible area: after a resize the window's extra space shows only the backdrop,
  // never what lies off screen.
  const PixelRect visible = visiblePixels(sc);
  // The backdrop fills the whole window, the bands beyond the backgrounds included; the content is drawn over it.
  // Under a background that covers the window it would never show: then it is left out.
  int w = 0, h = 0;
  const bool covered = SDL_GetRendererOutputSize(renderer, &w, &h) == 0 && visible.x == 0 && visible.y == 0 &&
                       visible.w == w && visible.h == h &&
                       firstDrawn(stage(), contentToPixels, 1, static_cast<float>(w), static_cast<float>(h)) ==
                           FirstDrawn::Covers;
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
