// Question 33: tap the cracker as many times as the title's sum says. The sum is drawn anew at every entry and
// never worked out on screen. Three seconds after the last right tap the cracker cracks; every tap beyond the sum
// costs a life and starts the wait again.

#include <string>

#include "questions/question.h"

namespace {

constexpr float kCrackerW = 410, kCrackerH = 124;
constexpr int kCrackWaitMs = 3000;
constexpr int kAfterCrackMs = 1000;

struct Sum {
  int a, b, c;
  int target() const { return a + b - c; }  // from 1 to 19
};

Sum drawSum() {
  const int a = mRand(4, 13);
  const int b = mRand(5, 10);
  const int c = mRand(4, 8);
  return {a, b, c};
}

std::string titleFor(const Sum& s) {
  return "Tap the cracker " + std::to_string(s.a) + " + " + std::to_string(s.b) + " - " + std::to_string(s.c) +
         " times!";
}

}  // namespace

class Question33 : public QuestionScene {
 public:
  Question33() : Question33(drawSum()) {}

 private:
  explicit Question33(const Sum& sum)
      : QuestionScene({.number = 33, .title = titleFor(sum), .titleWidth = 460}), target_(sum.target()) {
    cracker_ = eng::newImage(view, "Cracker.png", kCrackerW, kCrackerH, {.x = WIDTH / 2, .y = HEIGHT / 2});
    eng::onTap(cracker_, [this] { onTap(); });

    cracked_ = eng::newImage(view, "CrackerCracked.png", kCrackerW, kCrackerH, {.x = cracker_->x, .y = cracker_->y});
    cracked_->alpha = 0;

    finishFrame();
  }

  void onTap() {
    helperfunctions::showObjectFlash(cracker_);
    ++taps_;
    if (taps_ <= target_) {
      playSound("click");
      if (taps_ == target_) startCrackWait();
      return;
    }
    // One too many: a life, and the wait starts over, unless that was the last life.
    const int livesBefore = getLives();
    loseLives(1);
    crack_.cancel();
    if (livesBefore > 1) startCrackWait();
  }

  void startCrackWait() {
    crack_ = eng::performWithDelay(kCrackWaitMs, [this] { onCrack(); });
  }

  // Once cracked, the whole cracker is gone and takes no more taps.
  void onCrack() {
    cracker_->alpha = 0;
    cracked_->alpha = 1;
    helperfunctions::showObjectFlash(cracked_);
    goNextAfter(kAfterCrackMs);
  }

  int target_;
  int taps_ = 0;
  eng::Image* cracker_ = nullptr;
  eng::Image* cracked_ = nullptr;
  eng::Handle crack_;
};

ENG_REGISTER_SCENE(Question33);
