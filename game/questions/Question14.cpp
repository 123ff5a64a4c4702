// Question 14: the elves in order. Four elves swap corners every 600 ms; the player touches the purple, green
// and red ones in that order, and then yellow: there is no yellow elf, only the word at the end of the title.

#include <array>
#include <cstddef>

#include "questions/question.h"

namespace {

enum class Colour { Green, Orange, Purple, Red, Yellow };

constexpr float kElfW = 119, kElfH = 106;
constexpr int kMoveMs = 600;

// The cycle the elves move round: top left, top right, bottom left, bottom right, and back to the top left.
constexpr std::array<eng::Point, 4> kCorners = {{{160, 120}, {310, 120}, {160, 230}, {310, 230}}};

struct Elf {
  const char* image;
  Colour colour;
  size_t corner;
};
constexpr std::array<Elf, 4> kElves = {{
    {"ElfGreen.png", Colour::Green, 0},
    {"ElfOrange.png", Colour::Orange, 1},
    {"ElfPurple.png", Colour::Purple, 2},
    {"ElfRed.png", Colour::Red, 3},
}};

// What the title asks for, step by step.
constexpr std::array<Colour, 4> kOrder = {Colour::Purple, Colour::Green, Colour::Red, Colour::Yellow};

// The word "yellow" at the end of the title.
constexpr float kYellowLeft = 340, kYellowW = 80, kYellowH = 30;

}  // namespace

class Question14 : public QuestionScene {
 public:
  Question14()
      : QuestionScene({.number = 14,
                       .title = "Tap purple, green, red, then yellow!",
                       .titleWidth = 380,
                       .titleSize = questionTextSize}) {
    yellow_ = addHotSpot(kYellowLeft + kYellowW / 2, questionTitlePosition, kYellowW, kYellowH,
                         [this] { onTouched(yellow_, Colour::Yellow); });

    for (size_t i = 0; i < kElves.size(); ++i) {
      eng::Image* elf = eng::newImage(view, kElves[i].image, kElfW, kElfH);
      corners_[i] = kElves[i].corner;
      placeAtCorner(elf, corners_[i]);
      eng::onTap(elf, [this, elf, colour = kElves[i].colour] { onTouched(elf, colour); });
      elves_[i] = elf;
    }

    // With the last life gone the elves stand still under the continue offer.
    movingPart = eng::performWithDelay(
        kMoveMs, [this] { moveOn(); }, eng::kForever);
    finishFrame();
  }

 private:
  static void placeAtCorner(eng::DisplayObject* elf, size_t corner) {
    elf->x = kCorners[corner].x;
    elf->y = kCorners[corner].y;
  }

  // Every elf at once to the next corner, without animation.
  void moveOn() {
    for (size_t i = 0; i < elves_.size(); ++i) {
      corners_[i] = (corners_[i] + 1) % kCorners.size();
      placeAtCorner(elves_[i], corners_[i]);
    }
  }

  void onTouched(eng::DisplayObject* touched, Colour colour) {
    helperfunctions::showObjectFlash(touched);
    if (colour != kOrder[step_]) {
      loseLives(1);  // the step stays where it was
      return;
    }
    playSound("click");
    if (colour == Colour::Yellow) {
      movingPart.cancel();
      goNext();
      return;
    }
    touched->alpha = 0.5f;
    ++step_;
  }

  eng::Rect* yellow_ = nullptr;
  std::array<eng::Image*, 4> elves_{};
  std::array<size_t, 4> corners_{};
  size_t step_ = 0;
};

ENG_REGISTER_SCENE(Question14);
