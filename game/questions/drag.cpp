// The drag every movable piece is made with. Touches carry the stage's own coordinates, the ones the scene lays
// its pieces out in, so the drag and its clamp work unchanged in a mirrored run.

#include "questions/drag.h"

#include <utility>

#include "core/globals.h"
#include "questions/clearofbuttons.h"

namespace {

// Keeps the object's centre half its own (unscaled) size inside the visible area.
void clampToVisibleArea(eng::DisplayObject& obj) {
  const float halfW = obj.width() / 2, halfH = obj.height() / 2;
  if (obj.x >= maxVisibleX - halfW) {
    obj.x = maxVisibleX - halfW;
  } else if (obj.x <= minVisibleX + halfW) {
    obj.x = minVisibleX + halfW;
  }
  if (obj.y >= maxVisibleY - halfH) {
    obj.y = maxVisibleY - halfH;
  } else if (obj.y <= minVisibleY + halfH) {
    obj.y = minVisibleY + halfH;
  }
}

bool dragTouch(eng::DisplayObject& obj, const eng::Touch& t) {
  DragState& state = obj.ext<DragState>();
  // Held for the phase: a callback may give the object another drag, or none, while it runs.
  const std::shared_ptr<const DragOptions> options = state.options;
  if (!options) return true;
  const DragOptions& o = *options;
  const auto take = [&] {
    eng::setFocus(&obj);
    state.x0 = o.keepGrip ? t.x - obj.x : 0;
    state.y0 = o.keepGrip ? t.y - obj.y : 0;
  };
  switch (t.phase) {
    case eng::Phase::Began:
      take();
      if (o.onGrab) o.onGrab();
      break;
    case eng::Phase::Moved:
      if (o.slideOnto) {
        if (!state.x0) take();
      } else if (eng::focus() != &obj) {
        break;
      }
      obj.x = t.x - *state.x0;
      if (!o.horizontalOnly) obj.y = t.y - *state.y0;
      if (o.clampToVisibleArea) clampToVisibleArea(obj);
      if (o.onMove) o.onMove();
      break;
    case eng::Phase::Ended:
    case eng::Phase::Cancelled: {
      const bool held = eng::focus() == &obj;
      if (!held && !o.slideOnto) break;
      if (held) eng::setFocus(nullptr);
      // The grab offset survives the drop: with slideOnto, a touch that ends on an object taken before drops it.
      if (o.onDrop && (held || state.x0)) o.onDrop(obj);
      // Judged where it was let go; if it stays there under a button, it moves clear.
      helperfunctions::moveClearOfButtons(obj, o.horizontalOnly);
      break;
    }
  }
  return true;
}

}  // namespace

void drag(eng::DisplayObject* obj, DragOptions options) {
  if (obj == nullptr) return;
  obj->ext<DragState>().options = std::make_shared<const DragOptions>(std::move(options));
  obj->setTouchHandler([obj](const eng::Touch& t) { return dragTouch(*obj, t); });
}
