// Question 9: stop the stars flashing. Ten stars form a tree and a light runs through them; the switch, a red
// button, hides under one of them, chosen afresh at every entry. Stars can be dragged aside; nothing costs a life.

#include <array>

#include "questions/question.h"

namespace {

constexpr float kDarkSize = 63, kLitSize = 96;
constexpr float kButtonSize = 30;
constexpr int kFlashStepMs = 100;

// From the top of the tree down, x from the centre of the screen.
struct StarPlace {
  float dx, y;
};
constexpr std::array<StarPlace, 10> kStars = {{
    {0, 90},
    {-40, 140},
    {40, 140},
    {0, 190},
    {-70, 190},
    {70, 190},
    {-110, 240},
    {-30, 240},
    {30, 240},
    {110, 240},
}};

}  // namespace

class Question9 : public QuestionScene {
 public:
  Question9() : QuestionScene({.number = 9, .title = "Stop the stars from flashing!", .titleWidth = 360}) {
    const StarPlace& hiding = kStars[static_cast<size_t>(mRand(1, 10) - 1)];
    button_ =
        eng::newImage(view, "RedCircle.png", kButtonSize, kButtonSize, {.x = WIDTH / 2 + hiding.dx, .y = hiding.y});
    eng::onTap(button_, [this] { onButton(); });

    for (size_t i = 0; i < kStars.size(); ++i) {
      Star& star = stars_[i];
      // The dark star takes the touches, even while transparent; the lit star above it only shows.
      star.dark = eng::newImage(view, "ChristmasStarOff.png", kDarkSize, kDarkSize,
                                {.x = WIDTH / 2 + kStars[i].dx, .y = kStars[i].y});
      star.dark->isHitTestable = true;
      drag(star.dark, {});  // dropped anywhere, a star just stays there
      star.lit = eng::newImage(view, "ChristmasStarOn.png", kLitSize, kLitSize, {.x = star.dark->x, .y = star.dark->y});
    }

    // The lit star goes wherever its dark star is dragged.
    eng::onEnterFrame([this] {
      for (Star& star : stars_) {
        star.lit->x = star.dark->x;
        star.lit->y = star.dark->y;
      }
    });
    flashing_ = eng::performWithDelay(
        kFlashStepMs, [this] { visitNextStar(); }, eng::kForever);

    finishFrame();
  }

 private:
  struct Star {
    eng::Image* dark = nullptr;
    eng::Image* lit = nullptr;
  };

  // The running light: one star swapped every 100 ms, 1 to 10 and round again. All stars start lit, with both
  // images opaque, so each stays lit until its second visit and then turns dark and lit by turns, a second each.
  void visitNextStar() {
    Star& star = stars_[nextVisit_];
    nextVisit_ = (nextVisit_ + 1) % stars_.size();
    const bool darkHidden = star.dark->alpha == 0;
    star.dark->alpha = darkHidden ? 1 : 0;
    star.lit->alpha = darkHidden ? 0 : 1;
  }

  // The stars freeze as they are at this moment.
  void onButton() {
    flashing_.cancel();
    playSound("click");
    flashAndGoNext(button_);
  }

  eng::Image* button_ = nullptr;
  std::array<Star, kStars.size()> stars_{};
  size_t nextVisit_ = 0;
  eng::Handle flashing_;
};

ENG_REGISTER_SCENE(Question9);
