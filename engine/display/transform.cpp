#include "display/transform.h"

#include <algorithm>
#include <numbers>

namespace eng::detail {

Affine localTransform(const DisplayObject& o) {
  // Most objects are not turned: cos 0 and sin 0 are exactly 1 and 0 (only -0 turns sin's zero negative).
  float cs = 1, sn = 0;
  if (o.rotation != 0 || std::signbit(o.rotation)) {
    const float radians = o.rotation * std::numbers::pi_v<float> / 180.0f;
    cs = std::cos(radians);
    sn = std::sin(radians);
  }
  // Rotation after scale; with y pointing down a positive angle turns clockwise on screen.
  return {cs * o.xScale, sn * o.xScale, -sn * o.yScale, cs * o.yScale, o.x, o.y};
}

Affine toRootTransform(const DisplayObject& o) {
  Affine m;
  for (const DisplayObject* p = &o; p->parent() != nullptr; p = p->parent()) m = localTransform(*p) * m;
  return m;
}

Affine toContentTransform(const DisplayObject& o) { return localTransform(rootOf(o)) * toRootTransform(o); }

const DisplayObject& rootOf(const DisplayObject& o) {
  const DisplayObject* p = &o;
  while (p->parent() != nullptr) p = p->parent();
  return *p;
}

bool isAncestorOrSelf(const DisplayObject& ancestor, const DisplayObject& o) {
  for (const DisplayObject* p = &o; p != nullptr; p = p->parent())
    if (p == &ancestor) return true;
  return false;
}

Bounds localBox(const DisplayObject& o) {
  float w = o.width(), h = o.height();
  return {-o.anchorX * w, -o.anchorY * h, (1 - o.anchorX) * w, (1 - o.anchorY) * h};
}

bool clipsChildren(const DisplayObject& o) { return o.clipsChildren(); }

Bounds clipBox(const DisplayObject& o) { return {0, 0, o.width(), o.height()}; }

Bounds transformedBounds(const Affine& m, const Bounds& box) {
  const Point corners[4] = {{box.xMin, box.yMin}, {box.xMax, box.yMin}, {box.xMax, box.yMax}, {box.xMin, box.yMax}};
  Bounds out;
  for (int i = 0; i < 4; ++i) {
    Point p = m.apply(corners[i]);
    if (i == 0) {
      out = {p.x, p.y, p.x, p.y};
    } else {
      out.xMin = std::min(out.xMin, p.x);
      out.yMin = std::min(out.yMin, p.y);
      out.xMax = std::max(out.xMax, p.x);
      out.yMax = std::max(out.yMax, p.y);
    }
  }
  return out;
}

namespace {

void extend(Bounds& acc, bool& any, const Bounds& b) {
  if (!any) {
    acc = b;
    any = true;
    return;
  }
  acc.xMin = std::min(acc.xMin, b.xMin);
  acc.yMin = std::min(acc.yMin, b.yMin);
  acc.xMax = std::max(acc.xMax, b.xMax);
  acc.yMax = std::max(acc.yMax, b.yMax);
}

// Adds the object's box, through `toSpace` (its local space into the target space), to `acc`. A group adds its
// descendants' boxes one by one, so a rotated group's box hugs its children instead of their rotated box.
void extendBy(const DisplayObject& o, const Affine& toSpace, Bounds& acc, bool& any) {
  if (clipsChildren(o)) {
    extend(acc, any, transformedBounds(toSpace, clipBox(o)));
  } else if (o.kind() == Kind::Group) {
    const auto& g = static_cast<const Group&>(o);
    for (int i = 0; i < g.numChildren(); ++i) {
      const DisplayObject& c = *g.child(i);
      extendBy(c, toSpace * localTransform(c), acc, any);
    }
  } else {
    extend(acc, any, transformedBounds(toSpace, localBox(o)));
  }
}

}  // namespace

bool childrenBox(const Group& g, Bounds& out) {
  bool any = false;
  out = {};
  for (int i = 0; i < g.numChildren(); ++i) {
    const DisplayObject& c = *g.child(i);
    extendBy(c, localTransform(c), out, any);
  }
  return any;
}

Bounds objectContentBounds(const DisplayObject& o) {
  Affine m = toContentTransform(o);
  Bounds out;
  bool any = false;
  extendBy(o, m, out, any);
  if (!any) {  // an empty group: the point where it stands
    Point p = m.apply({0, 0});
    out = {p.x, p.y, p.x, p.y};
  }
  return out;
}

}  // namespace eng::detail
