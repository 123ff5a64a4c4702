#pragma once
// The frame every question scene stands on: the entry count, the background, the red title, the HUD on top and
// the mirror flip last; the success and failure paths; and the scene terms (miss catcher, touch shield, hot spot,
// white-out) so that no scene writes them again. Pieces are dragged with drag() (questions/drag.h).
//
// A scene reads top to bottom like its description:
//
//   class Question7 : public QuestionScene {
//    public:
//     Question7() : QuestionScene({.number = 7, .title = "...", .titleWidth = 400}) {
//       ... objects, back to front ...
//       finishFrame();   // HUD last, then the mirror flip
//     }
//   };
//   ENG_REGISTER_SCENE(Question7);

#include <concepts>
#include <functional>
#include <string>
#include <utility>

#include "core/globals.h"
#include "core/run.h"
#include "eng.h"
#include "questions/helperfunctions.h"

struct QuestionFrame {
  int number = 1;
  std::string title{};
  float titleWidth = 400;
  int titleSize = 22;         // questionTextSize + 2; 20 where the scene says so
  bool twoLineTitle = false;  // y = questionTitlePosition2Lines instead of questionTitlePosition
  std::string background{};   // empty: BG_NAME
  eng::Color titleColor{220, 0, 0};
};

class QuestionScene : public eng::Scene {
 public:
  explicit QuestionScene(const QuestionFrame& frame);

  int number() const { return number_; }
  const std::string& nextScene() const { return next_; }

 protected:
  // The HUD on top of everything built so far, then the mirror flip. Last line of every constructor. In a scene
  // that runs the physics, the buttons over it become solid, so nothing the physics moves rests under them.
  void finishFrame();

  // ---- success ----
  void goNext();                                 // change to the next scene at once
  void goNextAfter(int ms);                      // from a one-shot timer
  void flashAndGoNext(eng::DisplayObject* obj);  // showObjectFlash, then the next scene when the pop ends
  void popAndGoNext(eng::DisplayObject* obj);    // showPop, then the next scene when the pop ends

  // ---- failure ----
  // Before a loss of n lives that will take the last ones, stopMovingParts() runs (the last-life guard), so
  // nothing moves, fires or solves itself under the continue offer.
  void loseLives(int n = 1);
  // True when lives remain after a loss (the scene's own follow-up runs only then).
  bool livesRemain() const;
  // The scene's per-frame listener, accelerometer listener or repeating timer: what would run on under the continue
  // offer. The last-life guard stops it; a scene with more of them stops the others in its own stopMovingParts.
  eng::Handle movingPart;
  virtual void stopMovingParts() { movingPart.cancel(); }
  // Accelerometer listeners kept in movingPart: on every reading that is a shake; on every reading with the device
  // turned upside down (xGravity 0.6 g or more: held normally in landscape it reads -1, turned over +1).
  template <std::invocable<> F>
  void listenForShake(F onShake) {
    movingPart = eng::onAccelerometer([onShake = std::move(onShake)](const eng::AccelEvent& e) {
      if (e.isShake) onShake();
    });
  }
  template <std::invocable<> F>
  void listenForUpsideDown(F onUpsideDown) {
    constexpr float kUpsideDownGravity = 0.6f;
    movingPart = eng::onAccelerometer([onUpsideDown = std::move(onUpsideDown)](const eng::AccelEvent& e) {
      if (e.xGravity >= kUpsideDownGravity) onUpsideDown();
    });
  }

  // ---- scene terms ----
  // Invisible full-screen rectangle (bleed bands included) that still takes touches: one that begins on it costs
  // a life (loseLives(1)). Put it above the background, below the objects meant to be touched.
  eng::Rect* addMissCatcher();
  // Invisible full-screen rectangle on top of the root group that swallows every touch (after a success).
  eng::Rect* addTouchShield();
  // Invisible hit-testable rectangle (centre x, y) taking touches meant for a spot; the handler runs on began.
  eng::Rect* addHotSpot(float x, float y, float w, float h, std::function<void()> onTouch);
  // The box where the title draws the first line that holds these words, from the start of the words to their
  // end and as high as the line, in the scene's own coordinates; an empty box where no line holds them.
  eng::Bounds titleWordBox(const std::string& words) const;
  // A white full-screen rectangle fading from opaque to transparent in 1000 ms, then removed. In the scene
  // (parent = view) or on the stage, over the next scene (parent = nullptr).
  eng::Rect* whiteOut(eng::Group* parent);

  // A puff of ice where something was caught or smashed: a pale ice-blue circle of radius 25 that grows to six
  // times its size while it fades out in 200 ms, then goes.
  void icePuffAt(float x, float y);

  // ---- counting riddles ----
  struct CounterButtonSpec {
    float x = 0, y = 0;
    float rotation = 0;  // the arrow points up; 180 points down, 90 right, -90 left
    int step = 1;
    float xScale = 1, yScale = 1;
    float width = 94, height = 46;
  };
  // An arrow button that changes `count` by its step: the button flashes, "click" plays, `shown` shows the new
  // count and pops. With floorAtZero the count never goes below 0. `count` and `shown` are members of the scene.
  eng::Image* addCounterButton(const CounterButtonSpec& spec, int& count, eng::Text*& shown, bool floorAtZero = true);
  // The usual pair: an up arrow (+1) at y = 90 and a down arrow (-1) at y = 210, at x; the count never below 0.
  void addUpDownArrows(float x, int& count, eng::Text*& shown);
  // A red button squeezed to 0.7 of its width, with its white label (made at twice its size and shown at half; it
  // takes no touches, so a touch on it reaches the button). The action runs on began.
  eng::Image* addActionButton(float x, float y, const std::string& label, float labelSize,
                              std::function<void()> onPress, float yScale = 1);

  eng::Image* background = nullptr;
  eng::Text* title = nullptr;

 private:
  void makeButtonsSolid();

  int number_;
  std::string next_;
};

// Full-screen box (the visible width and height, centred on the content area).
eng::Rect* newFullScreenRect(eng::Group* parent);
