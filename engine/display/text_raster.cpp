// Text rasters: each text's lines drawn once into textures at the screen's density, white for the fill colour to
// tint or, for a light text, in its colour over a dark edge; made again only when the text or the density
// changes, and given back when the text is gone.

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "display/display_internal.h"
#include "display/render_state.h"

namespace eng::detail::drawing {

namespace {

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
  SDL_Surface* inner = drawLine(
      font, line, SDL_Color{static_cast<Uint8>(fill.r), static_cast<Uint8>(fill.g), static_cast<Uint8>(fill.b), 255});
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

}  // namespace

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

}  // namespace eng::detail::drawing
