// Question 10: find the North Pole. The screen shows the South Pole sign; turning the device upside down sends
// it away and brings the North Pole sign down from above, upside down, so that it reads the right way up in the
// player's hands.
//
// How gravity maps onto the landscape screen: the device's x axis points up the screen as the game is held, its
// y axis runs along the screen's width and its z axis out of the glass. Held normally, gravity pulls towards the
// bottom of the screen and reads xGravity = -1 (see eng::AccelEvent); turned upside down it pulls towards the
// screen's top edge, xGravity = +1. The scene is solved by the first reading of xGravity at 0.6 g or more: the
// device turned past about 37 degrees beyond lying flat, top edge down. Held normally, lying flat (x near 0)
// or stood on a short side (gravity along y), it never is. On a desktop the upside-down control gives +1.

#include "questions/question.h"

namespace {

constexpr float kSignW = 297, kSignH = 209;
constexpr float kBleed = 30;   // how far each sign reaches past the content area's edge
constexpr float kDrop = 1000;  // both signs move this far down
constexpr int kDropMs = 500;
constexpr int kNorthDelayMs = 300;
constexpr int kFlashDelayMs = 2000;  // after the tilt

}  // namespace

class Question10 : public QuestionScene {
 public:
  Question10() : QuestionScene({.number = 10, .title = "Find the North Pole!", .titleWidth = 360}) {
    // Its bottom edge 30 units below the bottom of the content area.
    south_ =
        eng::newImage(view, "SouthPoleSign.png", kSignW, kSignH, {.x = WIDTH / 2, .y = HEIGHT + kBleed - kSignH / 2});

    // 1000 units above its final place, which has its top edge 30 units above the top of the content area.
    north_ =
        eng::newImage(view, "NorthPoleSign.png", kSignW, kSignH, {.x = WIDTH / 2, .y = -kBleed + kSignH / 2 - kDrop});
    north_->rotation = 180;

    missCatcher_ = addMissCatcher();

    listenForUpsideDown([this] { onUpsideDown(); });

    finishFrame();
  }

 private:
  void onUpsideDown() {
    movingPart.cancel();
    missCatcher_->clearTouchHandler();  // from now on touches cost nothing

    eng::Tween southAway;
    southAway.time = kDropMs;
    southAway.y = south_->y + kDrop;
    eng::transitionTo(south_, std::move(southAway));

    eng::Tween northIn;
    northIn.time = kDropMs;
    northIn.delay = kNorthDelayMs;
    northIn.y = north_->y + kDrop;
    eng::transitionTo(north_, std::move(northIn));

    eng::performWithDelay(kFlashDelayMs, [this] {
      playSound("click");
      flashAndGoNext(north_);
    });
  }

  eng::Image* south_ = nullptr;
  eng::Image* north_ = nullptr;
  eng::Rect* missCatcher_ = nullptr;
};

ENG_REGISTER_SCENE(Question10);
