// The letterbox: the 480 x 320 content area scaled uniformly into the window and centred in it.

#include <algorithm>
#include <cmath>

#include "display/display.h"

namespace eng {

namespace {

// Maps a fixed content area onto a window and picks image files to suit the resulting scale. One
// shared Screen holds the current mapping: setting the pixels computes it afresh, while resizing
// keeps the visible content range and only rescales and recentres it. The image helpers touch no
// shared state; they work from the scale they are given.
constexpr float kContentWidth = 480, kContentHeight = 320;

Screen& current() {
  static Screen s = computeScreen(480, 320);
  return s;
}

}  // namespace

// The tighter axis sets the scale and the other gains visible content: 960 x 720 gives min(2,
// 2.25) = 2, so y runs from -20 to 340 and x stays 0 to 480.
Screen computeScreen(int pixelWidth, int pixelHeight) {
  Screen s;
  if (pixelWidth <= 0 || pixelHeight <= 0) return s;  // a minimised window: keep the plain content area
  s.pixelWidth = pixelWidth;
  s.pixelHeight = pixelHeight;
  s.scale = std::min(static_cast<float>(pixelWidth) / kContentWidth, static_cast<float>(pixelHeight) / kContentHeight);
  // The bands on either side of the content area are visible too; they run into negative coordinates.
  s.minVisibleX = -(static_cast<float>(pixelWidth) / s.scale - kContentWidth) / 2;
  s.minVisibleY = -(static_cast<float>(pixelHeight) / s.scale - kContentHeight) / 2;
  s.maxVisibleX = kContentWidth - s.minVisibleX;
  s.maxVisibleY = kContentHeight - s.minVisibleY;
  return s;
}

// Fits the old visible range, not the bare content area, so bands appear as left or top offsets in
// pixels. A 480 x 360 range in 1200 x 720 gets scale 2 and left 120.
Screen resizedScreen(const Screen& before, int pixelWidth, int pixelHeight) {
  if (pixelWidth <= 0 || pixelHeight <= 0) return before;
  Screen s = before;
  const float visibleWidth = before.maxVisibleX - before.minVisibleX;
  const float visibleHeight = before.maxVisibleY - before.minVisibleY;
  s.pixelWidth = pixelWidth;
  s.pixelHeight = pixelHeight;
  s.scale = std::min(static_cast<float>(pixelWidth) / visibleWidth, static_cast<float>(pixelHeight) / visibleHeight);
  s.left = (static_cast<float>(pixelWidth) - visibleWidth * s.scale) / 2;
  s.top = (static_cast<float>(pixelHeight) - visibleHeight * s.scale) / 2;
  return s;
}

PixelRect visiblePixels(const Screen& s) {
  // Edges are rounded, not sizes, so the width and height taken from them never reach past the
  // window.
  const auto edge = [](float v, int most) { return std::clamp(static_cast<int>(std::lround(v)), 0, most); };
  const int x0 = edge(s.left, s.pixelWidth), y0 = edge(s.top, s.pixelHeight);
  const int x1 = edge(s.left + (s.maxVisibleX - s.minVisibleX) * s.scale, s.pixelWidth);
  const int y1 = edge(s.top + (s.maxVisibleY - s.minVisibleY) * s.scale, s.pixelHeight);
  return {x0, y0, x1 - x0, y1 - y0};
}

// The reference is to the shared state, so a later set or resize shows through it.
const Screen& screen() { return current(); }

void setScreenPixels(int pixelWidth, int pixelHeight) { current() = computeScreen(pixelWidth, pixelHeight); }

void resizeScreenPixels(int pixelWidth, int pixelHeight) {
  current() = resizedScreen(current(), pixelWidth, pixelHeight);
}

namespace {

std::string withSuffix(const std::string& file, const char* suffix) {
  if (*suffix == '\0') return file;
  size_t dot = file.find_last_of('.');
  size_t slash = file.find_last_of('/');
  // A dot before the last slash belongs to a folder, so the suffix then goes at the end.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return file + suffix;
  return file.substr(0, dot) + suffix + file.substr(dot);
}

}  // namespace

std::string imageVariant(const std::string& file, float scale) {
  return withSuffix(file, scale >= 3.2f ? "@4x" : scale >= 1.6f ? "@2x" : "");
}

// Best match first, the plain file last unless the scale is below 1.6, where it leads.
std::vector<std::string> imageVariants(const std::string& file, float scale) {
  if (scale >= 3.2f) return {withSuffix(file, "@4x"), withSuffix(file, "@2x"), file};
  if (scale >= 1.6f) return {withSuffix(file, "@2x"), withSuffix(file, "@4x"), file};
  return {file, withSuffix(file, "@2x"), withSuffix(file, "@4x")};
}

}  // namespace eng
