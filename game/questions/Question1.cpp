// Question 1: make it snow on a summer scene. Tapping never helps; shaking the device brings winter back.

#include "questions/question.h"

namespace {

// The snowfall goes before anything of the scene is drawn, so no flake shows over the summer picture.
QuestionFrame summerFrame() {
  hideSnowfall();
  return {.number = 1,
          .title = "Make it snow!",
          .titleWidth = 360,
          .background = "SummerBackground.png",
          .titleColor = {50, 50, 50}};
}

constexpr int kNextSceneDelayMs = 2500;

}  // namespace

class Question1 : public QuestionScene {
 public:
  Question1() : QuestionScene(summerFrame()) {
    addMissCatcher();
    listenForShake([this] { onShake(); });
    finishFrame();
  }

 private:
  void onShake() {
    movingPart.cancel();
    playSound("yay");

    // Winter: the standard background over the summer one, the title (now red) and the HUD back in front.
    eng::Image* winter = eng::newImage(view, BG_NAME, BG_WIDTH, BG_HEIGHT, {.x = WIDTH / 2, .y = HEIGHT / 2});
    winter->mirroredEdges = true;
    title->toFront();
    title->setFillColor(220, 0, 0);
    HUD->toFront();

    whiteOut(view);
    addTouchShield();
    showSnowfall();
    goNextAfter(kNextSceneDelayMs);
  }
};

ENG_REGISTER_SCENE(Question1);
