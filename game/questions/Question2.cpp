// Question 2: look at the tree's lights, then turn them off. The switch hides under the tree, which can be
// dragged aside. The lights' order (orange, green, red, blue) comes back in Question 21.

#include "questions/question.h"

namespace {

constexpr float kTreeW = 185, kTreeH = 242;
constexpr int kBlinkMs = 1000;

}  // namespace

class Question2 : public QuestionScene {
 public:
  Question2()
      : QuestionScene(
            {.number = 2, .title = "Look at the lights. Now turn them off!", .titleWidth = 400, .titleSize = 20}) {
    const float treeX = WIDTH / 2, treeY = HEIGHT / 2 + 15;

    lightSwitch_ = eng::newImage(view, "LightSwitch.png", 39, 57, {.x = treeX, .y = treeY});
    eng::onTap(lightSwitch_, [this] { onSwitch(); });

    // The dark tree takes the drags, lit or not: it stays hit-testable while it is transparent.
    darkTree_ = eng::newImage(view, "ChristmasTreeOff.png", kTreeW, kTreeH, {.x = treeX, .y = treeY});
    darkTree_->isHitTestable = true;
    addDraggable(darkTree_);

    // The lit tree only shows; a touch on it reaches the dark tree below.
    litTree_ = eng::newImage(view, "ChristmasTreeOn.png", kTreeW, kTreeH, {.x = treeX, .y = treeY});
    litTree_->alpha = 0;

    eng::performWithDelay(
        kBlinkMs, [this] { blink(); }, eng::kForever);
    followTree_ = eng::onEnterFrame([this] {
      litTree_->x = darkTree_->x;
      litTree_->y = darkTree_->y;
    });

    finishFrame();
  }

 private:
  // Dark for the first second, then lit and dark by turns.
  void blink() {
    const bool darkShowing = darkTree_->alpha == 1;
    darkTree_->alpha = darkShowing ? 0 : 1;
    litTree_->alpha = darkShowing ? 1 : 0;
  }

  void onSwitch() {
    playSound("click");
    followTree_.cancel();
    flashAndGoNext(lightSwitch_);
  }

  eng::Image* lightSwitch_ = nullptr;
  eng::Image* darkTree_ = nullptr;
  eng::Image* litTree_ = nullptr;
  eng::Handle followTree_;
};

ENG_REGISTER_SCENE(Question2);
