// Question 36: make sure the stockings don't burn. They hang over the fire and char slowly for ten seconds; the
// player lifts them up, high above the mantel, and lets go there. Letting them burn costs three lives.

#include <algorithm>
#include <utility>

#include "questions/question.h"

namespace {

constexpr float kFireplaceW = 320, kFireplaceH = 160;
constexpr float kFireW = 179, kFireH = 101;
constexpr float kStockingsW = 175, kStockingsH = 73;
constexpr float kFireBelow = 29;          // the fire's centre below the fireplace's
constexpr float kStockingsAbove = 42;     // the stockings' centre above the fireplace's
constexpr float kSafeAbove = 110;         // let go this far above the fireplace's centre, or higher: safe
constexpr float kLowestBelowMiddle = 80;  // they cannot be pulled lower than this below the screen's middle
constexpr int kBurnMs = 10000;
constexpr int kBurnLives = 3;
constexpr eng::Color kCharred{90, 90, 90};

}  // namespace

class Question36 : public QuestionScene {
 public:
  Question36() : QuestionScene({.number = 36, .title = "Make sure the stockings don't burn!", .titleWidth = 460}) {
    fireplace_ = place(eng::newImage(view, "Fireplace_fireplace.png", kFireplaceW, kFireplaceH), HEIGHT / 2 + 20);
    addMissCatcher();
    // The fire takes no touches: a touch on it is a miss.
    place(eng::newImage(view, "Fireplace_fire.png", kFireW, kFireH), fireplace_->y + kFireBelow);

    stockings_ = place(eng::newImage(view, "Fireplace_stockingsnormal.png", kStockingsW, kStockingsH),
                       fireplace_->y - kStockingsAbove);
    stockings_->setTouchHandler([this](const eng::Touch& t) { return onStockingsTouch(t); });

    // The charred stockings lie over the whole ones and show through more and more; touches pass through them.
    burnt_ = place(eng::newImage(view, "Fireplace_stockingsburn.png", kStockingsW, kStockingsH), stockings_->y);
    burnt_->setFillColor(kCharred);
    burnt_->alpha = 0;

    eng::Tween burn;
    burn.time = kBurnMs;
    burn.alpha = 1.0f;
    burn.onComplete = [this] { onBurnt(); };
    // With the last life gone the stockings stop charring under the continue offer.
    movingPart = eng::transitionTo(burnt_, std::move(burn));

    finishFrame();
  }

 private:
  eng::Image* place(eng::Image* img, float y) {
    img->x = WIDTH / 2;
    img->y = y;
    return img;
  }

  // Up and down only, the centre on the finger's height, never below the lowest point.
  bool onStockingsTouch(const eng::Touch& t) {
    switch (t.phase) {
      case eng::Phase::Began: eng::setFocus(stockings_); break;
      case eng::Phase::Moved:
        if (eng::focus() == stockings_) {
          stockings_->y = std::min(t.y, HEIGHT / 2 + kLowestBelowMiddle);
          burnt_->y = stockings_->y;
        }
        break;
      case eng::Phase::Ended:
        if (eng::focus() == stockings_) {
          eng::setFocus(nullptr);
          if (stockings_->y <= fireplace_->y - kSafeAbove) onSaved();
        }
        break;
      case eng::Phase::Cancelled:
        if (eng::focus() == stockings_) eng::setFocus(nullptr);
        break;
    }
    return true;
  }

  void onSaved() {
    movingPart.cancel();
    goNext();
    playSound("click");
  }

  // Burnt: three lives, and the run moves on when it can afford them.
  void onBurnt() {
    eng::setFocus(nullptr);
    if (getLives() > kBurnLives) goNext();
    loseLives(kBurnLives);
  }

  eng::Image* fireplace_ = nullptr;
  eng::Image* stockings_ = nullptr;
  eng::Image* burnt_ = nullptr;
};

ENG_REGISTER_SCENE(Question36);
