// Question 44: turn off all the lights in the log cabin. A touch darkens a window, but each light comes back on by
// itself 1200 ms later, so all eight must be dark at once.

#include <array>

#include "questions/question.h"

namespace {

constexpr float kCabinW = 389, kCabinH = 191;
// WIDTH / 2, and 3 units above the middle: its lower right corner stays clear of the HUD's answer button.
constexpr float kCabinX = 240, kCabinY = 163;
constexpr float kWindowW = 76, kWindowH = 51;
constexpr int kRelightMs = 1200;

// From the cabin's centre: two rows of four.
constexpr std::array<float, 4> kColumnOffsets = {-130, -43, 43, 130};
constexpr std::array<float, 2> kRowOffsets = {8, 8 + 54};

}  // namespace

class Question44 : public QuestionScene {
 public:
  Question44() : QuestionScene({.number = 44, .title = "Turn off all the lights in the cabin!", .titleWidth = 460}) {
    eng::Image* cabin = eng::newImage(view, "LogCabin_house.png", kCabinW, kCabinH, {.x = kCabinX, .y = kCabinY});

    size_t n = 0;
    for (float dy : kRowOffsets) {
      for (float dx : kColumnOffsets) {
        Window& w = windows_[n++];
        w.group = eng::newGroup(view);
        w.group->x = cabin->x + dx;
        w.group->y = cabin->y + dy;
        w.dark = eng::newImage(w.group, "LogCabin_windowoff.png", kWindowW, kWindowH);
        w.lit = eng::newImage(w.group, "LogCabin_windowon.png", kWindowW, kWindowH);
        setLit(w);
        eng::onTap(w.group, [this, &w] { onWindow(w); });
      }
    }

    finishFrame();
  }

 private:
  struct Window {
    eng::Group* group = nullptr;
    eng::Image* dark = nullptr;
    eng::Image* lit = nullptr;
    int status = 1;  // 1 lit, 0 dark
    eng::Handle relight;
  };

  void setLit(Window& w) {
    w.status = 1;
    w.lit->isVisible = true;
    w.dark->isVisible = false;
  }

  // Dark for a full 1200 ms from this touch, however often it was touched before.
  void setDark(Window& w) {
    w.status = 0;
    w.dark->isVisible = true;
    w.lit->isVisible = false;
    helperfunctions::showObjectFlash(w.dark);
    w.relight.cancel();
    w.relight = eng::performWithDelay(kRelightMs, [this, &w] { setLit(w); });
  }

  void onWindow(Window& w) {
    playSound("click");
    setDark(w);
    for (const Window& other : windows_)
      if (other.status != 0) return;
    for (Window& other : windows_) other.relight.cancel();
    goNext();
  }

  std::array<Window, 8> windows_{};
};

ENG_REGISTER_SCENE(Question44);
