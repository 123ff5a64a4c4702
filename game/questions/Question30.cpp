// Question 30: what changed on the card? It is the card of Question 29 without the ornament at the bottom right of
// its tree; the player taps where that ornament was. Every other touch, on the card or off it, costs a life.

#include "questions/question.h"

namespace {

constexpr float kCardW = 381, kCardH = 181;
constexpr float kMissingDx = -8, kMissingDy = 70;  // the missing ornament, from the card's centre
constexpr float kMissingSpot = 30;

}  // namespace

class Question30 : public QuestionScene {
 public:
  Question30() : QuestionScene({.number = 30, .title = "What changed on the card?", .titleWidth = 440}) {
    eng::Image* card =
        eng::newImage(view, "ChristmasCardChanged.png", kCardW, kCardH, {.x = WIDTH / 2, .y = HEIGHT / 2});

    addMissCatcher();
    addHotSpot(card->x + kMissingDx, card->y + kMissingDy, kMissingSpot, kMissingSpot, [this] { onMissing(); });
    finishFrame();
  }

 private:
  void onMissing() {
    playSound("click");
    goNext();
  }
};

ENG_REGISTER_SCENE(Question30);
