// Question 39: skate to the end. Two skates stand on the left and move only by turns: each turn belongs to the
// skate that is behind, which glides 80 units and ends 40 ahead of the other. Touching the one ahead costs a life.

#include <functional>
#include <utility>

#include "questions/question.h"

namespace {

constexpr float kSkateW = 130, kSkateH = 101;
constexpr float kBackScale = 0.8f;
constexpr float kFrontLeftOfMiddle = 170;
constexpr float kBackOffsetX = 40, kBackOffsetY = -20;  // from the front skate
constexpr float kStride = 80;
constexpr int kStrideMs = 200;
constexpr float kFinishBeforeEdge = 40;  // the other skate past maxVisibleX - 40 after a stride: done

// The front skate's boot, where a touch takes it: the upright shaft and the foot along the bottom, from its centre.
struct Bar {
  float x, y, w, h;
};
constexpr Bar kShaft{-22, -0.5f, 50, 100};
constexpr Bar kFoot{0, 25.5f, 100, 50};

}  // namespace

class Question39 : public QuestionScene {
 public:
  Question39() : QuestionScene({.number = 39, .title = "Skate to the end!", .titleWidth = 460}) {
    addMissCatcher();

    const float frontX = WIDTH / 2 - kFrontLeftOfMiddle, frontY = HEIGHT / 2;
    back_ = eng::newImage(view, "Skate.png", kSkateW, kSkateH);
    back_->xScale = back_->yScale = kBackScale;
    back_->x = frontX + kBackOffsetX;
    back_->y = frontY + kBackOffsetY;
    eng::onTap(back_, [this] { onSkateTouched(back_, front_); });

    // The front skate takes no touches itself: outside its boot a touch reaches what lies beneath.
    front_ = eng::newImage(view, "Skate.png", kSkateW, kSkateH, {.x = frontX, .y = frontY});

    frontHitArea_ = eng::newGroup(view);
    frontHitArea_->x = front_->x;
    frontHitArea_->y = front_->y;
    for (const Bar& bar : {kShaft, kFoot})
      frontHitArea_->insert(addHotSpot(bar.x, bar.y, bar.w, bar.h, [this] { onSkateTouched(front_, back_); }));

    finishFrame();
  }

 private:
  void onSkateTouched(eng::Image* touched, eng::Image* other) {
    if (!ready_) return;  // a stride under way swallows the touch
    playSound("click");
    helperfunctions::showObjectFlash(touched);
    if (other->x <= touched->x) {
      loseLives(1);  // its turn is over: it is ahead
      return;
    }

    ready_ = false;
    if (touched == front_) glide(frontHitArea_, nullptr);
    glide(touched, [this, other] {
      if (other->x > maxVisibleX - kFinishBeforeEdge)
        goNext();
      else
        ready_ = true;
    });
  }

  void glide(eng::DisplayObject* obj, std::function<void()> done) {
    eng::Tween stride;
    stride.time = kStrideMs;
    stride.x = obj->x + kStride;
    stride.onComplete = std::move(done);
    eng::transitionTo(obj, std::move(stride));
  }

  eng::Image* back_ = nullptr;
  eng::Image* front_ = nullptr;
  eng::Group* frontHitArea_ = nullptr;
  bool ready_ = true;
};

ENG_REGISTER_SCENE(Question39);
