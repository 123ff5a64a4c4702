// Pieces clear of the buttons: where the HUD's answer button or a scene's button lies over a piece, a touch there
// reaches the button, so a piece let go there moves to the nearest place where all of it can be touched.

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "core/globals.h"
#include "core/run.h"
#include "questions/clearofbuttons.h"

namespace helperfunctions {
namespace {

constexpr float kGap = 1;  // boxes that touch along an edge still overlap, so a cleared piece keeps this apart

// The scenes' own buttons; a destroyed one drops out of the list by itself.
std::vector<eng::Ref<eng::DisplayObject>>& sceneButtons() {
  static std::vector<eng::Ref<eng::DisplayObject>> buttons;
  return buttons;
}

// On the stage, shown (or hit-testable), with a handler: a touch there would be handed to it.
bool takesTouchesNow(const eng::DisplayObject& o) {
  if (o.isRemoved() || !o.hasTouchHandler()) return false;
  if (!((o.isVisible && o.alpha > 0) || o.isHitTestable)) return false;
  const eng::DisplayObject* top = &o;
  for (const eng::DisplayObject* p = o.parent(); p != nullptr; p = p->parent()) {
    if (!p->isVisible) return false;
    top = p;
  }
  return top == &eng::stage();
}

// The child indexes from the stage down to the object: the later in drawing order, the higher it lies.
std::vector<int> placeInStage(const eng::DisplayObject& o) {
  std::vector<int> path;
  for (const eng::DisplayObject* c = &o; c->parent() != nullptr; c = c->parent())
    path.push_back(c->parent()->indexOf(c));
  std::reverse(path.begin(), path.end());
  return path;
}

// Whether a touch where both lie is offered to a before b: a lies above b, or inside it.
bool liesAbove(const eng::DisplayObject& a, const eng::DisplayObject& b) { return placeInStage(b) < placeInStage(a); }

bool overlaps(const eng::Bounds& a, const eng::Bounds& b) {
  return a.xMin <= b.xMax && b.xMin <= a.xMax && a.yMin <= b.yMax && b.yMin <= a.yMax;
}

eng::Bounds shifted(const eng::Bounds& b, float dx, float dy) {
  return {b.xMin + dx, b.yMin + dy, b.xMax + dx, b.yMax + dy};
}

}  // namespace

void keepPiecesClearOf(eng::DisplayObject* button) {
  if (button == nullptr) return;
  auto& buttons = sceneButtons();
  std::erase_if(buttons, [](const eng::Ref<eng::DisplayObject>& r) { return !r; });
  buttons.emplace_back(button);
}

std::vector<eng::Bounds> buttonsOver(const eng::DisplayObject* piece) {
  std::vector<eng::Bounds> boxes;
  if (const eng::DisplayObject* answer = hudAnswerButton(); answer != nullptr && takesTouchesNow(*answer))
    boxes.push_back(answer->contentBounds());
  for (const eng::Ref<eng::DisplayObject>& ref : sceneButtons()) {
    const eng::DisplayObject* button = ref.get();
    if (button == nullptr || button == piece || !takesTouchesNow(*button)) continue;
    if (piece == nullptr || liesAbove(*button, *piece)) boxes.push_back(button->contentBounds());
  }
  return boxes;
}

bool moveClearOfButtons(eng::DisplayObject& piece, bool horizontalOnly) {
  if (piece.isRemoved() || piece.parent() == nullptr) return false;
  if (!((piece.isVisible && piece.alpha > 0) || piece.isHitTestable)) return false;
  const std::vector<eng::Bounds> buttons = buttonsOver(&piece);
  const auto blocked = [&buttons](const eng::Bounds& b) {
    return std::any_of(buttons.begin(), buttons.end(), [&b](const eng::Bounds& o) { return overlaps(b, o); });
  };
  const eng::Bounds here = piece.contentBounds();
  if (!blocked(here)) return false;

  // Each way past each button's edges, and the combinations of them where buttons lie side by side.
  std::vector<float> dxs{0}, dys{0};
  for (const eng::Bounds& o : buttons) {
    dxs.push_back(o.xMin - kGap - here.xMax);
    dxs.push_back(o.xMax + kGap - here.xMin);
    if (horizontalOnly) continue;
    dys.push_back(o.yMin - kGap - here.yMax);
    dys.push_back(o.yMax + kGap - here.yMin);
  }
  // Never further out of sight than the piece already was.
  const eng::Bounds sight{std::min(here.xMin, minVisibleX), std::min(here.yMin, minVisibleY),
                          std::max(here.xMax, maxVisibleX), std::max(here.yMax, maxVisibleY)};
  std::optional<eng::Point> best;
  for (float dx : dxs) {
    for (float dy : dys) {
      const eng::Bounds there = shifted(here, dx, dy);
      if (blocked(there) || there.xMin < sight.xMin || there.yMin < sight.yMin || there.xMax > sight.xMax ||
          there.yMax > sight.yMax)
        continue;
      if (!best || std::hypot(dx, dy) < std::hypot(best->x, best->y)) best = eng::Point{dx, dy};
    }
  }
  if (!best) return false;

  // The move on screen, in the piece's parent's own units (a mirrored run flips them).
  const eng::Group& parent = *piece.parent();
  const eng::Point from = parent.contentToLocal({here.centerX(), here.centerY()});
  const eng::Point to = parent.contentToLocal({here.centerX() + best->x, here.centerY() + best->y});
  piece.x += to.x - from.x;
  if (!horizontalOnly) piece.y += to.y - from.y;
  if (eng::physics::hasBody(&piece)) eng::physics::syncBodyFromObject(&piece);
  return true;
}

}  // namespace helperfunctions
