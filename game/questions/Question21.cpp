// Question 21: in which order were the lights? The player hangs the four bulbs on the wire, each on its own clip;
// from left to right the clips take orange, green, red and blue, the order in which the lit tree of Question 2
// shows its lights. With all four hung, the string blinks and stays lit.

#include <array>
#include <utility>

#include "questions/question.h"

namespace {

constexpr float kWireW = 571, kWireH = 32;
constexpr float kBulbW = 106, kBulbH = 143;
constexpr float kLitW = 146, kLitH = 196;
constexpr float kBulbStartY = 120;
constexpr float kSlotW = 5, kSlotH = 30, kSlotY = 250;
constexpr float kStripH = 20;
constexpr float kHangDrop = 15;  // a hung bulb's bottom edge lies this far below its clip's centre
constexpr int kFlyBackMs = 200;
constexpr int kBlinkMs = 300, kBlinks = 8;
constexpr int kFinaleMs = 3300;

struct BulbSpec {
  const char* unlit;
  const char* lit;
  float startX;
  float slotX;  // its own clip on the wire
};
// Left to right as they wait, the reverse of the answer.
constexpr std::array<BulbSpec, 4> kBulbs = {{
    {"LightBlueOff.png", "LightBlueOn.png", 96, 399},
    {"LightRedOff.png", "LightRedOn.png", 192, 292},
    {"LightGreenOff.png", "LightGreenOn.png", 288, 187},
    {"LightOrangeOff.png", "LightOrangeOn.png", 384, 80},
}};

}  // namespace

class Question21 : public QuestionScene {
 public:
  Question21() : QuestionScene({.number = 21, .title = "What order were the lights in?", .titleWidth = 360}) {
    wire_ = eng::newImage(view, "LightWire.png", kWireW, kWireH, {.x = WIDTH / 2, .y = HEIGHT - 16 - 50});

    for (size_t i = 0; i < kBulbs.size(); ++i) {
      Bulb& b = bulbs_[i];
      b.unlit = eng::newImage(view, kBulbs[i].unlit, kBulbW, kBulbH, {.x = kBulbs[i].startX, .y = kBulbStartY});
      b.unlit->ext<HomeState>() = {.originalX = b.unlit->x, .originalY = b.unlit->y};
    }
    for (size_t i = 0; i < kBulbs.size(); ++i) {
      Bulb& b = bulbs_[i];
      b.lit = eng::newImage(view, kBulbs[i].lit, kLitW, kLitH, {.x = b.unlit->x, .y = b.unlit->y});
      b.lit->alpha = 0;
    }
    // The clips from left to right: orange, green, red, blue.
    for (size_t i = kBulbs.size(); i-- > 0;) {
      bulbs_[i].slot = eng::newRect(view, kBulbs[i].slotX, kSlotY, kSlotW, kSlotH);
      bulbs_[i].slot->isVisible = false;
    }
    strip_ = eng::newRect(view, WIDTH / 2, wire_->y - 10, WIDTH, kStripH);
    strip_->isVisible = false;

    for (size_t i = 0; i < bulbs_.size(); ++i) makeDraggable(i);

    finishFrame();
  }

 private:
  struct Bulb {
    eng::Image* unlit = nullptr;
    eng::Image* lit = nullptr;
    eng::Rect* slot = nullptr;
  };

  // A plain drag; a grabbed bulb comes to the front, and its lit image follows the finger with it.
  void makeDraggable(size_t i) {
    eng::Image* unlit = bulbs_[i].unlit;
    eng::Image* lit = bulbs_[i].lit;
    const auto grab = [unlit] {
      eng::cancelTransitions(unlit);  // a bulb caught while flying back stays with the finger
      unlit->toFront();
    };
    const auto follow = [unlit, lit] {
      lit->x = unlit->x;
      lit->y = unlit->y;
    };
    drag(unlit, {.onGrab = grab, .onMove = follow, .onDrop = [this, i](eng::DisplayObject&) { onRelease(i); }});
  }

  // Let go in the open, the bulb stays where it is; over the wire, it hangs only on its own clip.
  void onRelease(size_t i) {
    Bulb& b = bulbs_[i];
    if (!helperfunctions::hitTestObjects(b.unlit, strip_)) return;
    if (helperfunctions::hitTestObjects(b.unlit, b.slot)) {
      hang(b);
    } else {
      flyBack(b.unlit);
      loseLives(1);
    }
  }

  void hang(Bulb& b) {
    b.unlit->clearTouchHandler();
    b.unlit->isVisible = false;
    b.lit->alpha = 1;
    for (eng::Image* img : {static_cast<eng::Image*>(b.unlit), b.lit}) {
      img->x = b.slot->x;
      img->y = b.slot->y - kBulbH / 2 + kHangDrop;
    }
    if (++hung_ == static_cast<int>(bulbs_.size())) startFinale();
    playSound("click");
    helperfunctions::showObjectFlash(b.lit);
  }

  void flyBack(eng::Image* bulb) {
    const HomeState& home = bulb->ext<HomeState>();
    eng::Tween back;
    back.time = kFlyBackMs;
    back.easing = eng::Easing::OutBack;
    back.x = home.originalX;
    back.y = home.originalY;
    eng::transitionTo(bulb, std::move(back));
  }

  // The whole string blinks, off first, and ends lit.
  void startFinale() {
    eng::performWithDelay(
        kBlinkMs, [this] { switchAll(); }, kBlinks);
    goNextAfter(kFinaleMs);
  }

  void switchAll() {
    allLit_ = !allLit_;
    for (Bulb& b : bulbs_) {
      b.unlit->isVisible = !allLit_;
      b.lit->alpha = allLit_ ? 1 : 0;
    }
  }

  eng::Image* wire_ = nullptr;
  std::array<Bulb, 4> bulbs_{};
  eng::Rect* strip_ = nullptr;
  int hung_ = 0;
  bool allLit_ = true;
};

ENG_REGISTER_SCENE(Question21);
