// Question 37: get the snow off the tree. Touching does not help, it only costs a life; shaking the device makes
// the snow slide off, and two seconds later the run goes on.

#include <utility>

#include "questions/question.h"

namespace {

constexpr float kTreeW = 197, kTreeH = 204;
constexpr float kSnowW = 189, kSnowH = 112;
constexpr float kSnowAbove = 55;        // the snow's centre above the tree's
constexpr float kSnowFallsBelow = 100;  // the snow ends this far below the bottom of the visible area
constexpr int kSnowFallMs = 800;
constexpr int kNextSceneDelayMs = 2000;

}  // namespace

class Question37 : public QuestionScene {
 public:
  Question37() : QuestionScene({.number = 37, .title = "Get the snow off the tree!", .titleWidth = 460}) {
    tree_ = eng::newImage(view, "Tree_tree.png", kTreeW, kTreeH, {.x = WIDTH / 2, .y = HEIGHT / 2 + 20});

    snow_ = eng::newImage(view, "Tree_snow.png", kSnowW, kSnowH, {.x = tree_->x, .y = tree_->y - kSnowAbove});

    // Over everything: the tree and the snow are no way to solve it.
    catcher_ = addMissCatcher();

    listenForShake([this] { onShake(); });
    finishFrame();
  }

 private:
  void onShake() {
    movingPart.cancel();
    playSound("click");
    helperfunctions::showObjectFlash(tree_);

    eng::Tween slide;
    slide.time = kSnowFallMs;
    slide.y = maxVisibleY + kSnowFallsBelow;
    eng::transitionTo(snow_, std::move(slide));

    catcher_->isHitTestable = false;  // touches while the snow falls cost nothing
    eng::performWithDelay(kNextSceneDelayMs, [this] {
      playSound("click");
      goNext();
    });
  }

  eng::Image* tree_ = nullptr;
  eng::Image* snow_ = nullptr;
  eng::Rect* catcher_ = nullptr;
};

ENG_REGISTER_SCENE(Question37);
