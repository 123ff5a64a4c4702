#pragma once
// Things placed against the edges of the visible area, placed again whenever that area changes: a browser page
// lays its picture out afresh at every resize (opened upright and then turned, an address bar that hides), so a
// HUD or a corner button built for the old edges follows the new ones. A desktop window keeps the area it
// launched with (eng::resizeScreenPixels) and never moves them.

#include <functional>

#include "display/display.h"

namespace eng::ui {

// Places the object now with `place`, and again after every change of the visible area, until the object is
// removed. `place` reads the edges from screen() (or from what an onScreenChange listener has set from it), in
// the object's parent's coordinates, taken to be the content area's (a group at the origin, or the stage flipped
// about the content's middle, whose visible area is the same).
void anchorToScreen(DisplayObject* obj, std::function<void(DisplayObject&)> place);

// Keeps a rectangle over the whole visible area, reaching `margin` units beyond it on every side.
void fillScreen(Rect* rect, float margin = 0);

// Process-wide: told after every change of the visible area, before the anchored objects are placed again.
void onScreenChange(std::function<void()> listener);

// The visible area laid out afresh for a drawable of this size, as at launch (eng::setScreenPixels); when the area
// is not the same as before, the listeners are told and every anchored object is placed again.
void layOutScreen(int pixelWidth, int pixelHeight);

}  // namespace eng::ui
