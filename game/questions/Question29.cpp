// Question 29: admire the card and tap its fourth star. The card takes every touch that misses the star; the star
// leads on through a white flash that fades over Question 30, where the same card comes back changed.

#include "questions/question.h"

namespace {

constexpr float kCardW = 381, kCardH = 181;
constexpr float kStarAboveCentre = 42;  // the fourth star of the row, on the card's vertical centre line
constexpr float kStarSpot = 40;

}  // namespace

class Question29 : public QuestionScene {
 public:
  Question29() : QuestionScene({.number = 29, .title = "Admire the card and tap its fourth star!", .titleWidth = 440}) {
    eng::Image* card =
        eng::newImage(view, "ChristmasCardClosed.png", kCardW, kCardH, {.x = WIDTH / 2, .y = HEIGHT / 2});
    eng::onTap(card, [this] { loseLives(1); });

    addHotSpot(card->x, card->y - kStarAboveCentre, kStarSpot, kStarSpot, [this] { onStar(); });
    finishFrame();
  }

 private:
  void onStar() {
    whiteOut(nullptr);  // on the stage: it fades on over the next scene
    playSound("click");
    goNext();
  }
};

ENG_REGISTER_SCENE(Question29);
