// Question 38: tap only the real Santa. The two Santas below the title are alike and both fakes; the real Santa
// is the words "real Santa" in the title itself.

#include <array>

#include "questions/question.h"

namespace {

constexpr float kSantaW = 148, kSantaH = 152;
constexpr std::array<float, 2> kSantaOffsetsX = {-90, 90};  // from the middle of the screen
constexpr float kSantaBelowMiddle = 5;
// The words "real Santa" at the end of the title's line.
constexpr float kWordsRightOfTitle = 65;
constexpr float kWordsW = 100, kWordsH = 25;

}  // namespace

class Question38 : public QuestionScene {
 public:
  Question38() : QuestionScene({.number = 38, .title = "Tap only the real Santa!", .titleWidth = 460}) {
    addMissCatcher();

    for (const float dx : kSantaOffsetsX) {
      eng::Image* santa = eng::newImage(view, "Santa.png", kSantaW, kSantaH,
                                        {.x = WIDTH / 2 + dx, .y = HEIGHT / 2 + kSantaBelowMiddle});
      eng::onTap(santa, [this, santa] { onFakeSanta(santa); });
    }

    addHotSpot(title->x + kWordsRightOfTitle, title->y, kWordsW, kWordsH, [this] { onRealSanta(); });
    finishFrame();
  }

 private:
  void onRealSanta() {
    playSound("click");
    goNext();
  }

  void onFakeSanta(eng::Image* santa) {
    playSound("click");
    helperfunctions::showObjectFlash(santa);
    loseLives(1);
  }
};

ENG_REGISTER_SCENE(Question38);
