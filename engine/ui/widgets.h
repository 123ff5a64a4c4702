#pragma once
// Shapes shared by the boxes the engine draws itself (alert boxes, the help overlay), in the game's colours.

#include "display/display.h"

namespace eng::ui::widgets {

inline constexpr Color kOutline{59, 38, 24, 255};     // the warm dark outline of the game's art
inline constexpr Color kPanel{247, 251, 255, 255};    // snow
inline constexpr Color kTitle{220, 0, 0, 255};        // the game's red titles
inline constexpr Color kBody{50, 50, 50, 255};        // the game's dark grey texts
inline constexpr Color kButton{31, 122, 58, 255};     // pine green
inline constexpr Color kButtonDown{20, 84, 40, 255};  // pine green, pressed
inline constexpr Color kDim{29, 53, 87, 255};         // night blue, shown half transparent
inline constexpr Color kLabel{255, 255, 255, 255};

// A box with rounded corners and a dark outline, centred at (cx, cy) in the parent's coordinates.
Group* newRoundedBox(Group* parent, float cx, float cy, float w, float h, float radius, Color fill, float outline = 2);

// A half-dark veil over the whole visible screen that takes every touch given to it (the boxes above it get
// theirs first). It follows the window's shape.
Rect* newBackdrop(Group* parent, TouchHandler onTouch);

// Where a touch given to `o` lies in content units as seen on screen. Handlers get the coordinates of their
// tree's root (the stage's own, which a mirrored run flips; or the overlay's).
Point touchOnScreen(const DisplayObject& o, const Touch& t);

// A text centred at (x, y), in the game's font.
Text* newLabel(Group* parent, const std::string& text, float x, float y, float size, Color color, float wrapWidth = 0,
               Align align = Align::Center);

}  // namespace eng::ui::widgets
