// The sound prompt, first scene of every launch: asks whether the game makes sounds, and on "Yes" starts the
// holiday music that plays for the rest of the process. The answer is not kept: it is asked again each launch.

#include "core/globals.h"
#include "eng.h"

namespace {

constexpr eng::Color kRed{220, 0, 0};
constexpr eng::Color kWhite{255, 255, 255};
constexpr float kButtonWidth = 160, kButtonHeight = 60;

class SoundsScreen : public eng::Scene {
 public:
  SoundsScreen() {
    eng::Image* background = eng::newImage(view, BG_NAME, BG_WIDTH, BG_HEIGHT, {.x = WIDTH / 2, .y = HEIGHT / 2});
    background->mirroredEdges = true;

    eng::Text* title =
        eng::newText(view, {.text = "Sounds?", .x = WIDTH / 2 - 3, .y = 40, .font = TEXT, .fontSize = 40});
    title->setFillColor(kRed);

    // Drawn in the default colour of this moment: start-up's green, since the menu has not been built yet.
    eng::Text* subtitle =
        eng::newText(view, {.text = "Enjoy some catchy holiday jingles!", .font = TEXT, .fontSize = 16});
    subtitle->x = title->x;
    subtitle->y = title->y + title->height() * title->yScale / 2 + 8;

    yes_ = eng::newImage(view, "ButtonRed.png", kButtonWidth, kButtonHeight, {.x = WIDTH / 2, .y = HEIGHT / 2});
    no_ = eng::newImage(view, "ButtonRed.png", kButtonWidth, kButtonHeight,
                        {.x = yes_->x, .y = yes_->y + kButtonHeight * 1.2f});

    for (auto [button, label] : {std::pair{yes_, "Yes"}, std::pair{no_, "No"}}) {
      eng::Text* text =
          eng::newText(view, {.text = label, .x = button->x - 3, .y = button->y, .font = TEXT, .fontSize = 24});
      text->setFillColor(kWhite);
    }

    eng::onTap(yes_, [this] { answer(true); });
    eng::onTap(no_, [this] { answer(false); });

    view->insert(HUD);
  }

 private:
  // Runs from inside a button's handler and removes that handler, so nothing after the removal may touch the
  // handler's captures: only this member function's own state is used from then on.
  void answer(bool sounds) {
    shouldPlaySounds = sounds;
    playSound("click");  // heard only after "Yes"
    if (shouldPlaySounds) eng::audio::playMusic("BackgroundMusic.mp3", -1);
    // One answer per launch: a second touch, on either button, does nothing.
    yes_->clearTouchHandler();
    no_->clearTouchHandler();
    eng::gotoScene("menu");
  }

  eng::Image* yes_ = nullptr;
  eng::Image* no_ = nullptr;
};

}  // namespace

ENG_REGISTER_SCENE_AS("soundsscreen", SoundsScreen);
