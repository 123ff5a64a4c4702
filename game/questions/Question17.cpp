// Question 17: how many points has the poinsettia? It swings round and back while the player counts its 25 points
// and sets the counter; Submit with any other count costs a life.

#include <string>

#include "questions/question.h"

namespace {

constexpr int kPoints = 25;
constexpr float kSpinStep = 0.8f;  // degrees per frame
constexpr float kControlsX = 340;

}  // namespace

class Question17 : public QuestionScene {
 public:
  Question17() : QuestionScene({.number = 17, .title = "How many points has the poinsettia got?", .titleWidth = 440}) {
    flower_ = eng::newImage(view, "Poinsettia.png", 216, 216, {.x = 140, .y = HEIGHT / 2 + 15});

    // Up arrow, count, down arrow, from back to front.
    addCounterButton({.x = kControlsX, .y = 90, .rotation = 0, .step = +1}, count_, countText_);
    countText_ = eng::newText(
        view, {.text = "0", .x = kControlsX, .y = 150, .font = TEXT, .fontSize = 100, .align = eng::Align::Center});
    countText_->xScale = countText_->yScale = 0.5f;
    countText_->setFillColor(0, 200, 0);
    addCounterButton({.x = kControlsX, .y = 210, .rotation = 180, .step = -1}, count_, countText_);

    submit_ = addActionButton(kControlsX, 270, "Submit", 24, [this] { onSubmit(); });

    // With the last life gone the flower stops turning under the continue offer.
    movingPart = eng::onEnterFrame([this] { turnFlower(); });
    finishFrame();
  }

 private:
  // From 0 to 360 degrees and back again, without end.
  void turnFlower() {
    flower_->rotation += spinStep_;
    if (flower_->rotation >= 360 || flower_->rotation <= 0) spinStep_ = -spinStep_;
  }

  void onSubmit() {
    helperfunctions::showObjectFlash(submit_);
    if (count_ == kPoints) {
      playSound("click");
      movingPart.cancel();
      goNext();
    } else {
      loseLives(1);  // the count stays as it was
    }
  }

  eng::Image* flower_ = nullptr;
  eng::Text* countText_ = nullptr;
  eng::Image* submit_ = nullptr;
  int count_ = 0;
  float spinStep_ = kSpinStep;
};

ENG_REGISTER_SCENE(Question17);
