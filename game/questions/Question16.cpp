// Question 16: warm up the hot chocolate. The mug sits right on top of the Heat button; the player drags the mug
// aside and touches the button, and steam rises from the mug.

#include <utility>

#include "questions/question.h"

namespace {

constexpr float kMugW = 196, kMugH = 160;
constexpr float kMugY = 175;           // HEIGHT / 2 + 15
constexpr float kButtonOffsetX = -20;  // the button's centre from the mug's
constexpr float kButtonWidthScale = 0.7f;
constexpr float kSteamW = 142, kSteamH = 156;
constexpr float kSteamOffsetX = -30, kSteamOffsetY = -120;  // from the mug's centre: its height less 40 above it
constexpr float kSteamRise = 100;
constexpr int kSteamMs = 1500;

}  // namespace

class Question16 : public QuestionScene {
 public:
  Question16() : QuestionScene({.number = 16, .title = "Warm up the hot chocolate!", .titleWidth = 360}) {
    catcher_ = addMissCatcher();

    const float mugX = WIDTH / 2;
    button_ = eng::newImage(view, "ButtonRed.png", 160, 60, {.x = mugX + kButtonOffsetX, .y = kMugY});
    button_->xScale = kButtonWidthScale;
    eng::onTap(button_, [this] { onHeat(); });

    // The label takes no touches of its own: a touch on it reaches the button.
    label_ = eng::newText(
        view,
        {.text = "Heat", .x = button_->x, .y = button_->y, .font = TEXT, .fontSize = 48, .align = eng::Align::Center});
    label_->xScale = label_->yScale = 0.5f;
    label_->setFillColor(255, 255, 255);

    steam_ =
        eng::newImage(view, "MugHeat.png", kSteamW, kSteamH, {.x = mugX + kSteamOffsetX, .y = kMugY + kSteamOffsetY});
    steam_->alpha = 0;

    mug_ = eng::newImage(view, "Mug.png", kMugW, kMugH, {.x = mugX, .y = kMugY});
    addDraggable(mug_);

    finishFrame();
  }

 private:
  void onHeat() {
    removeDraggable(mug_);
    catcher_->isHitTestable = false;  // nothing costs a life while the steam rises
    playSound("click");
    button_->alpha = 0;  // fully transparent, so it takes no further touch
    label_->alpha = 0;

    steam_->x = mug_->x + kSteamOffsetX;
    steam_->y = mug_->y + kSteamOffsetY;
    eng::Tween rise;
    rise.time = kSteamMs;
    rise.alpha = 1.0f;
    rise.y = steam_->y - kSteamRise;
    eng::transitionTo(steam_, std::move(rise));

    helperfunctions::showObjectFlash(mug_);
    goNextAfter(kSteamMs);
  }

  eng::Rect* catcher_ = nullptr;
  eng::Image* button_ = nullptr;
  eng::Text* label_ = nullptr;
  eng::Image* steam_ = nullptr;
  eng::Image* mug_ = nullptr;
};

ENG_REGISTER_SCENE(Question16);
