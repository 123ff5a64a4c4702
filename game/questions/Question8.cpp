// Question 8: make a snow angel. The angel lies hidden in the snow in the middle of the screen; every move of a
// rubbing finger over it brings it out a little more, and once it shows, the forward arrow leads on.

#include "questions/question.h"

namespace {

constexpr float kAngelSize = 181;
constexpr float kProbeSize = 10;
constexpr float kArrowSize = 52;
constexpr float kArrowRightOfCentre = 150;

// Each counted move adds 2 to the rub progress and the angel shows at progress / 400: it is out at 0.95, after
// 190 moves, whatever the number of strokes.
constexpr int kProgressPerMove = 2;
constexpr float kProgressForOpaque = 400;
constexpr int kProgressToShow = 380;

}  // namespace

class Question8 : public QuestionScene {
 public:
  Question8() : QuestionScene({.number = 8, .title = "Make a snow angel!", .titleWidth = 360}) {
    angel_ = eng::newImage(view, "SnowAngel.png", kAngelSize, kAngelSize, {.x = WIDTH / 2, .y = HEIGHT / 2});
    angel_->alpha = 0;
    angel_->isHitTestable = true;
    angel_->setTouchHandler([this](const eng::Touch& t) { return rub(t); });

    // The finger's tip: only moves whose probe overlaps the angel's box count.
    probe_ = eng::newRect(view, WIDTH / 2, HEIGHT / 2, kProbeSize, kProbeSize);
    probe_->isVisible = false;

    // The back arrow turned round into a forward arrow; it shows, and listens, only once the angel is out.
    arrow_ = eng::newImage(view, "BackButton.png", kArrowSize, kArrowSize,
                           {.x = WIDTH / 2 + kArrowRightOfCentre, .y = HEIGHT / 2});
    arrow_->rotation = 180;
    arrow_->alpha = 0;

    finishFrame();
  }

 private:
  bool rub(const eng::Touch& t) {
    switch (t.phase) {
      case eng::Phase::Began: eng::setFocus(angel_); break;
      case eng::Phase::Moved:
        probe_->x = t.x;
        probe_->y = t.y;
        if (helperfunctions::hitTestObjects(probe_, angel_)) {
          progress_ += kProgressPerMove;
          angel_->alpha = static_cast<float>(progress_) / kProgressForOpaque;
          if (progress_ >= kProgressToShow) showAngel();
        }
        break;
      case eng::Phase::Ended:
      case eng::Phase::Cancelled:
        // The progress carries over to the next stroke.
        eng::setFocus(nullptr);
        break;
    }
    return true;
  }

  void showAngel() {
    arrow_->alpha = 1;
    helperfunctions::showObjectFlash(angel_);
    angel_->clearTouchHandler();
    eng::onTap(arrow_, [this] { onArrow(); });
    playSound("click");
    eng::setFocus(nullptr);
  }

  void onArrow() {
    playSound("click");
    flashAndGoNext(arrow_);
  }

  eng::Image* angel_ = nullptr;
  eng::Rect* probe_ = nullptr;
  eng::Image* arrow_ = nullptr;
  int progress_ = 0;
};

ENG_REGISTER_SCENE(Question8);
