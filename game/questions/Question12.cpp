// Question 12: catch the icicles. Five icicles hang at the top and drop one after another; a touch catches one
// that is falling, and each that falls past the bottom costs a life. Once all five are caught or gone, on.

#include <array>
#include <cstddef>

#include "questions/question.h"

namespace {

constexpr size_t kIcicles = 5;
constexpr float kIcicleW = 51, kIcicleH = 99;
constexpr float kHangY = 40;
constexpr float kMargin = 30;     // the icicles hang at least this far from the sides
constexpr int kReleaseMs = 600;   // one more icicle drops every 600 ms
constexpr float kFallSpeed = 6;   // units per frame
constexpr float kGoneBelow = 20;  // its top edge this far below the visible area: it has fallen

enum class Fall { Hanging, Falling, Stopped };

}  // namespace

class Question12 : public QuestionScene {
 public:
  Question12() : QuestionScene({.number = 12, .title = "Quick! Catch the icicles!", .titleWidth = 360}) {
    for (size_t i = 0; i < kIcicles; ++i) {
      const float x = static_cast<float>(mRand(static_cast<int>(kMargin), static_cast<int>(WIDTH - kMargin)));
      eng::Image* icicle = eng::newImage(view, "Icicle.png", kIcicleW, kIcicleH, {.x = x, .y = kHangY});
      icicle->setTouchHandler([this, i](const eng::Touch& t) {
        // One that still hangs, or has stopped, lets the touch through to whatever lies below.
        if (fall_[i] != Fall::Falling) return false;
        if (t.phase == eng::Phase::Began) onCaught(i);
        return true;
      });
      icicles_[i] = icicle;
    }
    // The title hangs in front of the icicles, a little left of the middle.
    title->x = WIDTH / 2 - 4;
    title->toFront();

    release_ = eng::performWithDelay(
        kReleaseMs, [this] { fall_[released_++] = Fall::Falling; }, static_cast<int>(kIcicles));
    everyFrame_ = eng::onEnterFrame([this] { everyFrame(); });
    finishFrame();
  }

 private:
  void everyFrame() {
    const float gone = maxVisibleY + kIcicleH / 2 + kGoneBelow;
    for (size_t i = kIcicles; i-- > 0;) {
      if (fall_[i] != Fall::Falling) continue;
      icicles_[i]->y += kFallSpeed;
      if (icicles_[i]->y >= gone) {
        fall_[i] = Fall::Stopped;
        loseLives(1);
        if (livesRemain()) completionCheck();
      }
      // Frozen under the continue offer, or done: the rest of this frame moves nothing.
      if (!everyFrame_.isActive()) return;
    }
  }

  void onCaught(size_t i) {
    fall_[i] = Fall::Stopped;
    playSound("click");
    eng::Image* icicle = icicles_[i];
    helperfunctions::showPop(icicle, [this, icicle] {
      icicle->alpha = 0;
      // If another icicle took the last life while this one popped, the scene waits under the continue offer.
      if (livesRemain()) completionCheck();
      icePuffAt(icicle->x, icicle->y);
    });
  }

  // Caught and fallen icicles count alike: once all five have dropped and none is still falling, on.
  void completionCheck() {
    if (released_ < kIcicles) return;
    for (const Fall f : fall_)
      if (f == Fall::Falling) return;
    everyFrame_.cancel();
    release_.cancel();
    goNext();
  }

  // With the last life gone nothing falls or drops any more under the continue offer.
  void stopMovingParts() override {
    everyFrame_.cancel();
    release_.cancel();
  }

  std::array<eng::Image*, kIcicles> icicles_{};
  std::array<Fall, kIcicles> fall_{};
  size_t released_ = 0;
  eng::Handle release_;
  eng::Handle everyFrame_;
};

ENG_REGISTER_SCENE(Question12);
