#pragma once
// Fonts for measuring and drawing texts. Not for game code.

#include <SDL_pixels.h>
#include <SDL_surface.h>

#include <string>
#include <string_view>

typedef struct _TTF_Font TTF_Font;

namespace eng::detail {

// The game font "name" (file name + ".ttf" in the asset folder) at a pixel size, opened once and kept; it draws
// texts. nullptr when the file is missing or unreadable, or without the text library: texts are then not drawn.
// With an outline (in pixels) it is a handle of its own that draws the glyphs' dark edge.
TTF_Font* openFont(const std::string& name, int pixelSize, int outline = 0);
// One line drawn with such a font in a colour, on a surface of its own (the caller frees it); nullptr when there
// is nothing to draw.
SDL_Surface* drawLine(TTF_Font* font, const std::string& line, SDL_Color colour);

// The bytes of a font file (a full path), read once and kept for as long as the process: every font is opened
// from memory. Empty when the file cannot be read.
const std::string& fontFile(const std::string& path);

// The game font at a pixel size for measuring lines of text, opened once and kept. It gives the very numbers that
// drawing the line with openFont's font at that size lays out (its width and the font's line skip), from glyphs
// it loads once each; a line is shaped (kerning) as drawing shapes it. nullptr when the file is missing or
// unreadable, or without the text library: texts are then measured by estimate.
class MeasuringFont;
MeasuringFont* openMeasuringFont(const std::string& name, int pixelSize);
// The width in pixels of one line of text (UTF-8; bytes that are not are measured as drawing shows them).
int lineWidth(MeasuringFont& font, std::string_view line);
int lineSkip(const MeasuringFont& font);

}  // namespace eng::detail
