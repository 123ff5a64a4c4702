// Question 45: feed Rudolph. The reindeer shown is an ordinary one; a touch on its nose makes it Rudolph, and only
// Rudolph eats the carrots. The third carrot ends the run, or in Endurance starts the next lap at Question 1.

#include <array>

#include "questions/question.h"

namespace {

constexpr float kReindeerW = 142, kReindeerH = 132;
constexpr float kReindeerScale = 1.3f;
constexpr float kReindeerX = 350, kReindeerY = 165;  // WIDTH / 2 + 110, HEIGHT / 2 + 5
constexpr float kNoseBelowCentre = 65;
constexpr float kNoseSize = 25;
constexpr float kCarrotW = 44, kCarrotH = 107;
constexpr std::array<float, 3> kCarrotXs = {70, 120, 170};  // WIDTH / 2 - 170, - 120, - 70
constexpr int kCarrots = 3;
constexpr int kEatMs = 250;
constexpr int kEndOfRunMs = 300;
constexpr float kSeenAsRudolph = 0.9f;  // his opacity from which he takes a carrot

}  // namespace

class Question45 : public QuestionScene {
 public:
  Question45() : QuestionScene({.number = 45, .title = "Feed Rudolph some carrots!", .titleWidth = 460}) {
    reindeer_ = newReindeer("Reindeer_generic.png");
    rudolph_ = newReindeer("Reindeer_rudolph.png");
    rudolph_->alpha = 0;

    nose_ = addHotSpot(kReindeerX, kReindeerY + kNoseBelowCentre, kNoseSize, kNoseSize, [this] { onNose(); });

    for (float x : kCarrotXs) {
      eng::Image* carrot = eng::newImage(view, "Carrot.png", kCarrotW, kCarrotH, {.x = x, .y = kReindeerY});
      addDraggable(carrot, [this](eng::Image& c) { onCarrotDropped(c); });
    }

    finishFrame();
  }

 private:
  eng::Image* newReindeer(const char* file) {
    eng::Image* deer = eng::newImage(view, file, kReindeerW, kReindeerH, {.x = kReindeerX, .y = kReindeerY});
    deer->xScale = deer->yScale = kReindeerScale;
    return deer;
  }

  void onNose() {
    playSound("click");
    reindeer_->alpha = 0;
    rudolph_->alpha = 1;
    helperfunctions::showObjectFlash(rudolph_);
    nose_->clearTouchHandler();
  }

  // Only Rudolph eats: a carrot dropped anywhere else, or before he shows, costs a life and stays where it fell.
  void onCarrotDropped(eng::Image& carrot) {
    if (!helperfunctions::hitTestObjects(&carrot, rudolph_) || rudolph_->alpha < kSeenAsRudolph) {
      loseLives(1);
      return;
    }
    removeDraggable(&carrot);
    ++eaten_;
    playSound("click");
    eng::Tween eat;
    eat.time = kEatMs;
    eat.easing = eng::Easing::InBack;
    eat.x = rudolph_->x;
    eat.y = rudolph_->y;
    eat.xScale = eat.yScale = 0.1f;
    eat.alpha = 0.0f;
    eng::transitionTo(&carrot, std::move(eat));
    helperfunctions::showObjectFlash(rudolph_);
    if (eaten_ == kCarrots) eng::performWithDelay(kEndOfRunMs, [this] { endOfRun(); });
  }

  // The game complete screen is built with the clock already stopped; the greeting opens over it.
  void endOfRun() {
    if (playerMode == "endurance") {
      goNext();  // Question1: the clock runs on, the HUD and the lives stay
      return;
    }
    stopMainTimer();
    hideHUD();
    goNext();
    eng::ui::showAlert("Woot!", "Happy Holidays from everyone at MARDOCK STUDIOS :)", {"Dismiss"});
  }

  eng::Image* reindeer_ = nullptr;
  eng::Image* rudolph_ = nullptr;
  eng::Rect* nose_ = nullptr;
  int eaten_ = 0;
};

ENG_REGISTER_SCENE(Question45);
