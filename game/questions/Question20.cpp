// Question 20: bake the cookie at 425 degrees. The oven stands on broil, and nothing on screen switches it: only
// the word "Bake" at the start of the title does, flying down onto the oven's mode display.

#include <array>
#include <string>
#include <utility>

#include "questions/question.h"

namespace {

constexpr int kBakeTemperature = 425;
constexpr int kStartTemperature = 50;
constexpr float kControlsX = 400;
// Six units higher than the rhythm of the controls (90, 140, 190) would put it, so that its lower edge stays clear
// of the HUD's answer button on every screen.
constexpr float kBakeY = 234;
constexpr float kWordOffsetX = -140;  // from the title's centre: its first word
constexpr int kWordFlightMs = 200;
const eng::Color kTitleRed{220, 0, 0};

struct TemperatureButton {
  float y;
  float rotation;  // the image points up; turned, it points down
  int step;
};
constexpr std::array<TemperatureButton, 2> kTemperatureButtons = {{{90, 0, +25}, {190, 180, -25}}};

}  // namespace

class Question20 : public QuestionScene {
 public:
  Question20() : QuestionScene({.number = 20, .title = "Bake the cookie at 425 degrees!", .titleWidth = 360}) {
    // Lies unseen on the title's first word, and still takes touches.
    word_ = eng::newText(view, {.text = "Bake",
                                .x = title->x + kWordOffsetX,
                                .y = title->y,
                                .font = title->font(),
                                .fontSize = title->fontSize(),
                                .align = eng::Align::Center});
    word_->setFillColor(kTitleRed);
    word_->alpha = 0;
    word_->isHitTestable = true;
    eng::onTap(word_, [this] { onWord(); });

    eng::Text* caption = eng::newText(view, {.text = " Oven Mode",
                                             .x = WIDTH / 2 - 160,
                                             .y = HEIGHT / 2 - 40,
                                             .font = TEXT,
                                             .fontSize = 20,
                                             .align = eng::Align::Center});
    caption->setFillColor(kTitleRed);
    mode_ = eng::newText(view, {.text = "BROIL",
                                .x = caption->x,
                                .y = caption->y + 30,
                                .font = TEXT,
                                .fontSize = 32,
                                .align = eng::Align::Center});
    mode_->setFillColor(0, 200, 0);

    eng::newImage(view, "GingerbreadMan.png", 153, 187.85f, {.x = WIDTH / 2, .y = HEIGHT / 2});

    addTemperatureButton(kTemperatureButtons[0]);
    temperatureText_ = eng::newText(view, {.text = std::to_string(temperature_),
                                           .x = kControlsX,
                                           .y = 140,
                                           .font = TEXT,
                                           .fontSize = 80,
                                           .align = eng::Align::Center});
    temperatureText_->xScale = temperatureText_->yScale = 0.5f;
    temperatureText_->setFillColor(0, 200, 0);
    addTemperatureButton(kTemperatureButtons[1]);

    bake_ = addActionButton(
        kControlsX, kBakeY, "Bake", 20, [this] { onBake(); }, 0.8f);

    finishFrame();
  }

 private:
  void addTemperatureButton(const TemperatureButton& spec) {
    addCounterButton(
        {.x = kControlsX, .y = spec.y, .rotation = spec.rotation, .step = spec.step, .xScale = 0.8f, .yScale = 0.8f},
        temperature_, temperatureText_);
  }

  // The first touch switches the oven at once; the word's flight only shows it.
  void onWord() {
    if (onBakeMode_) return;
    onBakeMode_ = true;
    playSound("click");
    word_->alpha = 1;
    helperfunctions::showObjectFlash(word_);
    eng::Tween flight;
    flight.time = kWordFlightMs;
    flight.x = mode_->x;
    flight.y = mode_->y;
    flight.alpha = 0.0f;
    flight.onComplete = [this] {
      mode_->setText("BAKE");
      helperfunctions::showPop(mode_);
    };
    eng::transitionTo(word_, std::move(flight));
  }

  void onBake() {
    helperfunctions::showObjectFlash(bake_);
    if (temperature_ == kBakeTemperature && onBakeMode_) {
      playSound("click");
      goNext();
    } else {
      loseLives(1);  // the temperature and the oven's mode stay as they were
    }
  }

  eng::Text* word_ = nullptr;
  eng::Text* mode_ = nullptr;
  eng::Text* temperatureText_ = nullptr;
  eng::Image* bake_ = nullptr;
  int temperature_ = kStartTemperature;
  bool onBakeMode_ = false;
};

ENG_REGISTER_SCENE(Question20);
