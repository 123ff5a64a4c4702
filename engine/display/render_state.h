#pragma once
// What the drawing layer's files share: the renderer's caches (pictures, text rasters, video frames), the pixels
// made ahead for the first frame, and the pieces each file provides to the others. Only for display/.

#include <SDL.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "display/display.h"
#include "display/fonts.h"
#include "display/transform.h"

namespace eng::detail::drawing {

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

struct RenderState {
  SDL_Renderer* renderer = nullptr;
  std::unordered_map<std::string, Texture> images;       // by asset path; a null texture: the file is missing
  std::unordered_map<std::string, Texture> silhouettes;  // white copies of images, for the brightness filter
  // The same textures by the file name the game gave, for the density and asset folder below: a frame finds its
  // pictures without making a path for each. Emptied whenever a texture above goes.
  std::unordered_map<std::string, const Texture*> imagesByName, silhouettesByName;
  float namesScale = 0;
  std::string namesDir;
  std::unordered_map<uint32_t, TextRaster> texts;            // by the text's slot
  std::vector<std::pair<std::string, Texture>> videoFrames;  // most recent last
  std::vector<SDL_Rect> clips;                               // scrolling views being drawn, innermost last
  // Pixels made for the next frame before there was a renderer (see FramePreparation), taken as it draws.
  std::unordered_map<std::string, DecodedPicture> preparedPictures;  // by asset path; a null surface: unreadable
  std::unordered_map<uint32_t, PreparedText> preparedTexts;          // by the text's slot
  // Those pixels once uploaded, or not wanted: given back at the next frame, so that the one they were made for is
  // shown without waiting for their memory to go.
  std::vector<SDL_Surface*> spentPixels;
  bool texturesDestroyed = false;  // since the driver last finished its work
  bool picturesReleased = false;   // a left scene's pictures, since the heap was last given back
  void (*glFinish)() = nullptr;    // the renderer's, when it is an OpenGL one
};
RenderState& rs();

// ---- The renderer's resources (render.cpp) ----
// Gives a texture back; the driver is then let free its memory after the frame (letTheDriverFreeDestroyedTextures).
void destroy(Texture& t);
Texture textureFromSurface(SDL_Surface* surface, SDL_BlendMode blend);
SDL_Color vertexColor(Color c, float alpha);

// ---- Pictures: decoding and the texture cache (picture_cache.cpp) ----
DecodedPicture decodePicture(const std::string& path);
// The densest variant the screen needs, or the nearest density the asset folder has when that one is missing; a
// null texture when the file is missing. `silhouette`: its white copy, for the brightness filter.
const Texture& imageTexture(const std::string& file, bool silhouette);
const Texture& videoFrameTexture(const std::string& file);
// A video file's picture at a time (video_texture.cpp): in the browser, its own decoder's, running on by itself
// while the view plays; null while it has none yet, and always elsewhere (the desktop's clips are frames).
const Texture* videoTexture(const std::string& file, float seconds, bool running);
// Gives back every video's texture and, in the browser, its decoder.
void forgetVideoTextures();

// ---- Text rasters (text_raster.cpp) ----
// How a text's raster looks besides its lines and font: its size at the screen's density, its edge and colour.
struct RasterLook {
  int pixelSize = 0;
  int outline = 0;
  Color fill;
};
RasterLook rasterLook(const Text& t);
// Whether a raster was made for the text as it is now.
bool rasterFits(const TextRaster& r, const Text& t, const RasterLook& look);
TextRaster emptyRaster(const Text& t, const RasterLook& look);
// The fonts a raster is drawn with: the plain one, and the edge's own handle for an edged text.
struct RasterFonts {
  TTF_Font* font = nullptr;
  TTF_Font* edgeFont = nullptr;
};
RasterFonts rasterFonts(const TextRaster& r);
// One line's pixels: white, which the fill colour tints when drawn, or in its colours over its edge.
SDL_Surface* rasteriseLine(const TextRaster& r, RasterFonts fonts, const std::string& line);
// The text's raster as it is now, made (or taken from the pixels made ahead) when it changed.
const TextRaster& textRaster(const Text& t);
// Texts that are gone give their rasters back.
void sweepTextRasters();

// ---- The pixels made ahead for the first frame (frame_preparation.cpp) ----
// What was made ahead and not taken is no longer wanted: spent.
void dropPreparedPixels();
void freeSpentPixels();

// ---- Skipping what an opaque picture covers (opaque_cover.cpp) ----
// What the first object a frame draws tells about the window: Covers when it is a picture without a see-through
// pixel or a solid rectangle, drawn opaque and square to the window, over the whole of it; then nothing under it
// (the clear, the backdrop) can show and neither needs drawing.
enum class FirstDrawn { NotYet, Covers, Leaves };
FirstDrawn firstDrawn(const DisplayObject& o, const Affine& parentToPixels, float parentAlpha, float w, float h);

}  // namespace eng::detail::drawing
