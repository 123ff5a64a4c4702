// Question 6: launch the sleigh. It is launched like a slingshot: pulled back, sideways only, to the left edge
// of the screen and let go. Letting go anywhere short of the edge costs a life and the sleigh slides back.

#include "questions/question.h"

namespace {

constexpr float kSleighW = 175, kSleighH = 118;
constexpr float kRestRightOfCentre = 140;
constexpr float kLaunchX = 20;             // a release with the centre at or left of this launches
constexpr float kFlightBeyondRight = 350;  // twice the sleigh's width beyond the right edge
constexpr int kFlightMs = 2000;
constexpr int kNextSceneDelayMs = 2400;
constexpr int kSlideBackMs = 100;

float restX() { return WIDTH / 2 + kRestRightOfCentre; }

}  // namespace

class Question6 : public QuestionScene {
 public:
  Question6() : QuestionScene({.number = 6, .title = "Launch the sleigh!", .titleWidth = 360}) {
    missCatcher_ = addMissCatcher();

    sleigh_ = eng::newImage(view, "Sleigh.png", kSleighW, kSleighH, {.x = restX(), .y = HEIGHT / 2});
    drag(sleigh_, {.horizontalOnly = true, .onDrop = [this](eng::DisplayObject&) { onRelease(); }});

    // The title lies over the sleigh but takes no touches: they reach the sleigh or the miss catcher.
    title->toFront();
    finishFrame();
  }

 private:
  // A plain tap is a release too, short of the edge.
  void onRelease() {
    if (sleigh_->x <= kLaunchX) {
      launch();
      return;
    }
    loseLives(1);
    if (!livesRemain()) return;
    eng::Tween slideBack;
    slideBack.time = kSlideBackMs;
    slideBack.x = restX();
    eng::transitionTo(sleigh_, std::move(slideBack));
  }

  void launch() {
    helperfunctions::showObjectFlash(sleigh_);
    playSound("lazer");
    missCatcher_->isHitTestable = false;
    sleigh_->clearTouchHandler();

    eng::Tween flight;  // slow at first, ever faster
    flight.time = kFlightMs;
    flight.easing = eng::Easing::InExpo;
    flight.x = WIDTH + kFlightBeyondRight;
    eng::transitionTo(sleigh_, std::move(flight));
    goNextAfter(kNextSceneDelayMs);
  }

  eng::Rect* missCatcher_ = nullptr;
  eng::Image* sleigh_ = nullptr;
};

ENG_REGISTER_SCENE(Question6);
