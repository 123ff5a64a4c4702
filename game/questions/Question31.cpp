// Question 31: find the odd one out. Six sprigs of holly stand in two rows; in one of them the berries sit
// elsewhere. The odd sprig takes a new place at every entry.

#include <array>

#include "questions/question.h"

namespace {

constexpr float kHollyW = 95, kHollyH = 98;
constexpr int kColumns = 3, kRows = 2, kSlots = kColumns * kRows;
constexpr float kAcross = 120, kDown = 110;
constexpr float kGroupY = 175;  // HEIGHT / 2 + 15

}  // namespace

class Question31 : public QuestionScene {
 public:
  Question31() : QuestionScene({.number = 31, .title = "Find the odd one out!", .titleWidth = 440}) {
    eng::Group* sprigs = eng::newGroup(view);
    sprigs->x = WIDTH / 2;
    sprigs->y = kGroupY;

    // The odd sprig draws its slot first; each of the others then draws until it finds a free one.
    std::array<bool, kSlots> taken{};
    for (int i = 0; i < kSlots; ++i) {
      int slot = 0;
      do {
        slot = mRand(1, kSlots) - 1;
      } while (taken[static_cast<size_t>(slot)]);
      taken[static_cast<size_t>(slot)] = true;
      addSprig(sprigs, slot, /*odd=*/i == 0);
    }

    finishFrame();
  }

 private:
  // Slots 1 to 3 across the top row, 4 to 6 across the bottom one, about the group's centre.
  void addSprig(eng::Group* sprigs, int slot, bool odd) {
    const float x = kAcross * static_cast<float>(slot % kColumns - (kColumns - 1) / 2);
    const float y = kDown * (static_cast<float>(slot / kColumns) - static_cast<float>(kRows - 1) / 2);
    eng::Image* sprig = eng::newImage(sprigs, odd ? "Holly2.png" : "Holly1.png", kHollyW, kHollyH, {.x = x, .y = y});
    eng::onTap(sprig, [this, sprig, odd] { onSprig(sprig, odd); });
  }

  // Every touch clicks and flashes; only the odd sprig moves on, every other one costs a life each time.
  void onSprig(eng::Image* sprig, bool odd) {
    playSound("click");
    helperfunctions::showObjectFlash(sprig);
    if (odd)
      goNext();
    else
      loseLives(1);
  }
};

ENG_REGISTER_SCENE(Question31);
