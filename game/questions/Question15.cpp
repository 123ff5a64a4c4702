// Question 15: the presents in the chimney. Eight presents tumble onto the floor; the chimney is the word at the
// end of the title, and the three presents of the primary colours must be dragged onto it. Any other costs two
// lives.

#include <array>
#include <cstddef>

#include "questions/question.h"

namespace {

namespace physics = eng::physics;

constexpr float kGravity = 9.8f;

// Invisible walls round the content area, their inner edges on its edges.
constexpr float kWallThickness = 30, kSideThickness = 20;
const physics::BodyDef kWall{.type = physics::BodyType::Static, .friction = 0.5f, .bounce = 0.3f};

constexpr float kPresentSize = 70;
constexpr float kPresentY = 100;
constexpr int kMaxTurn = 30;  // each starts turned by up to this many degrees either way
const physics::BodyDef kPresentBody{
    .type = physics::BodyType::Dynamic, .density = 0.9f, .friction = 0.3f, .bounce = 0.3f};

struct Present {
  const char* image;
  bool primary;
  float x;
};
// In pairs on the same spots: the later one lands on the earlier.
constexpr std::array<Present, 8> kPresents = {{
    {"PresentBlue.png", true, 80},
    {"PresentBlack.png", false, 180},
    {"PresentGreen.png", false, 280},
    {"PresentRed.png", true, 380},
    {"PresentPink.png", false, 80},
    {"PresentPurple.png", false, 180},
    {"PresentYellow.png", true, 280},
    {"PresentOrange.png", false, 380},
}};
constexpr int kPrimaries = 3;

// The word "chimney" at the end of the title.
constexpr float kChimneyX = 415, kChimneyY = 30, kChimneyW = 90, kChimneyH = 30;
constexpr int kIntoChimneyMs = 100;
constexpr float kVanishedScale = 0.001f;

}  // namespace

class Question15 : public QuestionScene {
 public:
  Question15()
      : QuestionScene({.number = 15,
                       .title = "Put primary-colour presents in the chimney!",
                       .titleWidth = 460,
                       .titleSize = questionTextSize}) {
    physics::start(0, kGravity);

    addWall(WIDTH / 2, -kWallThickness / 2, 2 * WIDTH, kWallThickness);           // ceiling
    addWall(WIDTH + kSideThickness / 2, HEIGHT / 2, kSideThickness, 2 * HEIGHT);  // right
    addWall(-kSideThickness / 2, HEIGHT / 2, kSideThickness, 2 * HEIGHT);         // left
    addWall(WIDTH / 2, HEIGHT + kWallThickness / 2, 2 * WIDTH, kWallThickness);   // floor

    for (size_t i = 0; i < kPresents.size(); ++i) {
      eng::Image* present =
          eng::newImage(view, kPresents[i].image, kPresentSize, kPresentSize, {.x = kPresents[i].x, .y = kPresentY});
      present->rotation = static_cast<float>(mRand(-kMaxTurn, kMaxTurn));
      physics::addBody(present, kPresentBody);
      present->setTouchHandler([this, i](const eng::Touch& t) {
        onTouch(i, t);
        return true;
      });
      presents_[i] = present;
    }

    chimney_ = addHotSpot(kChimneyX, kChimneyY, kChimneyW, kChimneyH, nullptr);  // a drop target only
    finishFrame();
  }

 private:
  void addWall(float x, float y, float w, float h) {
    eng::Rect* wall = eng::newRect(view, x, y, w, h);
    wall->isVisible = false;
    physics::addBody(wall, kWall);
  }

  // The finger pulls the present by the point it holds, so it swings and knocks the others while dragged.
  void onTouch(size_t i, const eng::Touch& t) {
    eng::Image* present = presents_[i];
    switch (t.phase) {
      case eng::Phase::Began:
        eng::setFocus(present);
        joints_[i] = physics::newTouchJoint(present, t.x, t.y);
        break;
      case eng::Phase::Moved:
        // Only while dragged: a present that flies onto the word by itself does not go in.
        if (inChimney_[i] || !joints_[i].isValid()) break;
        joints_[i].setTarget(t.x, t.y);
        if (helperfunctions::hitTestObjects(present, chimney_)) intoChimney(i);
        break;
      case eng::Phase::Ended:
      case eng::Phase::Cancelled:
        if (eng::focus() == present) eng::setFocus(nullptr);
        joints_[i].remove();
        break;
    }
  }

  void intoChimney(size_t i) {
    inChimney_[i] = true;
    if (kPresents[i].primary) {
      ++primariesIn_;
      playSound("bloop");
    } else {
      loseLives(2);
    }
    eng::setFocus(nullptr);
    joints_[i].remove();

    if (livesRemain()) {
      eng::Image* present = presents_[i];
      // Out of the world, so that the shrink alone moves it down the chimney.
      physics::removeBody(present);
      eng::transitionTo(present, {.time = kIntoChimneyMs,
                                  .x = kChimneyX,
                                  .y = kChimneyY,
                                  .xScale = kVanishedScale,
                                  .yScale = kVanishedScale,
                                  .onComplete = [present] { present->removeSelf(); }});
    }
    eng::performWithDelay(kIntoChimneyMs, [this] {
      if (primariesIn_ == kPrimaries) goNext();
    });
  }

  std::array<eng::Image*, kPresents.size()> presents_{};
  std::array<physics::Joint, kPresents.size()> joints_{};
  std::array<bool, kPresents.size()> inChimney_{};
  eng::Rect* chimney_ = nullptr;
  int primariesIn_ = 0;
};

ENG_REGISTER_SCENE(Question15);
