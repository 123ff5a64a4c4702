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

}  // namespace

class Question34 : public QuestionScene {
 public:
  Question34() : QuestionScene({.number = 34, .title = "How many snowflakes did you tap?", .titleWidth = 460}) {
    for (const float dx : kSnowflakeDx) {
      eng::newImage(view, "Snowflake.png", kSnowflakeSize, kSnowflakeSize, {.x = WIDTH / 2 + dx, .y = HEIGHT / 2});
    }

    countText_ = eng::newText(
        view, {.text = "0", .x = kControlsX, .y = 150, .font = TEXT, .fontSize = 50, .align = eng::Align::Center});
    countText_->setFillColor(0, 200, 0);
    addUpDownArrows(kControlsX, count_, countText_);

    submit_ = addActionButton(WIDTH / 2, HEIGHT / 2 + kSubmitBelowCentre, "Submit", 24, [this] { onSubmit(); });

    finishFrame();
  }

 private:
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
