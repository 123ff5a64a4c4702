// Question 4: a cool present to tap. Easy on purpose: its price tag, $42.13, is what Question 25 asks about.

#include "questions/question.h"

class Question4 : public QuestionScene {
 public:
  Question4()
      : QuestionScene({.number = 4,
                       .title = "What a cool present! Why don't you tap it to take a closer look?",
                       .titleWidth = 360,
                       .titleSize = 20,
                       .twoLineTitle = true}) {
    toy_ = eng::newImage(view, "ToyBlaster.png", 254, 192, {.x = WIDTH / 2, .y = HEIGHT / 2});
    eng::onTap(toy_, [this] { onToy(); });
    finishFrame();
  }

 private:
  void onToy() {
    toy_->clearTouchHandler();
    playSound("click");
    flashAndGoNext(toy_);
  }

  eng::Image* toy_ = nullptr;
};

ENG_REGISTER_SCENE(Question4);
