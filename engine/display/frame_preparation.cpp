// The first frame's pixels made ahead: while a window's renderer is being made, the pictures and texts the first
// scene shows are decoded and rasterised on the start-up's thread, and the frame then only uploads them.

#include <SDL.h>

#include <algorithm>
#include <unordered_set>

#include "base/assets.h"
#include "display/display_internal.h"
#include "display/render_state.h"

namespace eng::detail {

namespace drawing {

// What was made ahead and not taken is no longer wanted: spent.
void dropPreparedPixels() {
  RenderState& s = rs();
  // The surfaces only change owner here: they stay allocated in spentPixels until
  // freeSpentPixels() runs. A null surface, left by a failed decode, is skipped.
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

}  // namespace drawing

using namespace drawing;

// Owns every surface that paint() makes until keep() hands it over; whatever is still here at
// destruction is freed.
struct FramePreparation::Plan {
  struct Picture {
    std::vector<std::string> paths;  // the variants in the order they are tried
    // decoded[i] belongs to paths[i]; it may be shorter, since paint() stops at the first variant
    // that decodes.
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

  // Alpha multiplies down the tree: 0.5 inside a group at 0.5 arrives as 0.25. A hidden or fully
  // transparent group ends the walk for its whole subtree.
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
        // Only the first variant is looked up, so the list must not be empty.
        if (rs().images.count(p.paths.front()) == 0) pictures.push_back(std::move(p));
        break;
      }
      case Kind::Text: {
        const auto& t = static_cast<const Text&>(o);
        const RasterLook look = rasterLook(t);
        // A text whose held raster still fits needs no new one.
        if (auto it = rs().texts.find(t.slot()); it != rs().texts.end() && rasterFits(it->second, t, look)) break;
        TextRaster key = emptyRaster(t, look);
        // The fonts are looked up before key is moved into the Line below.
        const RasterFonts fonts = rasterFonts(key);
        texts.push_back(Line{t.slot(), std::move(key), fonts, {}});
        break;
      }
      default: break;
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

// With three paths of which the second decodes, decoded ends with two entries, the first holding
// null, and the third path is never read. Run it once per plan: a second run would append again
// and break the pairing with paths.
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
      // An entry already held for the path wins, and the new surface is freed.
      auto [it, fresh] = s.preparedPictures.emplace(p.paths[i], p.decoded[i]);
      if (!fresh && p.decoded[i].surface != nullptr) SDL_FreeSurface(p.decoded[i].surface);
    }
    // The map now holds the same pointers, so forgetting them here keeps the destructor from
    // freeing them again.
    p.decoded.clear();
  }
  for (auto& t : plan_->texts) {
    // Unlike pictures, the newer text replaces the one held for its slot, whose surfaces are freed
    // first.
    PreparedText& kept = s.preparedTexts[t.slot];
    for (SDL_Surface* line : kept.lines)
      if (line != nullptr) SDL_FreeSurface(line);
    kept = PreparedText{std::move(t.key), std::move(t.surfaces)};
    t.surfaces.clear();
  }
  plan_->texts.clear();
}

}  // namespace eng::detail
