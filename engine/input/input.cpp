// Touch dispatch (topmost first, consumed or passed down, focus) and the accelerometer's way in.

#include "input/input.h"

#include <algorithm>
#include <vector>

#include "base/owner_thread.h"
#include "display/display_internal.h"
#include "display/transform.h"
#include "input/input_internal.h"
#include "time/time.h"
#include "time/time_internal.h"

namespace eng {

namespace {

struct TouchState {
  RefBase focus;
  std::vector<RefBase> blockedLayers;
  bool inProgress = false;  // between a began and its ended or cancelled
  Point start;              // where the touch under way began, in content units as seen on screen
};

TouchState& touchState() {
  static TouchState s;
  return s;
}

bool ancestorsVisible(const DisplayObject& o) {
  for (const DisplayObject* p = o.parent(); p != nullptr; p = p->parent())
    if (!p->isVisible) return false;
  return true;
}

// Seen, or marked as still taking touches while unseen (the miss catcher, the touch shield, hot spots).
bool takesTouches(const DisplayObject& o) { return (o.isVisible && o.alpha > 0) || o.isHitTestable; }

bool insideBox(const detail::Affine& toContent, const Bounds& box, Point content) {
  detail::Affine inv;
  if (!toContent.invert(inv)) return false;
  Point p = inv.apply(content);
  return p.x >= box.xMin && p.x <= box.xMax && p.y >= box.yMin && p.y <= box.yMax;
}

bool isBlocked(const DisplayObject& o) {
  for (const RefBase& layer : touchState().blockedLayers) {
    const DisplayObject* g = layer.getObject();
    if (g != nullptr && detail::isAncestorOrSelf(*g, o)) return true;
  }
  return false;
}

// Gathers, topmost first, the objects with a handler that the point hits. Returns whether anything in o's
// subtree is hit, which is where a group with a handler is hit. That answer is asked for only when a group
// above listens (has a handler and takes touches); where none does, an object without a handler of its own adds
// nothing, and is passed over without working out where it lies (most of a scene: snowflakes, pictures, texts).
bool collectHits(DisplayObject& o, const detail::Affine& parentToContent, Point at, std::vector<RefBase>& out,
                 bool groupAboveListens) {
  if (o.kind() != Kind::Group) {
    if (!groupAboveListens && !o.hasTouchHandler()) return false;
    if (!takesTouches(o)) return false;
    if (!insideBox(parentToContent * detail::localTransform(o), detail::localBox(o), at)) return false;
    if (o.hasTouchHandler()) out.emplace_back(&o);
    return true;
  }
  if (!o.isVisible) return false;  // nothing inside a hidden group takes touches
  detail::Affine toContent = parentToContent * detail::localTransform(o);
  bool clips = detail::clipsChildren(o);
  // A scrolling view shows, and so can be touched, only inside its box; it is hit anywhere in that box.
  if (clips && !insideBox(toContent, detail::clipBox(o), at)) return false;
  bool hit = clips;
  const bool listened = groupAboveListens || (o.hasTouchHandler() && takesTouches(o));
  auto& g = static_cast<Group&>(o);
  for (int i = g.numChildren() - 1; i >= 0; --i) {
    DisplayObject& c = *g.child(i);
    if (!listened && c.kind() != Kind::Group && !c.hasTouchHandler()) continue;  // as the call would: not asked
    hit = collectHits(c, toContent, at, out, listened) || hit;
  }
  if (hit && o.hasTouchHandler() && takesTouches(o)) out.emplace_back(&o);
  return hit;
}

void collectHits(DisplayObject& root, Point at, std::vector<RefBase>& out) { collectHits(root, {}, at, out, false); }

// Calls the object's handler with the touch in its root's own coordinates. True when it consumed the touch; a
// handler that threw is taken as having consumed it, so a failing button never lets the touch fall through.
bool deliver(DisplayObject& o, Phase phase, Point at, Point start) {
  detail::Affine toRoot;
  if (!detail::localTransform(detail::rootOf(o)).invert(toRoot)) toRoot = {};
  Point p = toRoot.apply(at), s = toRoot.apply(start);
  Touch t{phase, p.x, p.y, s.x, s.y};
  TouchHandler handler = o.touchHandler();  // a copy: the handler may replace or clear itself
  bool consumed = true;
  detail::CurrentScopeGuard scope(detail::onScreenScope());
  guarded("touch handler", [&] { consumed = handler(t); });
  return consumed;
}

}  // namespace

void setFocus(DisplayObject* obj) { touchState().focus = RefBase(obj); }

DisplayObject* focus() { return touchState().focus.getObject(); }

void injectTouch(Phase phase, float screenX, float screenY) {
  detail::checkOwnerThread("a touch");
  TouchState& st = touchState();
  Point at{screenX, screenY};
  // One touch at a time: a began starts the touch that the later phases belong to.
  if (phase == Phase::Began) {
    st.inProgress = true;
    st.start = at;
  }
  Point start = st.inProgress ? st.start : at;
  if (phase == Phase::Ended || phase == Phase::Cancelled) st.inProgress = false;

  if (DisplayObject* held = focus()) {
    if (!isBlocked(*held)) deliver(*held, phase, at, start);
    return;
  }
  // The overlay lies above the stage, so it is offered the touch first.
  std::vector<RefBase> hits;
  collectHits(overlay(), at, hits);
  collectHits(stage(), at, hits);
  for (const RefBase& ref : hits) {
    DisplayObject* o = ref.getObject();
    if (o == nullptr || !o->hasTouchHandler()) continue;  // removed or disarmed by a handler above it
    if (isBlocked(*o)) return;
    if (deliver(*o, phase, at, start)) return;
  }
}

namespace {
struct Wheel {
  WheelHandler handler;
};
}  // namespace

void setWheelHandler(DisplayObject& obj, WheelHandler handler) { obj.ext<Wheel>().handler = std::move(handler); }

void injectWheel(float screenX, float screenY, float dy) {
  if (focus() != nullptr) return;  // a drag under way keeps the page where the finger holds it
  std::vector<RefBase> hits;
  const Point at{screenX, screenY};
  collectHits(overlay(), at, hits);
  collectHits(stage(), at, hits);
  DisplayObject* top = hits.empty() ? nullptr : hits.front().getObject();
  if (top == nullptr || isBlocked(*top)) return;
  for (DisplayObject* o = top; o != nullptr; o = o->parent()) {
    if (const Wheel* w = o->findExt<Wheel>(); w != nullptr && w->handler) {
      WheelHandler handler = w->handler;  // a copy: the handler may replace itself
      detail::CurrentScopeGuard scope(detail::onScreenScope());
      guarded("wheel handler", [&] { handler(dy); });
      return;
    }
  }
}

void setTouchBlockedLayer(const Group* layer, bool blocked) {
  auto& layers = touchState().blockedLayers;
  std::erase_if(layers, [layer](const RefBase& r) { return r.getObject() == nullptr || r.getObject() == layer; });
  if (blocked && layer != nullptr) layers.emplace_back(layer);
}

// True when a touch at the object's centre would be handed first to its handler, or to that of a group it belongs
// to: nothing that takes touches lies over it there (an alert's veil, a dragged piece), and no other object holds
// the focus. Whether a handler above would pass the touch on cannot be known without calling it, so it counts as
// covering.
bool isTouchable(const DisplayObject& obj) {
  if (RefBase(&obj).getObject() == nullptr) return false;
  const DisplayObject& root = detail::rootOf(obj);
  if (&root != &stage() && &root != &overlay()) return false;
  if (!ancestorsVisible(obj) || isBlocked(obj)) return false;
  if (obj.kind() != Kind::Group && !takesTouches(obj)) return false;
  const DisplayObject* handler = nullptr;
  for (const DisplayObject* p = &obj; p != nullptr && handler == nullptr; p = p->parent())
    if (p->hasTouchHandler() && takesTouches(*p)) handler = p;
  if (handler == nullptr) return false;
  if (const DisplayObject* held = touchState().focus.getObject()) return held == handler;
  Bounds b = obj.contentBounds();
  Point centre{b.centerX(), b.centerY()};
  std::vector<RefBase> hits;
  collectHits(overlay(), centre, hits);
  collectHits(stage(), centre, hits);
  for (const RefBase& ref : hits) {
    const DisplayObject* o = ref.getObject();
    if (o != nullptr && o->hasTouchHandler()) return o == handler;
  }
  return false;
}

void injectAccelerometer(const AccelEvent& e) { detail::dispatchAccelerometer(e); }

void setDeviceGravity(float gx, float gy, float gz) {
  AccelEvent& reading = detail::deviceReading();
  reading.xGravity = gx;
  reading.yGravity = gy;
  reading.zGravity = gz;
  reading.isShake = false;
}

void detail::resetInputForTests() { touchState() = TouchState{}; }

namespace {

// An object leaving its tree takes the focus with it, if the focus lies inside.
[[maybe_unused]] const bool gRemovalHooked = [] {
  detail::removalHooks().removingTree = [](const DisplayObject& removed) {
    if (DisplayObject* f = focus(); f != nullptr && detail::isAncestorOrSelf(removed, *f)) setFocus(nullptr);
  };
  return true;
}();

}  // namespace

// ---- Listing ----

namespace {

void listTree(const DisplayObject& o, float parentAlpha,
              const std::function<void(const DisplayObject&, bool touchable)>& fn) {
  if (o.kind() == Kind::Group) {
    // Nothing inside a hidden group is drawn or hit; a transparent group's hit-testable children still count.
    if (!o.isVisible) return;
    const auto& g = static_cast<const Group&>(o);
    for (int i = 0; i < g.numChildren(); ++i) listTree(*g.child(i), parentAlpha * o.alpha, fn);
    return;
  }
  bool drawn = o.isVisible && parentAlpha * o.alpha > 0;
  if (drawn || o.isHitTestable) fn(o, isTouchable(o));
}

}  // namespace

void forEachListed(const std::function<void(const DisplayObject&, bool touchable)>& fn) {
  listTree(stage(), 1, fn);
  listTree(overlay(), 1, fn);
}

}  // namespace eng
