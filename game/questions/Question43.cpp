// Question 43: pick the right gift. Three gifts stand alike in a row; the right one is the one on the right (on
// the left of the screen in a mirrored run, whose flipped stage carries it there).

#include <array>

#include "questions/question.h"

namespace {

constexpr float kGiftSize = 110;
constexpr float kGiftY = 165;  // HEIGHT / 2 + 5

struct GiftPlace {
  float x;
  bool right;
};
// Left, middle, right: WIDTH / 2 - 150, WIDTH / 2, WIDTH / 2 + 150.
constexpr std::array<GiftPlace, 3> kGifts = {{{90, false}, {240, false}, {390, true}}};

}  // namespace

class Question43 : public QuestionScene {
 public:
  Question43() : QuestionScene({.number = 43, .title = "Pick the right gift!", .titleWidth = 460}) {
    for (const GiftPlace& place : kGifts) {
      eng::Image* gift = eng::newImage(view, "Gift.png", kGiftSize, kGiftSize, {.x = place.x, .y = kGiftY});
      eng::onTap(gift, [this, gift, right = place.right] { onGift(gift, right); });
    }

    finishFrame();
  }

 private:
  void onGift(eng::Image* gift, bool right) {
    playSound("click");
    helperfunctions::showObjectFlash(gift);
    if (right)
      goNext();
    else
      loseLives(1);
  }
};

ENG_REGISTER_SCENE(Question43);
