// Question 18: tap all the left (or right) mittens. Ten copies of one left mitten, some mirrored, some upside
// down, some turned half round: a mirror image makes a right mitten of it, a half turn does not.

#include <array>
#include <string>

#include "questions/question.h"

namespace {

enum class Side { Left, Right };
enum class Flip { None, Mirrored, UpsideDown, Both };

struct MittenSpec {
  float x, y;
  Flip flip;
  Side side;
};

// High enough that the lower right mitten stays clear of the HUD's answer button.
constexpr float kRow1 = 103, kRow2 = 207;
constexpr std::array<MittenSpec, 10> kMittens = {{
    {60, kRow1, Flip::None, Side::Left},
    {152, kRow1, Flip::Mirrored, Side::Right},
    {244, kRow1, Flip::UpsideDown, Side::Right},
    {336, kRow1, Flip::Both, Side::Left},
    {428, kRow1, Flip::Mirrored, Side::Right},
    {60, kRow2, Flip::UpsideDown, Side::Right},
    {152, kRow2, Flip::Mirrored, Side::Right},
    {244, kRow2, Flip::Both, Side::Left},
    {336, kRow2, Flip::Mirrored, Side::Right},
    {428, kRow2, Flip::UpsideDown, Side::Right},
}};
constexpr float kFoundAlpha = 0.2f;

// The side drawn at entry: 1 to 5 chooses left, 6 to 10 right.
Side drawSide() { return mRand(1, 10) <= 5 ? Side::Left : Side::Right; }

int countOf(Side side) {
  int n = 0;
  for (const MittenSpec& m : kMittens) n += m.side == side ? 1 : 0;
  return n;
}

std::string titleFor(Side side) {
  return std::string("Tap all the ") + (side == Side::Left ? "left" : "right") + " mittens!";
}

}  // namespace

class Question18 : public QuestionScene {
 public:
  Question18() : Question18(drawSide()) {}

 private:
  explicit Question18(Side side)
      : QuestionScene({.number = 18, .title = titleFor(side), .titleWidth = 360}), side_(side), left_(countOf(side)) {
    for (const MittenSpec& spec : kMittens) addMitten(spec);
    finishFrame();
  }

  void addMitten(const MittenSpec& spec) {
    eng::Image* mitten = eng::newImage(view, "Mitten.png", 91, 102, {.x = spec.x, .y = spec.y});
    switch (spec.flip) {
      case Flip::None: break;
      case Flip::Mirrored: mitten->xScale = -1; break;
      case Flip::UpsideDown: mitten->yScale = -1; break;
      case Flip::Both: mitten->rotation = 180; break;  // mirrored both ways: a half turn
    }
    eng::onTap(mitten, [this, mitten, side = spec.side] { onMitten(mitten, side); });
  }

  void onMitten(eng::Image* mitten, Side side) {
    helperfunctions::showObjectFlash(mitten);
    if (side != side_) {
      loseLives(1);  // it keeps listening: every further touch costs again
      return;
    }
    playSound("click");
    mitten->alpha = kFoundAlpha;
    mitten->clearTouchHandler();
    if (--left_ == 0) goNext();
  }

  Side side_;
  int left_;
};

ENG_REGISTER_SCENE(Question18);
