// Measuring lines of text with FreeType and HarfBuzz, as SDL_ttf lays them out when it draws them.
//
// SDL_ttf measures a line by shaping it with HarfBuzz, whose advances come from FreeType glyph loads, and then
// loads every glyph a second time for its own cache; with the game font's hinting each load runs the glyph's
// program, so the first measure of every letter at every size cost two runs of it. Here each glyph is loaded once
// per size and kept (advance, left edge, width), HarfBuzz takes its advances from that cache, and the line is
// placed as SDL_ttf places it: each glyph at its pen position (whole pixels, rounded down) plus its left edge, the
// line from the leftmost ink to the rightmost ink or the pen's end, whichever lies further right.
//
// The glyph's program is not run at all. FreeType's hinting moves the game font's outlines only up and down (its
// interpreter leaves a TrueType font's horizontal moves out), so the three numbers across are those of the outline
// as drawn, grid-fitted as FreeType fits them: the advance rounded to a whole pixel, the ink's left and right edges
// rounded out to whole pixels. Checked, not assumed: for every glyph of the font at every pixel size from 4 to
// 450 they equal the hinted glyph's, and lines measured here equal TTF_SizeUTF8 and TTF_FontLineSkip (every
// character of the font, characters it lacks, blanks, bytes that are not UTF-8). A test holds lines to it.

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "base/assets.h"
#include "display/fonts.h"
#include "display/text_library.h"

namespace eng::detail {

namespace {

// FreeType's 26.6 fixed point to whole pixels, rounded down and up.
int floorPixels(long v) { return static_cast<int>((v & -64) / 64); }
int ceilPixels(long v) { return static_cast<int>(((v + 63) & -64) / 64); }

// Our own instance of the FreeType that SDL_ttf draws with.
FT_Library freetype(const TextLibrary& t) {
  static FT_Library library = [&t] {
    FT_Library l = nullptr;
    if (t.FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }();
  return library;
}

}  // namespace

class MeasuringFont {
 public:
  explicit MeasuringFont(const TextLibrary& t) : t_(t) {}

  // Opened from the file's bytes (kept by fontFile for the whole process); false when FreeType cannot read them.
  bool open(const std::string& bytes, int pixelSize) {
    if (freetype(t_) == nullptr || t_.FT_New_Memory_Face(freetype(t_), reinterpret_cast<const FT_Byte*>(bytes.data()),
                                                         static_cast<FT_Long>(bytes.size()), 0, &face_) != 0) {
      return false;
    }
    // As SDL_ttf sizes a scalable font: the size in points at 72 dots per inch.
    if (!FT_IS_SCALABLE(face_) || t_.FT_Set_Char_Size(face_, 0, static_cast<FT_F26Dot6>(pixelSize) * 64, 0, 0) != 0) {
      return false;
    }
    lineSkip_ = ceilPixels(t_.FT_MulFix(face_->height, face_->size->metrics.y_scale));
    glyphs_.resize(static_cast<size_t>(face_->num_glyphs));  // never grows again: measuring allocates nothing
    // HarfBuzz over the same face (its scale, cmap and kerning), with the advances taken from the glyph cache;
    // anything else it might ask the face (a mark's extents) it asks with SDL_ttf's own flags.
    hb_font_t* shaping = t_.hb_ft_font_create_referenced(face_);
    t_.hb_ft_font_set_load_flags(shaping, FT_LOAD_DEFAULT);
    font_ = t_.hb_font_create_sub_font(shaping);
    t_.hb_font_destroy(shaping);
    t_.hb_font_set_funcs(font_, advanceFuncs(t_), this, nullptr);
    buffer_ = t_.hb_buffer_create();
    return t_.hb_buffer_allocation_successful(buffer_);
  }

  int width(std::string_view line) {
    t_.hb_buffer_clear_contents(buffer_);
    t_.hb_buffer_set_direction(buffer_, HB_DIRECTION_LTR);
    t_.hb_buffer_add_utf8(buffer_, line.data(), static_cast<int>(line.size()), 0, static_cast<int>(line.size()));
    t_.hb_buffer_guess_segment_properties(buffer_);
    t_.hb_shape(font_, buffer_, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = t_.hb_buffer_get_glyph_infos(buffer_, &count);
    const hb_glyph_position_t* pos = t_.hb_buffer_get_glyph_positions(buffer_, &count);
    long pen = 0;
    int minX = 0, maxX = 0;
    for (unsigned i = 0; i < count; ++i) {
      const Glyph& g = glyph(info[i].codepoint);
      const int left = floorPixels(pen + pos[i].x_offset) + g.left;
      pen += pos[i].x_advance;
      minX = std::min(minX, left);
      maxX = std::max(maxX, left + g.width);
    }
    maxX = std::max(maxX, floorPixels(pen));  // blanks at the end take their room
    return maxX - minX;
  }

  int lineSkip() const { return lineSkip_; }

 private:
  struct Glyph {
    bool loaded = false;
    long advance = 0;  // 26.6, a whole pixel
    int left = 0, width = 0;
  };

  const Glyph& glyph(unsigned index) {
    static const Glyph none;
    if (index >= glyphs_.size()) return none;
    Glyph& g = glyphs_[index];
    if (!g.loaded) {
      g.loaded = true;
      if (t_.FT_Load_Glyph(face_, index, FT_LOAD_NO_HINTING) == 0) {
        FT_BBox ink{};
        t_.FT_Outline_Get_CBox(&face_->glyph->outline, &ink);  // nothing for a blank
        g.advance = (face_->glyph->advance.x + 32) & -64;
        g.left = floorPixels(ink.xMin);
        g.width = ceilPixels(ink.xMax) - floorPixels(ink.xMin);
      }
    }
    return g;
  }

  static hb_position_t advanceOf(hb_font_t*, void* font, hb_codepoint_t glyph, void*) {
    return static_cast<hb_position_t>(static_cast<MeasuringFont*>(font)->glyph(glyph).advance);
  }
  static hb_font_funcs_t* advanceFuncs(const TextLibrary& t) {
    static hb_font_funcs_t* funcs = [&t] {
      hb_font_funcs_t* f = t.hb_font_funcs_create();
      t.hb_font_funcs_set_glyph_h_advance_func(f, advanceOf, nullptr, nullptr);
      t.hb_font_funcs_make_immutable(f);
      return f;
    }();
    return funcs;
  }

  const TextLibrary& t_;
  FT_Face face_ = nullptr;
  hb_font_t* font_ = nullptr;
  hb_buffer_t* buffer_ = nullptr;
  std::vector<Glyph> glyphs_;
  int lineSkip_ = 0;
};

MeasuringFont* openMeasuringFont(const std::string& name, int pixelSize) {
  if (pixelSize <= 0) return nullptr;
  // By asset folder, name and size; a file that cannot be read is remembered too. Kept for the process, like the
  // drawing fonts (FreeType reads the face from fontFile's bytes, which stay).
  using Key = std::tuple<std::string, std::string, int>;
  static auto* fonts = new std::map<Key, std::unique_ptr<MeasuringFont>, std::less<>>;
  const std::string& dir = platform::assetDir();
  const auto key = std::make_tuple(std::string_view(dir), std::string_view(name), pixelSize);
  auto it = fonts->find(key);
  if (it != fonts->end()) return it->second.get();
  // Without the text library, or its file, there is none.
  std::unique_ptr<MeasuringFont> font;
  if (const TextLibrary* text = textLibrary()) {
    font = std::make_unique<MeasuringFont>(*text);
    const std::string& bytes = fontFile(dir + "/" + name + ".ttf");
    if (bytes.empty() || !font->open(bytes, pixelSize)) font.reset();
  }
  return fonts->emplace(Key{dir, name, pixelSize}, std::move(font)).first->second.get();
}

int lineWidth(MeasuringFont& font, std::string_view line) { return font.width(line); }
int lineSkip(const MeasuringFont& font) { return font.lineSkip(); }

}  // namespace eng::detail
