// Question 35: catch the elf. He hops from window to window of the gingerbread house every 400 ms, never staying
// in one for two hops; the window frames lie over him but let a touch through to him. A touch that misses him
// costs a life.

#include <array>

#include "questions/question.h"

namespace {

constexpr float kHouseW = 336, kHouseH = 224, kHouseDy = 10;  // below the screen's centre
constexpr float kWindowSize = 44;
constexpr float kElfW = 119, kElfH = 106, kElfScale = 0.3f;
constexpr int kHopMs = 400;

struct Offset {
  float dx, dy;
};
// Windows 1 to 4, from the house's centre.
constexpr std::array<Offset, 4> kWindows = {{{-80, 35}, {80, 35}, {-80, 77}, {80, 77}}};

}  // namespace

class Question35 : public QuestionScene {
 public:
  Question35() : QuestionScene({.number = 35, .title = "Catch the elf!", .titleWidth = 460}) {
    house_ =
        eng::newImage(view, "GingerbreadHouse.png", kHouseW, kHouseH, {.x = WIDTH / 2, .y = HEIGHT / 2 + kHouseDy});

    for (const Offset& w : kWindows)
      placeInWindow(eng::newImage(view, "GingerbreadWindow.png", kWindowSize, kWindowSize), w);

    addMissCatcher();

    elf_ = eng::newImage(view, "ElfGreen.png", kElfW, kElfH);
    elf_->xScale = elf_->yScale = kElfScale;
    eng::onTap(elf_, [this] { onCaught(); });

    // No handlers: a touch on a frame goes on to the elf beneath, or else to the miss catcher.
    for (const Offset& w : kWindows)
      placeInWindow(eng::newImage(view, "GingerbreadWindowOverlay.png", kWindowSize, kWindowSize), w);

    window_ = mRand(0, static_cast<int>(kWindows.size()) - 1);
    placeInWindow(elf_, kWindows[static_cast<size_t>(window_)]);
    // With the last life gone the elf stays where he is under the continue offer.
    movingPart = eng::performWithDelay(
        kHopMs, [this] { hop(); }, eng::kForever);

    finishFrame();
  }

 private:
  void placeInWindow(eng::DisplayObject* obj, const Offset& w) const {
    obj->x = house_->x + w.dx;
    obj->y = house_->y + w.dy;
  }

  // Always to another window: a draw of the one he is in is drawn again.
  void hop() {
    int next = window_;
    while (next == window_) next = mRand(0, static_cast<int>(kWindows.size()) - 1);
    window_ = next;
    placeInWindow(elf_, kWindows[static_cast<size_t>(window_)]);
  }

  void onCaught() {
    playSound("click");
    movingPart.cancel();
    goNext();
  }

  eng::Image* house_ = nullptr;
  eng::Image* elf_ = nullptr;
  int window_ = 0;
};

ENG_REGISTER_SCENE(Question35);
