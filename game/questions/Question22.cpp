// Question 22: build a snowman from right to left. The word "snowman" in the title gives the balls one by one;
// the player stacks them, then dresses the snowman by touching its hidden parts from its right side to its left:
// the right arm and glove, then the face and hat, then the left arm and glove.

#include <array>

#include "questions/question.h"

namespace {

// Over the word "snowman" as the title draws it, a little wider than the letters so that their ends, drawn at
// any screen's density, still fall inside.
constexpr float kWordMargin = 3, kWordH = 35;
constexpr float kLargeX = 240;
constexpr float kMediumStartX = 120, kSmallStartX = 360, kBallStartY = 215;
constexpr float kMediumOnLarge = 55;  // the medium ball's centre above the large one's, once stacked
constexpr float kSmallOnMedium = 48;
constexpr float kParkedX = -1000;  // where the parts wait, out of reach, until the snowman stands
constexpr int kDressedMs = 1500;

enum Part { kLeftArm, kRightArm, kFace, kHat, kLeftGlove, kRightGlove, kPartCount };

struct PartSpec {
  const char* image;
  float w, h;
  bool mirrored;  // the right-hand arm and glove are the left ones turned over
  int turn;       // dressed in turn 0 (right side), 1 (face and hat) or 2 (left side), two steps each
};
constexpr std::array<PartSpec, kPartCount> kParts = {{
    {"SnowmanArm.png", 28, 30, false, 2},
    {"SnowmanArm.png", 28, 30, true, 0},
    {"SnowmanFace.png", 34, 36, false, 1},
    {"SnowmanHat.png", 74, 37, false, 1},
    {"SnowmanGlove.png", 34, 28, false, 2},
    {"SnowmanGlove.png", 34, 28, true, 0},
}};

}  // namespace

class Question22 : public QuestionScene {
 public:
  Question22() : QuestionScene({.number = 22, .title = "Build a snowman right to left!", .titleWidth = 360}) {
    const eng::Bounds word = titleWordBox("snowman");
    word_ = addHotSpot(word.centerX(), word.centerY(), word.width() + 2 * kWordMargin, kWordH, [this] { onWord(); });

    large_ = newBall("SnowmanLarge.png", 98, 100, kLargeX);
    parts_[kLeftArm] = newPart(kLeftArm);
    parts_[kRightArm] = newPart(kRightArm);
    medium_ = newBall("SnowmanMedium.png", 80, 80, kMediumStartX);
    small_ = newBall("SnowmanSmall.png", 63, 63, kSmallStartX);
    for (Part p : {kFace, kHat, kLeftGlove, kRightGlove}) parts_[p] = newPart(p);

    drag(medium_, {.onDrop = [this](eng::DisplayObject&) { onMediumDropped(); }});
    drag(small_, {.onDrop = [this](eng::DisplayObject&) { onSmallDropped(); }});

    finishFrame();
  }

 private:
  // Hidden until the word gives it, and untouchable while hidden.
  eng::Image* newBall(const char* image, float w, float h, float x) {
    eng::Image* ball = eng::newImage(view, image, w, h, {.x = x, .y = kBallStartY});
    ball->alpha = 0;
    return ball;
  }

  // Hidden, yet touchable from the start; out of reach until the snowman stands.
  eng::Image* newPart(Part p) {
    eng::Image* part = eng::newImage(view, kParts[p].image, kParts[p].w, kParts[p].h);
    if (kParts[p].mirrored) part->xScale = -1;
    part->x = kParkedX;
    part->alpha = 0;
    part->isHitTestable = true;
    eng::onTap(part, [this, p] { onPart(p); });
    return part;
  }

  // Each touch gives the next ball: the small one only once the medium one sits on the large one.
  void onWord() {
    eng::Image* next = nullptr;
    if (ballsShown_ == 0)
      next = large_;
    else if (ballsShown_ == 1)
      next = medium_;
    else if (ballsShown_ == 2 && mediumStacked_)
      next = small_;
    if (next == nullptr) {
      loseLives(1);
      return;
    }
    ++ballsShown_;
    next->alpha = 1;
    helperfunctions::showPop(next);
    playSound("click");
  }

  // Every release that misses the ball below costs a life, even a small adjustment.
  void onMediumDropped() {
    if (!helperfunctions::hitTestObjects(medium_, large_)) {
      loseLives(1);
      return;
    }
    medium_->x = large_->x;
    medium_->y = large_->y - kMediumOnLarge;
    helperfunctions::showObjectFlash(medium_);
    helperfunctions::showObjectFlash(large_);
    medium_->clearTouchHandler();
    mediumStacked_ = true;
    playSound("click");
  }

  void onSmallDropped() {
    if (!helperfunctions::hitTestObjects(small_, medium_)) {
      loseLives(1);
      return;
    }
    small_->x = large_->x;
    small_->y = medium_->y - kSmallOnMedium;
    placeParts();
    small_->clearTouchHandler();
    playSound("click");
    helperfunctions::showObjectFlash(medium_);
    helperfunctions::showObjectFlash(small_);
  }

  void placeParts() {
    const auto put = [this](Part p, float x, float y) {
      parts_[p]->x = x;
      parts_[p]->y = y;
    };
    put(kHat, small_->x, small_->y - 35);
    put(kFace, small_->x, small_->y);
    put(kLeftArm, medium_->x - 40, medium_->y - 20);
    put(kRightArm, medium_->x + 40, medium_->y - 20);
    put(kLeftGlove, parts_[kLeftArm]->x - 9, parts_[kLeftArm]->y - 9);
    put(kRightGlove, parts_[kRightArm]->x + 9, parts_[kRightArm]->y - 9);
  }

  // Two steps per turn, the two parts of a turn in either order.
  void onPart(Part p) {
    eng::Image* part = parts_[p];
    helperfunctions::showObjectFlash(part);
    if (kParts[p].turn != step_ / 2) {
      loseLives(1);
      return;
    }
    part->alpha = 1;
    part->clearTouchHandler();
    playSound("click");
    if (++step_ < kPartCount) return;
    word_->clearTouchHandler();
    goNextAfter(kDressedMs);
  }

  eng::Rect* word_ = nullptr;
  eng::Image* large_ = nullptr;
  eng::Image* medium_ = nullptr;
  eng::Image* small_ = nullptr;
  std::array<eng::Image*, kPartCount> parts_{};
  int ballsShown_ = 0;
  bool mediumStacked_ = false;
  int step_ = 0;
};

ENG_REGISTER_SCENE(Question22);
