#pragma once
// Fonts for measuring and drawing texts. Not for game code.

#include <string>

typedef struct _TTF_Font TTF_Font;

namespace eng::detail {

// The game font "name" (file name + ".ttf" in the asset folder) at a pixel size, opened once and kept.
// nullptr when the file is missing or unreadable: texts are then measured by estimate and not drawn.
// With an outline (in pixels) it is a handle of its own that draws the glyphs' dark edge; the plain handle, which
// measures every text, never changes.
TTF_Font* openFont(const std::string& name, int pixelSize, int outline = 0);

}  // namespace eng::detail
