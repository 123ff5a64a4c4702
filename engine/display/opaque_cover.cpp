// Skipping what an opaque picture covers: a frame whose first object covers the whole window (a background without
// a see-through pixel, a solid rectangle) draws neither the clear nor the backdrop under it.

#include <algorithm>

#include "display/render_state.h"

namespace eng::detail::drawing {

FirstDrawn firstDrawn(const DisplayObject& o, const Affine& parentToPixels, float parentAlpha, float w, float h) {
  if (!o.isVisible) return FirstDrawn::NotYet;
  const float alpha = parentAlpha * std::clamp(o.alpha, 0.0f, 1.0f);
  if (alpha <= 0) return FirstDrawn::NotYet;
  const Affine toPixels = parentToPixels * localTransform(o);
  const auto coversWindow = [&](Color c) {
    if (vertexColor(c, alpha).a != 255 || toPixels.b != 0 || toPixels.c != 0) return false;
    const Bounds b = transformedBounds(toPixels, localBox(o));
    constexpr float kEps = 1e-3f;
    return b.xMin <= kEps && b.yMin <= kEps && b.xMax >= w - kEps && b.yMax >= h - kEps;
  };
  switch (o.kind()) {
    case Kind::Group: {
      if (clipsChildren(o)) return FirstDrawn::Leaves;
      const auto& g = static_cast<const Group&>(o);
      for (int i = 0; i < g.numChildren(); ++i) {
        const FirstDrawn found = firstDrawn(*g.child(i), toPixels, alpha, w, h);
        if (found != FirstDrawn::NotYet) return found;
      }
      return FirstDrawn::NotYet;
    }
    case Kind::Image: {
      const Texture& tex = imageTexture(static_cast<const Image&>(o).file(), false);
      if (tex.texture == nullptr) return FirstDrawn::NotYet;  // a missing picture draws nothing
      return tex.opaque && coversWindow(o.fillColor()) ? FirstDrawn::Covers : FirstDrawn::Leaves;
    }
    case Kind::Rect: return coversWindow(o.fillColor()) ? FirstDrawn::Covers : FirstDrawn::Leaves;
    default: return FirstDrawn::Leaves;
  }
}

}  // namespace eng::detail::drawing
