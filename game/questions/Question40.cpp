// Question 40: protect the snowglobe. Eight snowballs fly at the top of the globe from above and from the sides,
// one every 600 ms; a touch smashes one in a puff of ice, and each that reaches the globe costs a life. After
// 6200 ms the run goes on, whatever was lost.

#include <utility>
#include <vector>

#include "questions/question.h"

namespace {

constexpr float kGlobeW = 173, kGlobeH = 187;
constexpr float kAimAboveMiddle = 40;  // the aim point, the top of the globe, above the screen's middle
constexpr float kOffScreen = 50;       // the launch points lie this far outside the visible area
constexpr float kBallSize = 50;
constexpr int kThrowEveryMs = 600;
constexpr int kThrows = 8;
constexpr int kFlightMs = 1200;
constexpr int kSceneMs = 6200;

// Launch points 1 to 3: above the screen, right of it, left of it.
eng::Point launchPoint(int number) {
  switch (number) {
    case 1: return {WIDTH / 2, minVisibleY - kOffScreen};
    case 2: return {maxVisibleX + kOffScreen, HEIGHT / 2};
    default: return {minVisibleX - kOffScreen, HEIGHT / 2};
  }
}

}  // namespace

class Question40 : public QuestionScene {
 public:
  Question40() : QuestionScene({.number = 40, .title = "Protect the snowglobe!", .titleWidth = 460}) {
    eng::newImage(view, "Snowglobe.png", kGlobeW, kGlobeH, {.x = WIDTH / 2, .y = HEIGHT / 2 + 20});

    flights_.reserve(kThrows);
    thrower_ = eng::performWithDelay(
        kThrowEveryMs, [this] { throwSnowball(); }, kThrows);
    success_ = eng::performWithDelay(kSceneMs, [this] { goNext(); });
    finishFrame();
  }

 private:
  void throwSnowball() {
    const eng::Point from = launchPoint(mRand(1, 3));
    eng::Image* ball = eng::newImage(view, "Snowball.png", kBallSize, kBallSize, {.x = from.x, .y = from.y});
    ball->rotation = static_cast<float>(mRand(1, 360));

    eng::Tween flight;
    flight.time = kFlightMs;
    flight.x = WIDTH / 2;
    flight.y = HEIGHT / 2 - kAimAboveMiddle;
    flight.rotation = 360.0f;
    flight.onComplete = [this, ball] { onGlobeHit(ball); };
    const eng::Handle handle = eng::transitionTo(ball, std::move(flight));
    flights_.push_back(handle);

    eng::onTap(ball, [this, ball] { smash(ball); });
  }

  void onGlobeHit(eng::Image* ball) {
    ball->removeSelf();
    loseLives(1);
  }

  void smash(eng::Image* ball) {
    icePuffAt(ball->x, ball->y);
    playSound("click");
    eng::cancelTransitions(ball);  // its flight
    ball->removeSelf();
  }

  // With the last life gone nothing more is thrown, nothing flies on, and the scene does not move on by itself.
  void stopMovingParts() override {
    thrower_.cancel();
    success_.cancel();
    for (eng::Handle& flight : flights_) flight.cancel();
  }

  eng::Handle thrower_;
  eng::Handle success_;
  std::vector<eng::Handle> flights_;
};

ENG_REGISTER_SCENE(Question40);
