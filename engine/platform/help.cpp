// The controls card (F1): the desktop stand-ins for touching, shaking and turning the device; and the "Paused" veil
// over a window that has lost focus.

#include <memory>

#include "input/input.h"
#include "platform/platform_internal.h"
#include "platform/recorder.h"
#include "ui/widgets.h"

namespace eng::platform::impl {
namespace {

struct HelpRow {
  const char* key;
  const char* action;
};
constexpr HelpRow kRows[] = {
    {"Mouse / touch", "touch the screen"}, {"S", "shake the device"}, {"U", "turn it over / back upright"},
    {"F1", "show or hide this card"},      {"F11", "full screen"},    {"Close window", "save and quit"},
};

Ref<Group> gHelp;
Ref<Group> gPaused;

void build() {
  namespace w = ui::widgets;
  Group* help = newGroup(&overlay());
  help->name = "help";
  // A tap anywhere closes the card; the veil keeps the touch to its end, so nothing beneath sees half of it. Only
  // a touch that began on the card closes it: the end of the click that opened the menu under it does not.
  Rect* veil = w::newBackdrop(help, nullptr);
  veil->setTouchHandler([veil, began = std::make_shared<bool>(false)](const Touch& t) {
    if (t.phase == Phase::Began) {
      setFocus(veil);
      *began = true;
    }
    if ((t.phase == Phase::Ended || t.phase == Phase::Cancelled) && *began) {
      setFocus(nullptr);
      closeHelp();
    }
    return true;
  });
  constexpr float kTop = 50, kHeight = 220, kRowGap = 25;
  w::newRoundedBox(help, 240, kTop + kHeight / 2, 380, kHeight, 12, w::kPanel);
  w::newLabel(help, "Controls", 240, kTop + 24, 26, w::kTitle);
  float y = kTop + 58;
  for (const HelpRow& row : kRows) {
    Text* key = w::newLabel(help, row.key, 190, y, 16, w::kTitle);
    key->anchorX = 1;
    Text* action = w::newLabel(help, row.action, 202, y, 16, w::kBody);
    action->anchorX = 0;
    y += kRowGap;
  }
  w::newLabel(help, "Tap or press any key to close", 240, kTop + kHeight - 14, 13, w::kBody);
  gHelp = help;
}

}  // namespace

bool helpShown() { return static_cast<bool>(gHelp); }

void closeHelp() {
  if (Group* help = gHelp.get()) help->removeSelf();
  gHelp = {};
}

void toggleHelp() {
  if (helpShown()) {
    closeHelp();
  } else {
    build();
  }
}

void showPausedVeil() {
  if (gPaused) return;
  // A replay shows it too (`blur`): it lies over everything the game draws.
  recording::input("blur");
  namespace w = ui::widgets;
  Group* veil = newGroup(&overlay());
  veil->name = "paused";
  Rect* shade = w::newBackdrop(veil, nullptr);  // no touch of its own: none reaches a suspended game (touches.cpp)
  shade->alpha = 0.35f;
  // The word sits on a panel of its own, as the game's other boxes do: readable over the busiest scene.
  const Screen& s = screen();
  const float cx = (s.minVisibleX + s.maxVisibleX) / 2, cy = (s.minVisibleY + s.maxVisibleY) / 2;
  w::newRoundedBox(veil, cx, cy, 190, 76, 14, w::kPanel);
  w::newLabel(veil, "Paused", cx, cy, 40, w::kTitle);
  gPaused = veil;
}

void hidePausedVeil() {
  if (Group* veil = gPaused.get()) veil->removeSelf();
  gPaused = {};
}

}  // namespace eng::platform::impl

namespace eng::platform {

void showControlsCard() {
  if (!impl::helpShown()) impl::toggleHelp();
}

bool controlsCardShown() { return impl::helpShown(); }

}  // namespace eng::platform
