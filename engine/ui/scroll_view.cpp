// The scrolling view: a page taller than the screen, dragged up and down with a little momentum.

#include <algorithm>
#include <cmath>

#include "input/input.h"
#include "ui/ui.h"
#include "ui/widgets.h"

namespace eng::ui {

// What the view's touch handler and per-step listener reach inside it.
struct ScrollViewAccess {
  // A touch that moves this far up or down is a scroll; less is a tap, left to the content.
  static constexpr float kScrollSlop = 8;
  // Momentum left after each step, and the speed (units per step) below which it stops.
  static constexpr float kFriction = 0.92f, kStopSpeed = 0.1f;

  static bool touch(ScrollView& v, DisplayObject& background, const Touch& t) {
    if (v.opts_.verticalScrollDisabled) return false;
    const float y = v.contentToLocal(widgets::touchOnScreen(v, t)).y;
    switch (t.phase) {
      case Phase::Began:
        setFocus(&background);
        v.dragging_ = true;
        v.scrolling_ = false;
        v.startY_ = v.lastY_ = y;
        v.velocity_ = 0;
        v.stillSteps_ = 0;
        break;
      case Phase::Moved:
        if (!v.dragging_) break;
        if (!v.scrolling_ && std::fabs(y - v.startY_) > kScrollSlop) v.scrolling_ = true;
        if (v.scrolling_) {
          const float dy = y - v.lastY_;
          v.scrollTo(v.scrollY() - dy);
          v.velocity_ = 0.5f * v.velocity_ + 0.5f * dy;
          v.stillSteps_ = 0;
          v.lastY_ = y;
        }
        break;
      case Phase::Ended:
      case Phase::Cancelled:
        setFocus(nullptr);
        if (!v.scrolling_) v.velocity_ = 0;
        v.dragging_ = v.scrolling_ = false;
        break;
    }
    return true;
  }

  static void everyStep(ScrollView& v) {
    if (v.dragging_) {
      // A finger held still lets the page's speed fade, so lifting it then does not fling the page.
      if (++v.stillSteps_ >= 2) v.velocity_ *= 0.5f;
      return;
    }
    v.scrollTo(v.scrollY());  // the content may have shrunk
    if (v.velocity_ == 0) return;
    const float before = v.scrollY();
    v.scrollTo(before - v.velocity_);
    v.velocity_ *= kFriction;
    if (std::fabs(v.velocity_) < kStopSpeed || v.scrollY() == before) v.velocity_ = 0;
  }
};

ScrollView::ScrollView(const ScrollViewOptions& o) : opts_(o) {
  x = o.left;
  y = o.top;
  Rect* background = newRect(this, o.width / 2, o.height / 2, o.width, o.height);
  background->setFillColor(o.background);
  // A see-through background is not drawn but still takes the drags that scroll the page.
  if (o.background.a == 0) background->alpha = 0;
  background->isHitTestable = true;
  background->setTouchHandler(
      [this, background](const Touch& t) { return ScrollViewAccess::touch(*this, *background, t); });
  content_ = newGroup(this);
  frame_ = onEnterFrame([this] { ScrollViewAccess::everyStep(*this); }, Owner::object(this));
  // The mouse wheel moves the page at once, and stops any fling under way.
  setWheelHandler(*this, [this](float dy) {
    if (opts_.verticalScrollDisabled) return;
    velocity_ = 0;
    scrollTo(scrollY() + dy);
  });
}

float ScrollView::scrollY() const { return -content_->y; }

float ScrollView::maxScrollY() const {
  // The lowest edge of the content in its own coordinates, whatever the scroll or the transforms above.
  float bottom = 0;
  for (int i = 0; i < content_->numChildren(); ++i) {
    const DisplayObject* c = content_->child(i);
    if (c->isRemoved()) continue;
    const Bounds b = c->contentBounds();
    for (float cx : {b.xMin, b.xMax}) {
      for (float cy : {b.yMin, b.yMax}) bottom = std::max(bottom, content_->contentToLocal(Point{cx, cy}).y);
    }
  }
  return std::max(0.f, bottom + opts_.bottomPadding - opts_.height);
}

void ScrollView::scrollTo(float y) { content_->y = -std::clamp(y, 0.f, maxScrollY()); }

ScrollView* newScrollView(Group* parent, const ScrollViewOptions& o) {
  auto* view = new ScrollView(o);
  (parent ? parent : &stage())->insert(view);
  return view;
}

}  // namespace eng::ui
