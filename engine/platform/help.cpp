// The help overlay (F1): the desktop stand-ins for touching, shaking and turning the device.

#include "input/input.h"
#include "platform/platform_internal.h"
#include "ui/widgets.h"

namespace eng::platform::impl {
namespace {

struct HelpRow {
  const char* key;
  const char* action;
};
constexpr HelpRow kRows[] = {
    {"Mouse / touch", "touch the screen"},
    {"S", "shake the device"},
    {"U", "turn it upside down / upright"},
    {"F1", "show or hide this help"},
    {"F11", "full screen"},
    {"Close window", "save and quit"},
};

Ref<Group> gHelp;

void build() {
  namespace w = ui::widgets;
  Group* help = newGroup(&overlay());
  help->name = "help";
  // A tap anywhere closes the help; the veil keeps the touch to its end, so nothing beneath sees half of it.
  Rect* veil = w::newBackdrop(help, nullptr);
  veil->setTouchHandler([veil](const Touch& t) {
    if (t.phase == Phase::Began) setFocus(veil);
    if (t.phase == Phase::Ended || t.phase == Phase::Cancelled) {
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
  w::newLabel(help, "Tap anywhere to close", 240, kTop + kHeight - 14, 13, w::kBody);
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

}  // namespace eng::platform::impl
