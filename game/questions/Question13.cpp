// Question 13: hang the wreath. The door has no hook: a nail pokes in from beyond the left edge of the screen.
// Dragged onto the upper door it is driven in, and the wreath then hangs on its head.

#include "questions/question.h"

namespace {

constexpr float kDoorW = 132, kDoorH = 221, kDoorBelow = 20;  // below the middle of the screen
constexpr float kZoneX = 240, kZoneY = 125, kZoneW = 110, kZoneH = 100;  // where the nail can go in
constexpr float kWreathW = 87, kWreathH = 83, kWreathRight = 150;        // right of the door
constexpr float kNailW = 28, kNailH = 59;
constexpr float kNailTurn = -90;     // lying on its side, head to the right
constexpr float kNailOutside = 10;   // its centre this far beyond the left edge: the head sticks out
constexpr float kHeadW = 16, kHeadH = 17;
constexpr float kHangBelowHead = 31.5f;  // the wreath's top edge 10 units above the head
constexpr int kSlideBackMs = 100;
constexpr int kHangMs = 1500;

}  // namespace

class Question13 : public QuestionScene {
 public:
  Question13() : QuestionScene({.number = 13, .title = "Hang the wreath!", .titleWidth = 360}) {
    const float nailY = static_cast<float>(mRand(30, static_cast<int>(HEIGHT) - 30));

    door_ = eng::newImage(view, "WreathDoor.png", kDoorW, kDoorH);
    door_->x = WIDTH / 2;
    door_->y = HEIGHT / 2 + kDoorBelow;

    zone_ = addHotSpot(kZoneX, kZoneY, kZoneW, kZoneH, nullptr);  // a drop target only
    missCatcher_ = addMissCatcher();

    wreath_ = eng::newImage(view, "Wreath.png", kWreathW, kWreathH);
    wreath_->x = door_->x + kWreathRight;
    wreath_->y = door_->y;
    wreath_->ext<HomeState>() = {.originalX = wreath_->x, .originalY = wreath_->y};
    addPlainDrag(wreath_, [this](eng::DisplayObject&) { onWreathDropped(); });
    // Picked up, the wreath comes to the front.
    const eng::TouchHandler drag = wreath_->touchHandler();
    wreath_->setTouchHandler([this, drag](const eng::Touch& t) {
      if (t.phase == eng::Phase::Began) wreath_->toFront();
      return drag(t);
    });

    nail_ = eng::newImage(view, "WreathNail.png", kNailW, kNailH);
    nail_->rotation = kNailTurn;
    nail_->x = minVisibleX - kNailOutside;
    nail_->y = nailY;
    addPlainDrag(nail_, [this](eng::DisplayObject&) { onNailDropped(); });

    title->toFront();
    finishFrame();
  }

 private:
  // On the upper door the nail goes in and only its head shows; anywhere else it stays where it was dropped. It
  // goes in where its head will show, at its centre: the whole zone lies on the drawn door, so a nail whose end
  // merely touches the zone from beside the door stays out, and the wreath never hangs beside the door.
  void onNailDropped() {
    const eng::Bounds zone = zone_->contentBounds();
    const eng::Bounds nail = nail_->contentBounds();
    if (nail.centerX() < zone.xMin || nail.centerX() > zone.xMax || nail.centerY() < zone.yMin ||
        nail.centerY() > zone.yMax)
      return;
    nail_->clearTouchHandler();
    head_ = eng::newImage(view, "WreathNailHead.png", kHeadW, kHeadH);
    head_->x = nail_->x;
    head_->y = nail_->y;
    nail_->alpha = 0;
    playSound("click");
    helperfunctions::showObjectFlash(head_);
  }

  void onWreathDropped() {
    if (!helperfunctions::hitTestObjects(wreath_, door_)) return;
    if (head_ == nullptr) {
      // Nothing to hang it on yet.
      if (getLives() > 1) {
        const HomeState& home = wreath_->ext<HomeState>();
        eng::transitionTo(wreath_, {.time = kSlideBackMs, .x = home.originalX, .y = home.originalY});
      }
      loseLives(1);
      return;
    }
    if (!helperfunctions::hitTestObjects(wreath_, head_)) return;  // on the door, away from the nail: it stays

    playSound("click");
    wreath_->x = head_->x;
    wreath_->y = head_->y + kHangBelowHead;
    wreath_->clearTouchHandler();
    helperfunctions::showObjectFlash(wreath_);
    missCatcher_->isHitTestable = false;
    goNextAfter(kHangMs);
  }

  eng::Image* door_ = nullptr;
  eng::Rect* zone_ = nullptr;
  eng::Rect* missCatcher_ = nullptr;
  eng::Image* wreath_ = nullptr;
  eng::Image* nail_ = nullptr;
  eng::Image* head_ = nullptr;
};

ENG_REGISTER_SCENE(Question13);
