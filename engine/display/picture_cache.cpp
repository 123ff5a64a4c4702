// Pictures: each file decoded once into a texture of the renderer (and, for the brightness filter, a white copy
// of it), at the density the screen needs; the latest video frames; the pictures no object shows any more given
// back when a scene is left.

#include <SDL.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>

#include "base/assets.h"
#include "display/display_internal.h"
#include "display/image_codec.h"
#include "display/render_state.h"

namespace eng::detail {
namespace drawing {
namespace {

// Video frames change every few steps: only the latest few are kept.
constexpr size_t kVideoFramesKept = 4;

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
// A picture asked for as NAME.png may be kept as NAME.webp, the same pixels in lossless WebP (the web edition's
// asset package is): that file is read when there is no PNG.
SDL_Surface* readPicture(const std::string& path) {
  const ImageCodec* codec = imageCodec();
  if (codec == nullptr) return nullptr;
  if (SDL_Surface* s = codec->Load(path.c_str())) return s;
  constexpr std::string_view kPng = ".png";
  if (!path.ends_with(kPng)) return nullptr;
  return codec->Load((path.substr(0, path.size() - kPng.size()) + ".webp").c_str());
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

}  // namespace

DecodedPicture decodePicture(const std::string& path) {
  DecodedPicture d;
  d.surface = readPicture(path);
  d.opaque = coversOpaquely(d.surface);
  convertForUpload(d);
  return d;
}

namespace {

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

}  // namespace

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

namespace {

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

}  // namespace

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
}  // namespace drawing

using namespace drawing;

void releaseUnusedPictures(const DisplayObject* alsoShown) {
  RenderState& s = rs();
  if (s.images.empty() && s.silhouettes.empty()) return;
  std::unordered_set<std::string> used;
  collectPictures(stage(), used);
  collectPictures(overlay(), used);
  if (alsoShown != nullptr) collectPictures(*alsoShown, used);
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

}  // namespace eng::detail
