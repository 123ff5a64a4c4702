#pragma once
// Affine transforms of the scene graph, shared by drawing, bounds and touch hit tests. Not for game code.

#include <cmath>

#include "display/display.h"

namespace eng::detail {

// x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine operator*(const Affine& o) const {  // this after o
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  float determinant() const { return a * d - b * c; }
  // False when the transform squashes everything onto a line or a point (a scale of 0).
  bool invert(Affine& out) const {
    float det = determinant();
    if (std::fabs(det) < 1e-12f) return false;
    float inv = 1.0f / det;
    out.a = d * inv;
    out.b = -b * inv;
    out.c = -c * inv;
    out.d = a * inv;
    out.tx = -(out.a * tx + out.c * ty);
    out.ty = -(out.b * tx + out.d * ty);
    return true;
  }
};

// The object's own transform: local space (origin at its anchor point) into its parent's space.
Affine localTransform(const DisplayObject& o);
// Local space into the space of the root of its tree (the stage's or the overlay's own coordinates): every
// parent's transform, but not the root's.
Affine toRootTransform(const DisplayObject& o);
// Local space into content units as seen on screen: every parent's transform and the root's.
Affine toContentTransform(const DisplayObject& o);
// The topmost ancestor (the stage or the overlay for anything on screen; the object itself when it has no parent).
const DisplayObject& rootOf(const DisplayObject& o);
bool isAncestorOrSelf(const DisplayObject& ancestor, const DisplayObject& o);

// The object's own box in local space, before its scale: anchors decide where (x, y) lies in it. Not for groups.
Bounds localBox(const DisplayObject& o);
// A group's children's box in the group's own space (empty groups: a zero box at the origin).
bool childrenBox(const Group& g, Bounds& out);
// A scrolling view clips its content to the box from its top-left corner (its origin) to its width and height.
bool clipsChildren(const DisplayObject& o);
Bounds clipBox(const DisplayObject& o);

// The object's box in content units as seen on screen (a group: its descendants' boxes; empty: its origin).
Bounds objectContentBounds(const DisplayObject& o);

// The box's four corners through a transform, as an axis-aligned box.
Bounds transformedBounds(const Affine& m, const Bounds& box);

}  // namespace eng::detail
