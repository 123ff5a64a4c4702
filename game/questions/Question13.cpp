// Question 13: hang the wreath. The door has no hook: a nail pokes in from beyond the left edge of the screen.
// Dragged onto the upper door it is driven in, and the wreath then hangs on its head.

#include "questions/question.h"

namespace {

constexpr float kDoorW = 132, kDoorH = 221, kDoorBelow = 20;             // below the middle of the screen
constexpr float kZoneX = 240, kZoneY = 125, kZoneW = 110, kZoneH = 100;  // where the nail can go in
constexpr float kWreathW = 87, kWreathH = 83, kWreathRight = 150;        // right of the door
constexpr float kNailW = 28, kNailH = 59;
constexpr float kNailTurn = -90;    // lying on its side, head to the right
constexpr float kNailOutside = 10;  // its centre this far beyond the left edge: the head sticks out
constexpr float kHeadW = 16, kHeadH = 17;
constexpr float kHeadAlong = 23.75f;     // the drawn head's middle, from the nail's middle along its length
constexpr float kHangBelowHead = 31.5f;  // the wreath's top edge 10 units above the head
constexpr int kSlideBackMs = 100;
constexpr int kFallMs = 450;
constexpr int kHangMs = 1500;

}  // namespace

class Question13 : public QuestionScene {
 public:
  Question13() : QuestionScene({.number = 13, .title = "Hang the wreath!", .titleWidth = 360}) {
    const float nailY = static_cast<float>(mRand(30, static_cast<int>(HEIGHT) - 30));

    door_ = eng::newImage(view, "WreathDoor.png", kDoorW, kDoorH, {.x = WIDTH / 2, .y = HEIGHT / 2 + kDoorBelow});

    zone_ = addHotSpot(kZoneX, kZoneY, kZoneW, kZoneH, nullptr);  // a drop target only
    missCatcher_ = addMissCatcher();

    wreath_ = eng::newImage(view, "Wreath.png", kWreathW, kWreathH, {.x = door_->x + kWreathRight, .y = door_->y});
    wreath_->ext<HomeState>() = {.originalX = wreath_->x, .originalY = wreath_->y};
    // Picked up, the wreath comes to the front.
    drag(wreath_,
         {.onGrab = [this] { wreath_->toFront(); }, .onDrop = [this](eng::DisplayObject&) { onWreathDropped(); }});

    nail_ = eng::newImage(view, "WreathNail.png", kNailW, kNailH);
    nail_->rotation = kNailTurn;
    nail_->x = minVisibleX - kNailOutside;
    nail_->y = nailY;
    drag(nail_, {.onGrab = [this] { eng::cancelTransitions(nail_); },  // caught as it falls
                 .onDrop = [this](eng::DisplayObject&) { onNailDropped(); }});

    title->toFront();
    finishFrame();
  }

 private:
  // The nail's head as the player sees it, in content units: what decides where the nail goes in, and where the
  // head then shows.
  eng::Point headOnScreen() const { return nail_->localToContent({0, kHeadAlong}); }

  static bool inside(const eng::Bounds& b, eng::Point p) {
    return p.x >= b.xMin && p.x <= b.xMax && p.y >= b.yMin && p.y <= b.yMax;
  }

  // With its head on the upper door the nail goes in, and only its head shows, just where it was. With its head
  // elsewhere on the door it does not hold: it drops to the foot of the door. Anywhere else it stays where it was
  // let go. The whole zone lies on the drawn door, so the wreath never hangs beside the door.
  void onNailDropped() {
    const eng::Point head = headOnScreen();
    if (inside(zone_->contentBounds(), head)) {
      driveIn(view->contentToLocal(head));
    } else if (inside(door_->contentBounds(), head)) {
      const float foot = door_->y + kDoorH / 2 - kNailW / 2;  // lying on its side, on the doorstep
      if (nail_->y < foot) eng::transitionTo(nail_, {.time = kFallMs, .easing = eng::Easing::OutBounce, .y = foot});
    }
  }

  void driveIn(eng::Point at) {
    nail_->clearTouchHandler();
    head_ = eng::newImage(view, "WreathNailHead.png", kHeadW, kHeadH, {.x = at.x, .y = at.y});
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
