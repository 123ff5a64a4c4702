/*
 * Stands in for the SDL calls that draw and that make or destroy textures, so an engine frame can
 * be recorded and then replayed by bare SDL2 or written out as text. Each wrapper notes what it
 * sees and passes the call on to the real SDL function. While recordEngineFrame runs the engine,
 * the drawing wrappers append to its list of calls; textures are tracked at all times. FloorFrame
 * and describeFrame both take that list and query the engine's textures through it, so they must
 * run while those textures are alive.
 */
#include "frame.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "internal.h"

namespace {

// gCalls points at a local vector of recordEngineFrame and is valid only while gRecording is true;
// the wrappers test the flag, not the pointer.
bool gRecording = false;
std::vector<bench::DrawCall>* gCalls = nullptr;

// RTLD_NEXT finds the next definition after this binary in the search order. A plain lookup by
// name could return the wrapper itself and recurse without end.
template <class F>
F real(const char* name) {
  static_assert(sizeof(F) == sizeof(void*));
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// Every texture alive, with its size in bytes at four bytes a pixel.
std::map<SDL_Texture*, long>& liveTextures() {
  static std::map<SDL_Texture*, long> textures;
  return textures;
}
long gMade = 0;
// A failed creation (null) counts for nothing. A 64 x 64 texture is entered as 4 * 64 * 64 = 16384
// bytes, whatever its format.
void made(SDL_Texture* t) {
  if (t != nullptr) ++gMade;
  int w = 0, h = 0;
  if (t != nullptr && SDL_QueryTexture(t, nullptr, nullptr, &w, &h) == 0) liveTextures()[t] = 4L * w * h;
}

using GeometryFn = int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Vertex*, int, const int*, int);
using FromSurfaceFn = SDL_Texture* (*)(SDL_Renderer*, SDL_Surface*);
using CreateFn = SDL_Texture* (*)(SDL_Renderer*, Uint32, int, int, int);
using DestroyFn = void (*)(SDL_Texture*);
using ClearFn = int (*)(SDL_Renderer*);
using ClipFn = int (*)(SDL_Renderer*, const SDL_Rect*);

}  // namespace

// The engine's drawing calls pass through here on their way to SDL, so a frame can be recorded.
extern "C" {
int SDL_RenderGeometry(SDL_Renderer* r, SDL_Texture* t, const SDL_Vertex* v, int nv, const int* idx, int ni) {
  static const GeometryFn next = real<GeometryFn>("SDL_RenderGeometry");
  if (gRecording) {
    bench::DrawCall c{.kind = bench::DrawCall::Geometry, .texture = t};
    // The blend mode belongs to the texture and may change before its next draw, so it is read
    // now. The vertices and indices are copied because the caller's arrays need not outlive the
    // call.
    if (t != nullptr) SDL_GetTextureBlendMode(t, &c.blend);
    c.vertices.assign(v, v + nv);
    if (idx != nullptr) c.indices.assign(idx, idx + ni);
    gCalls->push_back(std::move(c));
  }
  return next(r, t, v, nv, idx, ni);
}

SDL_Texture* SDL_CreateTextureFromSurface(SDL_Renderer* r, SDL_Surface* surface) {
  static const FromSurfaceFn next = real<FromSurfaceFn>("SDL_CreateTextureFromSurface");
  SDL_Texture* t = next(r, surface);
  made(t);
  return t;
}

SDL_Texture* SDL_CreateTexture(SDL_Renderer* r, Uint32 format, int access, int w, int h) {
  static const CreateFn next = real<CreateFn>("SDL_CreateTexture");
  SDL_Texture* t = next(r, format, access, w, h);
  made(t);
  return t;
}

void SDL_DestroyTexture(SDL_Texture* t) {
  static const DestroyFn next = real<DestroyFn>("SDL_DestroyTexture");
  // Erased before SDL frees it, as a later texture may be given the same address.
  liveTextures().erase(t);
  next(t);
}

int SDL_RenderClear(SDL_Renderer* r) {
  static const ClearFn next = real<ClearFn>("SDL_RenderClear");
  if (gRecording) gCalls->push_back({.kind = bench::DrawCall::Clear});
  return next(r);
}

int SDL_RenderSetClipRect(SDL_Renderer* r, const SDL_Rect* rect) {
  static const ClipFn next = real<ClipFn>("SDL_RenderSetClipRect");
  if (gRecording) {
    bench::DrawCall c{.kind = bench::DrawCall::Clip, .clipped = rect != nullptr};
    if (rect != nullptr) c.clip = *rect;
    gCalls->push_back(c);
  }
  return next(r, rect);
}
}

namespace bench {

namespace {

struct Box {
  float x0, y0, x1, y1;
};
Box boxOf(const DrawCall& c) {
  // Starts inside out so that the first vertex sets all four sides. A call without vertices keeps
  // this box, which covers nothing.
  Box b{1e9f, 1e9f, -1e9f, -1e9f};
  for (const SDL_Vertex& v : c.vertices) {
    b.x0 = std::min(b.x0, v.position.x);
    b.y0 = std::min(b.y0, v.position.y);
    b.x1 = std::max(b.x1, v.position.x);
    b.y1 = std::max(b.y1, v.position.y);
  }
  return b;
}
bool covers(const Box& b, int w, int h) { return b.x0 <= 0 && b.y0 <= 0 && b.x1 >= w && b.y1 >= h; }
// Looks at the vertex colours alone, not at the texture's pixels.
bool opaque(const DrawCall& c) {
  return std::all_of(c.vertices.begin(), c.vertices.end(), [](const SDL_Vertex& v) { return v.color.a == 255; });
}

}  // namespace

TextureCount texturesAlive() {
  TextureCount c{.made = gMade};
  for (const auto& [t, bytes] : liveTextures()) {
    ++c.count;
    c.bytes += bytes;
  }
  return c;
}

void forgetTextures() {
  // Drops only the records and destroys nothing: SDL has already freed these textures with their
  // renderer.
  liveTextures().clear();
  gMade = 0;
}

std::vector<DrawCall> recordEngineFrame(SDL_Renderer* renderer) {
  std::vector<DrawCall> calls;
  gCalls = &calls;
  gRecording = true;
  drawEngineFrame(renderer);
  gRecording = false;
  gCalls = nullptr;
  finishFrame(renderer);
  return calls;
}

std::string describeFrame(const std::vector<DrawCall>& calls) {
  std::string out;
  char line[160];
  std::map<SDL_Texture*, int> ids;
  // Textures come first, so that the reader has each one before a geometry line names it. Ids
  // follow the order of first use: 0, 1, 2 and so on.
  for (const DrawCall& c : calls) {
    if (c.kind != DrawCall::Geometry || c.texture == nullptr || ids.count(c.texture) != 0) continue;
    const int id = static_cast<int>(ids.size());
    ids[c.texture] = id;
    int w = 1, h = 1;
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    SDL_QueryTexture(c.texture, &format, nullptr, &w, &h);
    SDL_ScaleMode scale = SDL_ScaleModeLinear;
    SDL_GetTextureScaleMode(c.texture, &scale);
    std::snprintf(line, sizeof line, "texture %d %d %d %u %d\n", id, w, h, format, static_cast<int>(scale));
    out += line;
  }
  for (const DrawCall& c : calls) {
    switch (c.kind) {
      case DrawCall::Clear: out += "clear\n"; break;
      case DrawCall::Clip:
        if (c.clipped) {
          std::snprintf(line, sizeof line, "clip %d %d %d %d\n", c.clip.x, c.clip.y, c.clip.w, c.clip.h);
        } else {
          std::snprintf(line, sizeof line, "clip none\n");
        }
        out += line;
        break;
      case DrawCall::Geometry:
        // The lookup cannot throw, since the first pass gave an id to every texture that a
        // geometry call uses.
        std::snprintf(line, sizeof line, "geometry %d %d %zu %zu\n", c.texture ? ids.at(c.texture) : -1,
                      static_cast<int>(c.blend), c.vertices.size(), c.indices.size());
        out += line;
        for (const SDL_Vertex& v : c.vertices) {
          // Nine significant digits are enough for a float to read back exactly.
          std::snprintf(line, sizeof line, "%.9g %.9g %d %d %d %d %.9g %.9g\n", v.position.x, v.position.y, v.color.r,
                        v.color.g, v.color.b, v.color.a, v.tex_coord.x, v.tex_coord.y);
          out += line;
        }
        for (int i : c.indices) out += std::to_string(i) + " ";
        // Without indices this leaves an empty line, which the reader in floor.cpp passes over as
        // no known kind.
        out += "\n";
        break;
    }
  }
  return out;
}

void drawEngineFrame(SDL_Renderer* renderer) {
  SDL_SetRenderTarget(renderer, nullptr);
  eng::detail::renderFrame(renderer);
}

void finishFrame(SDL_Renderer* renderer) {
  using FinishFn = void (*)();
  static const auto glFinish = reinterpret_cast<FinishFn>(SDL_GL_GetProcAddress("glFinish"));
  // The order matters: the flush hands SDL's batched commands to the driver, and only then can
  // glFinish wait for them. Without OpenGL the wait is skipped.
  SDL_RenderFlush(renderer);
  if (glFinish != nullptr) glFinish();
  SDL_RenderPresent(renderer);
}

FloorFrame::FloorFrame(SDL_Renderer* renderer, std::vector<DrawCall> calls) : renderer_(renderer) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  // Shapes drawn under the first picture that covers the whole window (the window's backdrop under a background)
  // are never seen: the floor leaves them out.
  size_t firstCover = 0;
  for (size_t i = 0; i < calls.size() && firstCover == 0; ++i)
    if (calls[i].kind == DrawCall::Geometry && calls[i].texture != nullptr && opaque(calls[i]) &&
        calls[i].blend == SDL_BLENDMODE_BLEND && covers(boxOf(calls[i]), w, h))
      firstCover = i;
  std::map<SDL_Texture*, SDL_Texture*> mine;
  for (size_t i = 0; i < calls.size(); ++i) {
    DrawCall c = calls[i];
    // Only untextured shapes are dropped. For a clear, a shape and a covering picture, firstCover
    // is 2 and the shape at 1 goes, while the clear stays.
    if (c.kind == DrawCall::Geometry && c.texture == nullptr && i < firstCover) continue;
    if (c.kind == DrawCall::Geometry && c.texture != nullptr) {
      // One copy for each engine texture, however many quads draw it.
      auto [it, fresh] = mine.try_emplace(c.texture, nullptr);
      if (fresh) {
        int tw = 1, th = 1;
        Uint32 format = SDL_PIXELFORMAT_ARGB8888;
        SDL_QueryTexture(c.texture, &format, nullptr, &tw, &th);
        SDL_ScaleMode scale = SDL_ScaleModeLinear;
        SDL_GetTextureScaleMode(c.texture, &scale);
        // This goes through the wrapper above, so the floor's copies are counted by texturesAlive
        // too.
        SDL_Texture* t = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, tw, th);
        if (t != nullptr) {
          // Soft-edged content like the game's drawings; what the pixels hold costs nothing when drawn.
          std::vector<Uint32> pixels(static_cast<size_t>(tw) * th);
          for (int y = 0; y < th; ++y)
            for (int x = 0; x < tw; ++x)
              pixels[static_cast<size_t>(y) * tw + x] = ((x + y) % 4 ? 0xFF000000u : 0x80000000u) | 0x4080C0u;
          SDL_UpdateTexture(t, nullptr, pixels.data(), tw * 4);
          SDL_SetTextureScaleMode(t, scale);
          own_.push_back(t);
        }
        it->second = t;
      }
      c.texture = it->second;
      ++quads_;
    } else if (c.kind == DrawCall::Geometry) {
      ++shapes_;
    }
    calls_.push_back(std::move(c));
  }
}

FloorFrame::~FloorFrame() {
  // Must run before the renderer is destroyed, because SDL frees a renderer's textures along with
  // it.
  for (SDL_Texture* t : own_) SDL_DestroyTexture(t);
}

void FloorFrame::draw() const {
  SDL_SetRenderTarget(renderer_, nullptr);
  // The draw colour and blend mode are not in the recording, so they are set here: clears use the
  // colour, and shapes without a texture use the blend mode.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  for (const DrawCall& c : calls_) {
    switch (c.kind) {
      case DrawCall::Clear: SDL_RenderClear(renderer_); break;
      case DrawCall::Clip: SDL_RenderSetClipRect(renderer_, c.clipped ? &c.clip : nullptr); break;
      case DrawCall::Geometry:
        // Set before every draw, since calls sharing one copy may have been recorded with
        // different modes.
        if (c.texture != nullptr) SDL_SetTextureBlendMode(c.texture, c.blend);
        SDL_RenderGeometry(renderer_, c.texture, c.vertices.data(), static_cast<int>(c.vertices.size()),
                           c.indices.empty() ? nullptr : c.indices.data(), static_cast<int>(c.indices.size()));
        break;
    }
  }
}

}  // namespace bench
