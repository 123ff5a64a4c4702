// Rounded boxes, the dimming veil and labels for the engine's own boxes.

#include "ui/widgets.h"

#include "ui/screen_anchors.h"

namespace eng::ui::widgets {
namespace {

// Builds the shape from two crossing bars and a circle at each corner: 100 by 40 with r 10 gives
// bars of 100x20 and 80x40, and circles 40 across and 10 up or down from the centre.
void addRounded(Group* g, float cx, float cy, float w, float h, float r, Color fill) {
  // Held between 0 and half the shorter side, so neither bar gets a negative size.
  r = std::max(0.f, std::min(r, std::min(w, h) / 2));
  auto fillOf = [&](DisplayObject* o) { o->setFillColor(fill); };
  fillOf(newRect(g, cx, cy, w, h - 2 * r));
  fillOf(newRect(g, cx, cy, w - 2 * r, h));
  if (r <= 0) return;
  const float dx = w / 2 - r, dy = h / 2 - r;
  for (float sx : {-1.f, 1.f}) {
    for (float sy : {-1.f, 1.f}) fillOf(newCircle(g, cx + sx * dx, cy + sy * dy, r));
  }
}

}  // namespace

Group* newRoundedBox(Group* parent, float cx, float cy, float w, float h, float radius, Color fill, float outline) {
  Group* g = newGroup(parent);
  // The outline is a larger filled shape put in first, which the box then covers except for its
  // rim; the radius grows by the same amount to keep the rim even round the corners.
  if (outline > 0) addRounded(g, cx, cy, w + 2 * outline, h + 2 * outline, radius + outline, kOutline);
  addRounded(g, cx, cy, w, h, radius, fill);
  return g;
}

Rect* newBackdrop(Group* parent, TouchHandler onTouch) {
  Rect* veil = newRect(parent, 240, 160, 480, 320);
  veil->setFillColor(kDim);
  veil->alpha = 0.5f;
  veil->setTouchHandler(std::move(onTouch));
  // Replaces the size and centre given above at once, and again whenever the visible area changes.
  fillScreen(veil);
  return veil;
}

Point touchOnScreen(const DisplayObject& o, const Touch& t) {
  // The touch is in the root's coordinates, so the root converts it, not `o`.
  const DisplayObject* root = &o;
  while (root->parent()) root = root->parent();
  return root->localToContent(Point{t.x, t.y});
}

Text* newLabel(Group* parent, const std::string& text, float x, float y, float size, Color color, float wrapWidth,
               Align align) {
  Text* t =
      newText(parent, TextOptions{.text = text, .x = x, .y = y, .width = wrapWidth, .fontSize = size, .align = align});
  t->setFillColor(color);
  return t;
}

}  // namespace eng::ui::widgets
