// Question 41: tap the smallest candle. Only the big candle shows; eight smaller ones hide inside it, all on one
// centre, each coming up when the one above it is let go, and the player drags them off one another down to the
// ninth.

#include <array>

#include "questions/question.h"

namespace {

constexpr float kCandleW = 144, kCandleH = 164;
constexpr float kCandleX = 240, kCandleY = 165;  // WIDTH / 2, HEIGHT / 2 + 5

// Largest first.
constexpr std::array<float, 9> kCandleScales = {1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.35f, 0.3f};
constexpr size_t kSmallest = kCandleScales.size() - 1;

}  // namespace

class Question41 : public QuestionScene {
 public:
  Question41() : QuestionScene({.number = 41, .title = "Tap the smallest candle!", .titleWidth = 460}) {
    addMissCatcher();

    // Drawn from the smallest up, so each larger one covers the next smaller.
    for (size_t i = kCandleScales.size(); i-- > 0;) {
      eng::Image* candle = eng::newImage(view, "Candle.png", kCandleW, kCandleH, {.x = kCandleX, .y = kCandleY});
      candle->xScale = candle->yScale = kCandleScales[i];
      candle->alpha = i == 0 ? 1.0f : 0.0f;  // unseen, and so untouchable, until revealed
      candles_[i] = candle;
    }

    for (size_t i = 0; i < kSmallest; ++i) {
      addDraggable(candles_[i], [this, i](eng::Image&) { reveal(i + 1); });
    }
    eng::onTap(candles_[kSmallest], [this] { onSmallest(); });

    finishFrame();
  }

 private:
  // Every release of a candle brings up the next smaller one, even while it is still covered.
  void reveal(size_t i) {
    candles_[i]->alpha = 1;
    playSound("click");
    helperfunctions::showPop(candles_[i]);
  }

  void onSmallest() {
    playSound("click");
    eng::setFocus(nullptr);
    goNext();
  }

  std::array<eng::Image*, kCandleScales.size()> candles_{};
};

ENG_REGISTER_SCENE(Question41);
