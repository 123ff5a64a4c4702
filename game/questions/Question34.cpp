// Question 34: how many snowflakes did you tap? Not the three on screen: the answer is the fourteen taps on the
// snowflake that made the snowstorm many questions ago. The player sets the counter and submits; any other count
// costs a life.

#include <array>
#include <string>

#include "questions/question.h"

namespace {

constexpr int kSnowflakesTapped = 14;  // the taps the snowstorm took
constexpr float kSnowflakeSize = 97;
constexpr std::array<float, 3> kSnowflakeDx = {-170, -70, 30};  // from the screen's centre
constexpr float kControlsX = 400;
constexpr float kSubmitBelowCentre = 100;

struct CounterButton {
  float y;
  float rotation;  // the image points up; turned, it points down
  int step;
};
constexpr std::array<CounterButton, 2> kCounterButtons = {{{90, 0, +1}, {210, 180, -1}}};

}  // namespace

class Question34 : public QuestionScene {
 public:
  Question34() : QuestionScene({.number = 34, .title = "How many snowflakes did you tap?", .titleWidth = 460}) {
    for (const float dx : kSnowflakeDx) {
      eng::Image* flake = eng::newImage(view, "Snowflake.png", kSnowflakeSize, kSnowflakeSize);
      flake->x = WIDTH / 2 + dx;
      flake->y = HEIGHT / 2;
    }

    addCounterButton(kCounterButtons[0]);
    countText_ = eng::newText(
        view, {.text = "0", .x = kControlsX, .y = 150, .font = TEXT, .fontSize = 50, .align = eng::Align::Center});
    countText_->setFillColor(0, 200, 0);
    addCounterButton(kCounterButtons[1]);

    submit_ = eng::newImage(view, "ButtonRed.png", 160, 60);
    submit_->x = WIDTH / 2;
    submit_->y = HEIGHT / 2 + kSubmitBelowCentre;
    submit_->xScale = 0.7f;
    submit_->setTouchHandler([this](const eng::Touch& t) {
      if (t.phase == eng::Phase::Began) onSubmit();
      return true;
    });
    // Made at twice its size and shown at half; it takes no touches, so a touch on it reaches the button.
    eng::Text* label = eng::newText(view, {.text = "Submit",
                                           .x = submit_->x,
                                           .y = submit_->y,
                                           .font = TEXT,
                                           .fontSize = 48,
                                           .align = eng::Align::Center});
    label->xScale = label->yScale = 0.5f;
    label->setFillColor(255, 255, 255);

    finishFrame();
  }

 private:
  void addCounterButton(const CounterButton& spec) {
    eng::Image* button = eng::newImage(view, "CounterButton.png", 94, 46);
    button->x = kControlsX;
    button->y = spec.y;
    button->rotation = spec.rotation;
    button->setTouchHandler([this, button, step = spec.step](const eng::Touch& t) {
      if (t.phase == eng::Phase::Began) onCount(button, step);
      return true;
    });
  }

  // Never below 0, and no limit above.
  void onCount(eng::Image* button, int step) {
    helperfunctions::showObjectFlash(button);
    count_ += step;
    playSound("click");
    if (count_ < 0) count_ = 0;
    countText_->setText(std::to_string(count_));
    helperfunctions::showPop(countText_);
  }

  void onSubmit() {
    helperfunctions::showObjectFlash(submit_);
    if (count_ == kSnowflakesTapped) {
      playSound("click");
      goNext();
    } else {
      loseLives(1);  // the count stays as it was
    }
  }

  eng::Text* countText_ = nullptr;
  eng::Image* submit_ = nullptr;
  int count_ = 0;
};

ENG_REGISTER_SCENE(Question34);
