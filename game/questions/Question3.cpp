// Question 3: burst the present open with snowballs. The snowball waits at the left and flies straight right
// when touched; the present rides up and down at the right edge. Ten hits open it; every throw that flies past
// costs a life.

#include <array>
#include <utility>

#include "questions/question.h"

namespace {

constexpr int kHitsNeeded = 10;
constexpr float kPresentSpeed = 2;  // units per frame
constexpr float kPresentSize = 80;
constexpr float kSnowballSize = 64;
constexpr float kSnowballRestX = 42;  // its left edge 10 units from the left of the content area
constexpr float kThrowDistance = 700;
constexpr int kThrowMs = 500;

// From whole to most broken.
constexpr std::array<const char*, 4> kPresentImages = {"OrangePresent1.png", "OrangePresent2.png", "OrangePresent3.png",
                                                       "OrangePresent4.png"};

// The image that shows how battered the present is, by the hits it still needs.
int presentImageFor(int hitsLeft) {
  if (hitsLeft >= 8) return 0;
  if (hitsLeft >= 6) return 1;
  if (hitsLeft >= 3) return 2;
  return 3;
}

}  // namespace

class Question3 : public QuestionScene {
 public:
  Question3() : QuestionScene({.number = 3, .title = "Burst the present open with snowballs!", .titleWidth = 440}) {
    present_ = eng::newGroup(view);
    present_->x = WIDTH - 60;
    present_->y = HEIGHT / 2;
    for (size_t i = 0; i < kPresentImages.size(); ++i) {
      images_[i] = eng::newImage(present_, kPresentImages[i], kPresentSize, kPresentSize);
      images_[i]->isVisible = i == 0;
    }

    snowball_ = eng::newImage(view, "Snowball.png", kSnowballSize, kSnowballSize);
    putSnowballAtRest();
    eng::onTap(snowball_, [this] { throwSnowball(); });

    // With the last life gone the present stops where it is, under the continue offer.
    movingPart = eng::onEnterFrame([this] { everyFrame(); });
    finishFrame();
  }

 private:
  void everyFrame() {
    present_->y += speed_;
    if (present_->y >= maxVisibleY - 40)
      speed_ = -speed_;
    else if (present_->y <= minVisibleY + 80)
      speed_ = -speed_;

    if (helperfunctions::hitTestObjects(snowball_, present_)) {
      throw_.cancel();
      putSnowballAtRest();
      onHit();
    }
    snowball_->rotation += 1;
  }

  void throwSnowball() {
    playSound("click");
    helperfunctions::showObjectFlash(snowball_);
    throw_.cancel();  // a throw under way is dropped and costs nothing
    putSnowballAtRest();
    eng::Tween flight;  // straight to the right, at constant speed, turning half a turn
    flight.time = kThrowMs;
    flight.x = snowball_->x + kThrowDistance;
    flight.rotation = 180.0f;
    flight.onComplete = [this] { onFlewPast(); };
    throw_ = eng::transitionTo(snowball_, std::move(flight));
  }

  void onFlewPast() {
    loseLives(1);
    putSnowballAtRest();
  }

  void onHit() {
    --hitsLeft_;
    const int shown = presentImageFor(hitsLeft_);
    for (size_t i = 0; i < images_.size(); ++i) images_[i]->isVisible = static_cast<int>(i) == shown;
    helperfunctions::showObjectFlash(images_[static_cast<size_t>(shown)]);

    if (hitsLeft_ > 0) return;
    movingPart.cancel();
    throw_.cancel();
    goNext();
    whiteOut(nullptr);  // over the next scene, which shows through the fading flash
  }

  void putSnowballAtRest() {
    snowball_->x = kSnowballRestX;
    snowball_->y = HEIGHT / 2;
  }

  eng::Group* present_ = nullptr;
  std::array<eng::Image*, 4> images_{};
  eng::Image* snowball_ = nullptr;
  int hitsLeft_ = kHitsNeeded;
  float speed_ = kPresentSpeed;
  eng::Handle throw_;
};

ENG_REGISTER_SCENE(Question3);
