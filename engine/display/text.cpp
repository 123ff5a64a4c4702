// Texts: fonts, measuring and word wrapping.
//
// Layout is measured at a fixed reference size, never at the screen's density, so a text wraps the same way in
// every window size and every run (the headless runs must repeat exactly).

#include <cmath>
#include <map>
#include <string_view>
#include <tuple>

#include "base/assets.h"
#include "display/display.h"
#include "display/fonts.h"
#include "display/text_library.h"

namespace eng {

namespace detail {

namespace {

// Fonts by asset folder, name, pixel size and outline; looked up by views of those, so finding an open font
// allocates nothing.
struct FontKey {
  std::string dir, name;
  int size, outline;
};
struct FontKeyView {
  std::string_view dir, name;
  int size, outline;
};
template <class K>
auto ordered(const K& k) {
  return std::tuple<std::string_view, std::string_view, int, int>(k.dir, k.name, k.size, k.outline);
}
struct FontKeyLess {
  using is_transparent = void;
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    return ordered(a) < ordered(b);
  }
};

}  // namespace

// Read once and kept: every size is opened from memory, so neither opening a size nor loading its glyphs reads the
// file again (a glyph loaded from the file costs a seek and a read each).
const std::string& fontFile(const std::string& path) {
  static auto* files = new std::map<std::string, std::string, std::less<>>;
  auto it = files->find(path);
  if (it == files->end()) {
    std::string bytes;
    if (!platform::impl::readFile(path, bytes)) bytes.clear();
    it = files->emplace(path, std::move(bytes)).first;
  }
  return it->second;
}

TTF_Font* openFont(const std::string& name, int pixelSize, int outline) {
  static auto* fonts = new std::map<FontKey, TTF_Font*, FontKeyLess>;
  // Our own hold on SDL_ttf, so that a quit elsewhere never closes the fonts kept here.
  static const TextLibrary* const text = [] {
    const TextLibrary* t = textLibrary();
    return t != nullptr && t->TTF_Init() == 0 ? t : nullptr;
  }();
  if (text == nullptr || pixelSize <= 0) return nullptr;
  const std::string& dir = platform::assetDir();
  auto it = fonts->find(FontKeyView{dir, name, pixelSize, outline});
  if (it != fonts->end()) return it->second;
  const std::string& bytes = fontFile(dir + "/" + name + ".ttf");
  TTF_Font* f = bytes.empty() ? nullptr
                              : text->TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())),
                                                     1, pixelSize);
  if (f != nullptr && outline > 0) text->TTF_SetFontOutline(f, outline);
  // A missing file is remembered too, so it is not looked for at every frame.
  fonts->emplace(FontKey{dir, name, pixelSize, outline}, f);
  return f;
}

SDL_Surface* drawLine(TTF_Font* font, const std::string& line, SDL_Color colour) {
  // A font is only ever opened by the library, which is then there.
  return font != nullptr ? textLibrary()->TTF_RenderUTF8_Blended(font, line.c_str(), colour) : nullptr;
}

}  // namespace detail

namespace {

// Texts are measured at this many pixels per content unit.
constexpr float kMeasureDensity = 4;
// Without the font file: the rough shape of a marker font.
constexpr float kEstimatedAdvance = 0.55f, kEstimatedLineHeight = 1.2f;

size_t codePoints(std::string_view s) {
  size_t n = 0;
  for (unsigned char ch : s)
    if ((ch & 0xC0) != 0x80) ++n;
  return n;
}

// Widths and the line height of one font at one size. The font is opened once, when the text is made, and kept by
// the text: re-laying a text (a clock that ticks, a countdown in a title) neither rebuilds the font's path nor looks
// the font up again.
class Measure {
 public:
  Measure(detail::MeasuringFont* font, float size) : size_(size), font_(font) {}

  float width(const std::string& s) const {
    if (s.empty()) return 0;
    if (font_ != nullptr) return static_cast<float>(detail::lineWidth(*font_, s)) / kMeasureDensity;
    return static_cast<float>(codePoints(s)) * kEstimatedAdvance * size_;
  }

  float lineHeight() const {
    if (font_ != nullptr) return static_cast<float>(detail::lineSkip(*font_)) / kMeasureDensity;
    return kEstimatedLineHeight * size_;
  }

 private:
  float size_;
  detail::MeasuringFont* font_;
};

// The laid-out lines of a text, written over the strings of its previous layout so that their storage is reused:
// re-laying a text of the same shape allocates nothing.
class LineWriter {
 public:
  explicit LineWriter(std::vector<std::string>& lines) : lines_(lines) {}
  std::string& next() {
    if (count_ == lines_.size()) lines_.emplace_back();
    std::string& line = lines_[count_++];
    line.clear();
    return line;
  }
  void finish() { lines_.resize(count_); }

 private:
  std::vector<std::string>& lines_;
  size_t count_ = 0;
};

// Greedy word wrap: as many words on a line as fit the width; a word wider than the width gets a line of its own.
// Blanks that open the paragraph stay at the start of its first line and take their room there: a title can leave
// a gap for a word laid over it.
void wrapParagraph(std::string_view paragraph, float width, const Measure& m, LineWriter& out) {
  std::string* line = &out.next();
  line->append(std::min(paragraph.find_first_not_of(' '), paragraph.size()), ' ');
  bool hasWord = false;
  size_t start = 0;
  while (start <= paragraph.size()) {
    const size_t end = std::min(paragraph.find(' ', start), paragraph.size());
    const std::string_view word = paragraph.substr(start, end - start);
    start = end + 1;
    if (word.empty()) continue;
    // The word is tried on the line where it would stand, and taken back off to open the next line if it does not fit.
    const size_t before = line->size();
    if (hasWord) line->push_back(' ');
    line->append(word);
    if (hasWord && m.width(*line) > width) {
      line->resize(before);
      line = &out.next();
      line->assign(word);
    }
    hasWord = true;
  }
}

}  // namespace

Text::Text(const TextOptions& o)
    : DisplayObject(Kind::Text), text_(o.text), font_(o.font), size_(o.fontSize), wrap_(o.width), align_(o.align) {
  x = o.x;
  y = o.y;
  fill_ = defaultFillColor();
  measureFont_ = detail::openMeasuringFont(font_, static_cast<int>(std::lround(size_ * kMeasureDensity)));
  layout();
}

void Text::setText(const std::string& t) {
  if (t == text_) return;
  text_ = t;
  layout();
}

void Text::layout() {
  const Measure m(measureFont_, size_);
  lineHeight_ = m.lineHeight();
  LineWriter out(lines_);
  const std::string_view text = text_;
  for (size_t start = 0;;) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view paragraph = text.substr(start, end - start);
    if (wrap_ > 0) {
      wrapParagraph(paragraph, wrap_, m, out);
    } else {
      out.next().assign(paragraph);
    }
    if (end == text.size()) break;
    start = end + 1;
  }
  out.finish();
  if (wrap_ > 0) {
    width_ = wrap_;  // a wrapped text is as wide as its wrap, whatever its lines measure
  } else {
    float widest = 0;
    for (const std::string& line : lines_) widest = std::max(widest, m.width(line));
    width_ = widest;
  }
  height_ = lineHeight_ * static_cast<float>(lines_.size());
}

}  // namespace eng
