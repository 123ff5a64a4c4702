// Question 25: ring the bells by the cost of the gift. The gift is the toy of Question 4, whose tag reads $42.13;
// the bells, numbered 1 to 4 from left to right, are rung in the order of the price's digits: 4, 2, 1, 3. Each
// hangs from a hook on a pivot and swings when rung.

#include <array>
#include <string>

#include "questions/BellPhysics.h"
#include "questions/question.h"

namespace {

constexpr float kBellSize = 90;
constexpr float kFirstBellX = 75, kFirstBellY = 120;
constexpr float kBellStepX = 110, kBellStepY = 30;  // each next bell to the right and lower
constexpr float kHookSize = 20;
constexpr float kHookAbove = 40;  // 5 units below the bell's top edge
constexpr float kRingImpulse = 20;
constexpr float kNumberBelowCentre = 12;  // on the band round the bell's waist

// The price on the toy's tag, $42.13, digit by digit.
constexpr std::array<int, 4> kRingOrder = {4, 2, 1, 3};

}  // namespace

class Question25 : public QuestionScene {
 public:
  Question25()
      : QuestionScene({.number = 25,
                       .title = "Ring the bells according to the cost of the gift!",
                       .titleWidth = 400,
                       .twoLineTitle = true}) {
    eng::physics::start(0, 9.8f);
    const BellPhysics::OutlineTable outlines = BellPhysics::physicsData(1);

    for (int n = 1; n <= static_cast<int>(bells_.size()); ++n) {
      // The bell and its number swing together: the body is on the group holding both.
      eng::Group* bell = eng::newGroup(view);
      bell->x = kFirstBellX + kBellStepX * static_cast<float>(n - 1);
      bell->y = kFirstBellY + kBellStepY * static_cast<float>(n - 1);
      eng::Image* image = eng::newImage(bell, "Bell.png", kBellSize, kBellSize);
      eng::Text* number = eng::newText(bell, {.text = std::to_string(n),
                                              .x = 0,
                                              .y = kNumberBelowCentre,
                                              .font = TEXT,
                                              .fontSize = 24,
                                              .align = eng::Align::Center});
      number->setFillColor(59, 38, 24);
      eng::physics::addBody(bell, *outlines.get("Bell"));
      eng::onTap(image, [this, n] { onBell(n); });
      bells_[static_cast<size_t>(n - 1)] = {bell, image};
    }
    for (const Bell& b : bells_) {
      eng::Rect* hook = eng::newRect(view, b.body->x, b.body->y - kHookAbove, kHookSize, kHookSize);
      hook->isVisible = false;
      eng::physics::addBody(hook, {.type = eng::physics::BodyType::Static});
      eng::physics::newPivotJoint(hook, b.body, hook->x, hook->y);
    }

    finishFrame();
  }

 private:
  struct Bell {
    eng::Group* body = nullptr;
    eng::Image* image = nullptr;
  };

  void onBell(int n) {
    if (n != kRingOrder[static_cast<size_t>(rings_)]) {
      loseLives(1);  // out of turn: not rung
      return;
    }
    const Bell& b = bells_[static_cast<size_t>(n - 1)];
    eng::physics::applyLinearImpulse(b.body, kRingImpulse, 0, b.body->x, b.body->y);
    ++rings_;
    helperfunctions::showObjectFlash(b.image);
    playSound("click");
    if (rings_ == static_cast<int>(kRingOrder.size())) goNext();
  }

  std::array<Bell, 4> bells_{};
  int rings_ = 0;
};

ENG_REGISTER_SCENE(Question25);
