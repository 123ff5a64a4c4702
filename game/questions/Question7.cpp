// Question 7: stuff the stocking without using coal. The title's first word, "Stuff", is a separate word laid
// into the nine blanks the title starts with; dragged into the stocking, it solves the scene. The coal pieces
// can be dragged too, but every release of one costs a life.

#include <array>

#include "questions/question.h"

namespace {

// Nine blanks hold the place of the word "Stuff", which is a text of its own.
constexpr const char* kTitle = "         the stocking without coal!";
constexpr const char* kWord = "Stuff";
constexpr float kWordLeftOfCentre = 131;

constexpr float kStockingW = 133, kStockingH = 220, kStockingScale = 0.8f;
constexpr float kCoalW = 81, kCoalH = 64;
constexpr int kCoalBackMs = 100;

// Each piece's place, from the stocking's centre.
struct Offset {
  float dx, dy;
};
constexpr std::array<Offset, 2> kCoal = {{{-160, 50}, {160, -30}}};

}  // namespace

class Question7 : public QuestionScene {
 public:
  Question7() : QuestionScene({.number = 7, .title = kTitle, .titleWidth = 360}) {
    stocking_ = eng::newImage(view, "Stocking.png", kStockingW, kStockingH, {.x = WIDTH / 2, .y = HEIGHT / 2});
    stocking_->xScale = stocking_->yScale = kStockingScale;

    for (const Offset& at : kCoal) {
      eng::Image* coal =
          eng::newImage(view, "Coal.png", kCoalW, kCoalH, {.x = stocking_->x + at.dx, .y = stocking_->y + at.dy});
      coal->ext<HomeState>() = {.originalX = coal->x, .originalY = coal->y};
      addDraggable(coal, [this](eng::Image& piece) { onCoalDropped(piece); });
    }

    word_ = eng::newText(view, {.text = kWord,
                                .x = title->x - kWordLeftOfCentre,
                                .y = title->y,
                                .font = TEXT,
                                .fontSize = title->fontSize(),
                                .align = eng::Align::Center});
    word_->setFillColor(title->fillColor());
    drag(word_, {.onDrop = [this](eng::DisplayObject&) { onWordDropped(); }});

    finishFrame();
  }

 private:
  // Wherever it is dropped, and even when only tapped, a grabbed piece costs a life.
  void onCoalDropped(eng::Image& piece) {
    loseLives(1);
    if (!livesRemain()) return;
    const HomeState& home = piece.ext<HomeState>();
    eng::Tween back;
    back.time = kCoalBackMs;
    back.x = home.originalX;
    back.y = home.originalY;
    eng::transitionTo(&piece, std::move(back));
  }

  // Anywhere but on the stocking, the word just stays where it was dropped.
  void onWordDropped() {
    if (!helperfunctions::hitTestObjects(word_, stocking_)) return;
    playSound("bloop");
    word_->alpha = 0;
    word_->isHitTestable = false;
    flashAndGoNext(stocking_);
    addTouchShield();
  }

  eng::Image* stocking_ = nullptr;
  eng::Text* word_ = nullptr;
};

ENG_REGISTER_SCENE(Question7);
