// Texts: fonts, measuring and word wrapping.
//
// Layout is measured at a fixed reference size, never at the screen's density, so a text wraps the same way in
// every window size and every run (the headless runs must repeat exactly).

#include <SDL_ttf.h>

#include <cmath>
#include <map>

#include "display/display.h"
#include "display/fonts.h"
#include "platform/platform.h"

namespace eng {

namespace detail {

TTF_Font* openFont(const std::string& name, int pixelSize) {
  static auto* fonts = new std::map<std::pair<std::string, int>, TTF_Font*>;
  // Our own hold on SDL_ttf, so that a quit elsewhere never closes the fonts kept here.
  static bool initialised = TTF_Init() == 0;
  if (!initialised || pixelSize <= 0) return nullptr;
  std::string path = platform::assetPath(name + ".ttf");
  auto key = std::make_pair(path, pixelSize);
  auto it = fonts->find(key);
  if (it != fonts->end()) return it->second;
  TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
  (*fonts)[key] = f;  // a missing file is remembered too, so it is not looked for at every frame
  return f;
}

}  // namespace detail

namespace {

// Texts are measured at this many pixels per content unit.
constexpr float kMeasureDensity = 4;
// Without the font file: the rough shape of a marker font.
constexpr float kEstimatedAdvance = 0.55f, kEstimatedLineHeight = 1.2f;

size_t codePoints(const std::string& s) {
  size_t n = 0;
  for (unsigned char ch : s)
    if ((ch & 0xC0) != 0x80) ++n;
  return n;
}

class Measure {
 public:
  Measure(const std::string& font, float size)
      : size_(size), font_(detail::openFont(font, static_cast<int>(std::lround(size * kMeasureDensity)))) {}

  float width(const std::string& s) const {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    if (font_ != nullptr && TTF_SizeUTF8(font_, s.c_str(), &w, &h) == 0) return static_cast<float>(w) / kMeasureDensity;
    return static_cast<float>(codePoints(s)) * kEstimatedAdvance * size_;
  }

  float lineHeight() const {
    if (font_ != nullptr) return static_cast<float>(TTF_FontLineSkip(font_)) / kMeasureDensity;
    return kEstimatedLineHeight * size_;
  }

 private:
  float size_;
  TTF_Font* font_;
};

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t at = s.find(sep, start);
    parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

// Greedy word wrap: as many words on a line as fit the width; a word wider than the width gets a line of its own.
// Blanks that open the paragraph stay at the start of its first line and take their room there: a title can leave
// a gap for a word laid over it.
void wrapParagraph(const std::string& paragraph, float width, const Measure& m, std::vector<std::string>& out) {
  std::string line(std::min(paragraph.find_first_not_of(' '), paragraph.size()), ' ');
  bool hasWord = false;
  for (const std::string& word : split(paragraph, ' ')) {
    if (word.empty()) continue;
    std::string candidate = hasWord ? line + " " + word : line + word;
    if (!hasWord || m.width(candidate) <= width) {
      line = std::move(candidate);
      hasWord = true;
    } else {
      out.push_back(std::move(line));
      line = word;
    }
  }
  out.push_back(std::move(line));
}

}  // namespace

Text::Text(const TextOptions& o)
    : DisplayObject(Kind::Text), text_(o.text), font_(o.font), size_(o.fontSize), wrap_(o.width), align_(o.align) {
  x = o.x;
  y = o.y;
  fill_ = defaultFillColor();
  layout();
}

void Text::setText(const std::string& t) {
  if (t == text_) return;
  text_ = t;
  layout();
}

void Text::layout() {
  Measure m(font_, size_);
  lineHeight_ = m.lineHeight();
  lines_.clear();
  for (const std::string& paragraph : split(text_, '\n')) {
    if (wrap_ > 0) {
      wrapParagraph(paragraph, wrap_, m, lines_);
    } else {
      lines_.push_back(paragraph);
    }
  }
  float widest = 0;
  for (const std::string& line : lines_) widest = std::max(widest, m.width(line));
  width_ = wrap_ > 0 ? wrap_ : widest;
  height_ = lineHeight_ * static_cast<float>(lines_.size());
}

}  // namespace eng
