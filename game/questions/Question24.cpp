// Question 24: make a snowstorm in 15 seconds. One snowflake, touched 14 times, each touch leaving a faint flake
// behind and sending it elsewhere; the title counts the seconds down. Question 34 later asks how many snowflakes
// were touched: always 14.

#include <charconv>
#include <cmath>
#include <string>
#include <utility>

#include "questions/question.h"

namespace {

constexpr int kSeconds = 15;
constexpr int kTouchesNeeded = 14;
constexpr float kFlakeSize = 91;
constexpr float kTrailScale = 0.9f, kTrailAlpha = 0.3f;
constexpr int kJumpMs = 300;

// The title for the seconds left, written over the text of the last one: the countdown re-lays the title every
// second without making a new string.
void writeTitle(std::string& out, int seconds) {
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof digits, seconds).ptr;
  out.assign("Make a snowstorm in ").append(digits, end).append(seconds == 1 ? " second!" : " seconds!");
}

std::string titleFor(int seconds) {
  std::string title;
  writeTitle(title, seconds);
  return title;
}

// A whole number between two edges of the visible area, both included.
int randomBetween(float low, float high) {
  return mRand(static_cast<int>(std::ceil(low)), static_cast<int>(std::floor(high)));
}

}  // namespace

class Question24 : public QuestionScene {
 public:
  Question24() : QuestionScene({.number = 24, .title = titleFor(kSeconds), .titleWidth = 400}) {
    trail_ = eng::newGroup(view);
    addMissCatcher();

    flake_ = eng::newImage(view, "Snowflake.png", kFlakeSize, kFlakeSize, {.x = WIDTH / 2, .y = HEIGHT / 2});
    eng::onTap(flake_, [this] { onFlake(); });

    title->toFront();  // over the snowflake; it takes no touches, so they reach the flake beneath

    // The last life going: the countdown stops under the continue offer.
    movingPart = eng::performWithDelay(
        1000, [this] { onSecond(); }, kSeconds);
    finishFrame();
  }

 private:
  void onSecond() {
    if (--secondsLeft_ > 0) {
      writeTitle(titleText_, secondsLeft_);
      title->setText(titleText_);
      return;
    }
    movingPart.cancel();
    loseLives(getLives());  // the storm came too late: every life goes
  }

  void onFlake() {
    eng::Image* left = eng::newImage(trail_, "Snowflake.png", kFlakeSize, kFlakeSize, {.x = flake_->x, .y = flake_->y});
    left->xScale = left->yScale = kTrailScale;
    left->alpha = kTrailAlpha;

    helperfunctions::showObjectFlash(flake_);
    playSound("click");
    if (++touches_ == kTouchesNeeded) {
      movingPart.cancel();
      goNext();
      return;
    }
    // A touch while it still flies counts too, and sends it on from where it is.
    jump_.cancel();
    eng::Tween jump;
    jump.time = kJumpMs;
    jump.easing = eng::Easing::OutBack;
    jump.x = static_cast<float>(randomBetween(minVisibleX + 20, maxVisibleX - 50));
    jump.y = static_cast<float>(randomBetween(minVisibleY + 60, maxVisibleY - 30));
    jump_ = eng::transitionTo(flake_, std::move(jump));
  }

  std::string titleText_ = titleFor(kSeconds);  // the longest title: room for every later one
  eng::Group* trail_ = nullptr;
  eng::Image* flake_ = nullptr;
  eng::Handle jump_;
  int secondsLeft_ = kSeconds;
  int touches_ = 0;
};

ENG_REGISTER_SCENE(Question24);
