// Alert boxes: drawn in the overlay above everything the game draws, in the game's colours and font. They never
// block: timers, snow and music go on behind them, but no touch reaches what lies beneath.

#include <algorithm>

#include "display/display_internal.h"
#include "input/input.h"
#include "ui/ui.h"
#include "ui/ui_internal.h"
#include "ui/widgets.h"

namespace eng::ui {
namespace {

struct OpenAlert {
  Handle handle;  // active while the box is open
  Ref<Group> box;
  AlertInfo info;
  AlertHandler onButton;
};

std::vector<OpenAlert> gAlerts;  // bottom to top
Handle gKeeper;                  // closes boxes whose handle was cancelled directly

// Forgets boxes already destroyed, and takes down those whose handle someone cancelled.
void prune() {
  std::erase_if(gAlerts, [](const OpenAlert& a) {
    if (a.box && a.handle.isActive()) return false;
    if (Group* g = a.box.get()) g->removeSelf();
    return true;
  });
}

void keepWatch() {
  if (gKeeper.isActive()) return;
  gKeeper = onEnterFrame(prune, Owner::process());
}

void close(uint32_t id, int pressed) {
  prune();
  auto it = std::find_if(gAlerts.begin(), gAlerts.end(), [&](const OpenAlert& a) { return a.handle.id() == id; });
  if (it == gAlerts.end()) return;
  OpenAlert alert = std::move(*it);
  gAlerts.erase(it);
  if (Group* g = alert.box.get()) g->removeSelf();
  alert.handle.cancel();
  if (pressed >= 0 && alert.onButton) guarded("alert", [&] { alert.onButton(pressed); });
}

bool contains(const DisplayObject& o, Point p) {
  Bounds b = o.contentBounds();
  return p.x >= b.xMin && p.x <= b.xMax && p.y >= b.yMin && p.y <= b.yMax;
}

// A button that acts when the touch ends on it, as a native one does; sliding off before lifting does nothing.
void addButton(Group* box, uint32_t id, int index, const std::string& label, float cx, float cy, float w, float h) {
  namespace wd = widgets;
  Rect* outline = newRect(box, cx, cy, w + 4, h + 4);
  outline->setFillColor(wd::kOutline);
  Rect* face = newRect(box, cx, cy, w, h);
  face->setFillColor(wd::kButton);
  face->setTouchHandler([face, id, index](const Touch& t) {
    const bool inside = contains(*face, wd::touchOnScreen(*face, t));
    switch (t.phase) {
      case Phase::Began:
        setFocus(face);
        face->setFillColor(wd::kButtonDown);
        break;
      case Phase::Moved: face->setFillColor(inside ? wd::kButtonDown : wd::kButton); break;
      case Phase::Ended: {
        // Only a press that began on this button counts: the lift of the tap that opened the alert, landing on a
        // button, must not close it at once.
        const bool pressed = focus() == face;
        if (pressed) setFocus(nullptr);
        face->setFillColor(wd::kButton);
        if (pressed && inside) close(id, index);
        break;
      }
      case Phase::Cancelled:
        setFocus(nullptr);
        face->setFillColor(wd::kButton);
        break;
    }
    return true;
  });
  wd::newLabel(box, label, cx, cy, 17, wd::kLabel);
}

}  // namespace

Handle showAlert(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                 AlertHandler onButton) {
  namespace wd = widgets;
  prune();
  keepWatch();
  Handle handle = onEnterFrame([] {}, Owner::process());

  constexpr float kPad = 16, kGap = 8, kButtonH = 34, kButtonGap = 12;
  Group* box = newGroup(&overlay());
  box->name = "alert";
  wd::newBackdrop(box, [](const Touch&) { return true; });

  // The box grows wider and its message smaller until a long message (a whole answer) fits on the screen.
  struct Fit {
    float width, titleSize, messageSize;
  };
  constexpr Fit kFits[] = {{300, 21, 16}, {380, 20, 15}, {440, 19, 13}, {464, 18, 11}};
  const float roomHeight = screen().maxVisibleY - screen().minVisibleY - 12;
  Text *titleText = nullptr, *messageText = nullptr;
  float width = 0, titleH = 0, messageH = 0, height = 0;
  for (const Fit& fit : kFits) {
    if (titleText) titleText->removeSelf();
    if (messageText) messageText->removeSelf();
    width = fit.width;
    const float inner = width - 2 * kPad;
    titleText = title.empty() ? nullptr : wd::newLabel(box, title, 240, 0, fit.titleSize, wd::kTitle, inner);
    messageText = message.empty() ? nullptr : wd::newLabel(box, message, 240, 0, fit.messageSize, wd::kBody, inner);
    titleH = titleText ? titleText->height() : 0;
    messageH = messageText ? messageText->height() : 0;
    height = kPad + titleH + (titleText && messageText ? kGap : 0) + messageH + kPad +
             (buttons.empty() ? 0 : kButtonH + kPad);
    if (height <= roomHeight) break;
  }
  const float top = 160 - height / 2;

  // The panel's height follows the measured texts; it goes behind them, just above the veil.
  box->insert(1, wd::newRoundedBox(box, 240, 160, width, height, 12, wd::kPanel));
  if (titleText) titleText->y = top + kPad + titleH / 2;
  if (messageText) messageText->y = top + kPad + titleH + (titleText ? kGap : 0) + messageH / 2;

  const int n = static_cast<int>(buttons.size());
  if (n > 0) {
    const float inner = width - 2 * kPad;
    const float w = std::min(140.f, (inner - kButtonGap * static_cast<float>(n - 1)) / static_cast<float>(n));
    const float rowWidth = w * static_cast<float>(n) + kButtonGap * static_cast<float>(n - 1);
    const float cy = top + height - kPad - kButtonH / 2;
    for (int i = 0; i < n; ++i) {
      const float cx = 240 - rowWidth / 2 + w / 2 + static_cast<float>(i) * (w + kButtonGap);
      addButton(box, handle.id(), i, buttons[static_cast<size_t>(i)], cx, cy, w, kButtonH);
    }
  }
  gAlerts.push_back(OpenAlert{handle, Ref<Group>(box), AlertInfo{title, message, buttons}, std::move(onButton)});
  return handle;
}

void cancelAlert(Handle alert) { close(alert.id(), -1); }

std::vector<AlertInfo> openAlerts() {
  prune();
  std::vector<AlertInfo> out;
  for (const OpenAlert& a : gAlerts) out.push_back(a.info);
  return out;
}

bool pressAlertButton(const std::string& label) {
  prune();
  if (gAlerts.empty()) return false;
  const OpenAlert& top = gAlerts.back();
  const auto& buttons = top.info.buttons;
  auto it = std::find(buttons.begin(), buttons.end(), label);
  if (it == buttons.end()) return false;
  close(top.handle.id(), static_cast<int>(it - buttons.begin()));
  return true;
}

}  // namespace eng::ui

namespace eng::detail {

void resetUiForTests() {
  for (auto& a : ui::gAlerts) {
    if (Group* g = a.box.get()) g->removeSelf();
    a.handle.cancel();
  }
  ui::gAlerts.clear();
  ui::gKeeper.cancel();
  ui::forgetClipDescriptions();
  resetScreenAnchorsForTests();
}

}  // namespace eng::detail
