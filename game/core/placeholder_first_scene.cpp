// A stand-in first scene until the sound prompt is built: it says "Tap to start" and goes on to the main menu
// once there is one. The screens' own soundsscreen replaces this file.

#include "core/globals.h"
#include "eng.h"

namespace {

class PlaceholderSoundsScreen : public eng::Scene {
 public:
  PlaceholderSoundsScreen() {
    eng::Image* background = eng::newImage(view, BG_NAME, BG_WIDTH, BG_HEIGHT);
    background->x = WIDTH / 2;
    background->y = HEIGHT / 2;
    background->setTouchHandler([](const eng::Touch& t) {
      if (t.phase == eng::Phase::Began && eng::hasScene("menu")) eng::gotoScene("menu");
      return true;
    });
    eng::newText(view, {.text = "Tap to start", .x = WIDTH / 2, .y = HEIGHT / 2, .font = TEXT, .fontSize = 28,
                        .align = eng::Align::Center});
    view->insert(HUD);
  }
};

}  // namespace

ENG_REGISTER_SCENE_AS("soundsscreen", PlaceholderSoundsScreen);
