// Question 26: how many candy canes are there? Twelve canes hide in each of the three upside-down hats and fall out
// only when the device is turned upside down; the answer is 36, and it counts whether the canes were seen or not.
//
// Upside down is read as in Question 10: held normally in landscape xGravity = -1, turned over +1; the first
// reading of 0.6 g or more brings the canes out.

#include <array>
#include <string>
#include <utility>

#include "questions/question.h"

namespace {

constexpr int kCanes = 36;  // twelve in each hat

constexpr std::array<float, 3> kHatX = {90, 240, 390};
constexpr float kHatW = 147, kHatH = 90, kHatScale = 0.9f;
constexpr float kCanesW = 147, kCanesH = 71;
constexpr float kHiddenScale = 0.01f;
constexpr float kCanesRise = 65;  // above the hats' centres, once out
constexpr int kCanesOutMs = 300;

constexpr float kCountX = 240, kCountY = 220;
constexpr float kCounterW = 94, kCounterH = 35, kCounterWidthScale = 0.6f;

// The counter image points up; turned a quarter to the right it points right, to the left it points left.
struct CounterButton {
  float dx;  // from the count
  float rotation;
  int step;
};
constexpr std::array<CounterButton, 2> kCounterButtons = {{{80, 90, +1}, {-80, -90, -1}}};

constexpr float kSubmitBelow = 60;

}  // namespace

class Question26 : public QuestionScene {
 public:
  Question26() : QuestionScene({.number = 26, .title = "How many candy canes are there?", .titleWidth = 400}) {
    const float hatY = HEIGHT / 2 - 10;
    for (size_t i = 0; i < kHatX.size(); ++i) {
      canes_[i] = eng::newImage(view, "CandyCaneGroup.png", kCanesW, kCanesH, {.x = kHatX[i], .y = hatY});
      canes_[i]->xScale = canes_[i]->yScale = kHiddenScale;
    }
    title->toFront();  // the canes come out behind the title

    for (size_t i = 0; i < kHatX.size(); ++i) {
      hats_[i] = eng::newImage(view, "SantaHat.png", kHatW, kHatH, {.x = kHatX[i], .y = hatY});
      hats_[i]->xScale = hats_[i]->yScale = kHatScale;
      hats_[i]->rotation = 180;
    }

    count_ = eng::newText(
        view, {.text = "0", .x = kCountX, .y = kCountY, .font = TEXT, .fontSize = 45, .align = eng::Align::Center});
    count_->setFillColor(0, 200, 0);
    // No floor: the count may go below zero.
    for (const CounterButton& b : kCounterButtons) {
      addCounterButton({.x = kCountX + b.dx,
                        .y = kCountY,
                        .rotation = b.rotation,
                        .step = b.step,
                        .xScale = kCounterWidthScale,
                        .width = kCounterW,
                        .height = kCounterH},
                       counted_, count_, /*floorAtZero=*/false);
    }

    submit_ = addActionButton(kCountX, kCountY + kSubmitBelow, "Submit", 24, [this] { onSubmit(); });

    listenForUpsideDown([this] { onUpsideDown(); });
    finishFrame();
  }

 private:
  // The canes tumble out of the hats' openings, which face the ground now.
  void onUpsideDown() {
    playSound("bloop");
    for (eng::Image* canes : canes_) {
      eng::Tween out;
      out.time = kCanesOutMs;
      out.easing = eng::Easing::OutBack;
      out.xScale = 1.0f;
      out.yScale = 1.0f;
      out.y = canes->y - kCanesRise;
      eng::transitionTo(canes, std::move(out));
    }
    movingPart.cancel();
    for (eng::Image* hat : hats_) helperfunctions::showObjectFlash(hat);
  }

  void onSubmit() {
    helperfunctions::showObjectFlash(submit_);
    if (counted_ == kCanes) {
      playSound("click");
      if (canes_[0]->xScale < 0.5f) movingPart.cancel();  // answered without turning the device
      goNext();
    } else {
      loseLives(1);  // the count stays as it was
    }
  }

  std::array<eng::Image*, 3> canes_{};
  std::array<eng::Image*, 3> hats_{};
  eng::Text* count_ = nullptr;
  eng::Image* submit_ = nullptr;
  int counted_ = 0;
};

ENG_REGISTER_SCENE(Question26);
