// Objects anchored to the visible area's edges, and the listeners told when those edges move.

#include "ui/screen_anchors.h"

#include <algorithm>
#include <vector>

#include "time/time.h"
#include "ui/ui_internal.h"

namespace eng::ui {
namespace {

struct Anchored {
  RefBase object;
  std::function<void(DisplayObject&)> place;
};

struct Anchors {
  std::vector<Anchored> anchored;
  size_t pruneAt = 64;  // the list is swept of removed objects when it grows to this
  std::vector<std::function<void()>> listeners;
};

Anchors& anchors() {
  static Anchors a;
  return a;
}

bool sameArea(const Screen& a, const Screen& b) {
  return a.minVisibleX == b.minVisibleX && a.minVisibleY == b.minVisibleY && a.maxVisibleX == b.maxVisibleX &&
         a.maxVisibleY == b.maxVisibleY;
}

void place(const Anchored& a) {
  DisplayObject* o = a.object.getLiveObject();
  if (o == nullptr) return;
  const auto fn = a.place;  // a copy: placing may anchor more objects
  guarded("screen anchor", [&] { fn(*o); });
}

}  // namespace

void anchorToScreen(DisplayObject* obj, std::function<void(DisplayObject&)> placeIt) {
  if (obj == nullptr || !placeIt) return;
  Anchors& a = anchors();
  if (a.anchored.size() >= a.pruneAt) {
    std::erase_if(a.anchored, [](const Anchored& x) { return x.object.getObject() == nullptr; });
    a.pruneAt = std::max<size_t>(64, 2 * a.anchored.size());
  }
  a.anchored.push_back({RefBase(obj), std::move(placeIt)});
  place(a.anchored.back());
}

void fillScreen(Rect* rect, float margin) {
  anchorToScreen(rect, [margin](DisplayObject& o) {
    const Screen& s = screen();
    o.x = (s.minVisibleX + s.maxVisibleX) / 2;
    o.y = (s.minVisibleY + s.maxVisibleY) / 2;
    static_cast<Rect&>(o).setSize(s.maxVisibleX - s.minVisibleX + 2 * margin,
                                  s.maxVisibleY - s.minVisibleY + 2 * margin);
  });
}

void onScreenChange(std::function<void()> listener) {
  if (listener) anchors().listeners.push_back(std::move(listener));
}

void layOutScreen(int pixelWidth, int pixelHeight) {
  const Screen before = screen();
  setScreenPixels(pixelWidth, pixelHeight);
  if (sameArea(before, screen())) return;
  Anchors& a = anchors();
  const auto listeners = a.listeners;  // copies: a listener or a placement may add to them
  for (const auto& fn : listeners) guarded("screen change listener", fn);
  std::erase_if(a.anchored, [](const Anchored& x) { return x.object.getObject() == nullptr; });
  const auto anchored = a.anchored;
  for (const Anchored& x : anchored) place(x);
}

}  // namespace eng::ui

namespace eng::detail {

void resetScreenAnchorsForTests() { ui::anchors() = {}; }

}  // namespace eng::detail
