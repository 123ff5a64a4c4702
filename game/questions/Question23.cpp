// Question 23: help Santa down the chimney. He is stuck head first, legs in the air: five touches widen the
// chimney, and then a shake of the device drops him through.

#include <utility>

#include "questions/question.h"

namespace {

constexpr float kLegsW = 199, kLegsH = 141;
constexpr float kLegsAboveChimney = 135;
constexpr float kChimneyW = 254, kChimneyH = 194;
constexpr float kChimneyBelowScreen = 30;  // its bottom edge below the visible bottom
constexpr int kTouchesToWiden = 5;
constexpr float kChimneyPop = 0.1f;
constexpr int kDropMs = 600;
constexpr int kDownMs = 1500;

}  // namespace

class Question23 : public QuestionScene {
 public:
  Question23() : QuestionScene({.number = 23, .title = "Help Santa go down the chimney!", .titleWidth = 400}) {
    const float chimneyY = maxVisibleY + kChimneyBelowScreen - kChimneyH / 2;

    legs_ = eng::newImage(view, "SantaLegs.png", kLegsW, kLegsH, {.x = WIDTH / 2, .y = chimneyY - kLegsAboveChimney});

    catcher_ = addMissCatcher();  // Santa's legs lie beneath it: touching them is a miss

    chimney_ = eng::newImage(view, "ChimneyNormal.png", kChimneyW, kChimneyH, {.x = WIDTH / 2, .y = chimneyY});
    eng::onTap(chimney_, [this] { onChimney(); });

    widened_ = eng::newImage(view, "ChimneyExpanded.png", kChimneyW, kChimneyH, {.x = chimney_->x, .y = chimney_->y});
    widened_->alpha = 0;

    listenForShake([this] { onShake(); });

    finishFrame();
  }

 private:
  void onChimney() {
    --touchesLeft_;
    helperfunctions::showPop(chimney_, nullptr, kChimneyPop);
    playSound("click");
    if (touchesLeft_ > 0) return;
    // Wide enough. The area reacts no more: a touch there reaches the miss catcher.
    chimney_->isVisible = false;
    chimney_->clearTouchHandler();
    widened_->alpha = 1;
    helperfunctions::showObjectFlash(widened_);
  }

  void onShake() {
    if (touchesLeft_ > 0) {
      loseLives(1);  // still too narrow
      return;
    }
    playSound("bloop");
    eng::Tween drop;
    drop.time = kDropMs;
    drop.y = HEIGHT + 2 * kLegsH;
    eng::transitionTo(legs_, std::move(drop));
    helperfunctions::showObjectFlash(legs_);
    catcher_->isHitTestable = false;
    movingPart.cancel();
    goNextAfter(kDownMs);
  }

  eng::Image* legs_ = nullptr;
  eng::Rect* catcher_ = nullptr;
  eng::Image* chimney_ = nullptr;
  eng::Image* widened_ = nullptr;
  int touchesLeft_ = kTouchesToWiden;
};

ENG_REGISTER_SCENE(Question23);
