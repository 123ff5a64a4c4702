// Question 42: drink some eggnog. The carton on the table reads only "NOG" and stays shut; the word "egg", taken
// from the title's "eggnog" and put into it, makes it eggnog, and a forward arrow comes up.

#include "questions/question.h"

namespace {

constexpr float kCartonW = 107, kCartonH = 214;
constexpr float kCartonX = 240, kCartonY = 180;  // WIDTH / 2, HEIGHT / 2 + 20
constexpr float kWordRightOfCentre = 40;         // on the start of the title's last word
constexpr float kArrowSize = 50;
constexpr float kArrowX = 400, kArrowY = 160;  // WIDTH / 2 + 160, HEIGHT / 2

}  // namespace

class Question42 : public QuestionScene {
 public:
  Question42() : QuestionScene({.number = 42, .title = "Drink some eggnog!", .titleWidth = 460}) {
    addMissCatcher();

    carton_ = eng::newImage(view, "EggNog_one.png", kCartonW, kCartonH, {.x = kCartonX, .y = kCartonY});
    eng::onTap(carton_, [this] { onCarton(); });

    // No handler: once it shows, a touch on it reaches the miss catcher.
    changed_ = eng::newImage(view, "EggNog_two.png", kCartonW, kCartonH, {.x = kCartonX, .y = kCartonY});
    changed_->alpha = 0;

    // Lies unseen on the title's own letters, and still takes touches.
    word_ = eng::newText(view, {.text = "egg",
                                .x = title->x + kWordRightOfCentre,
                                .y = title->y,
                                .font = title->font(),
                                .fontSize = title->fontSize(),
                                .align = eng::Align::Center});
    word_->setFillColor(title->fillColor());
    word_->alpha = 0;
    word_->isHitTestable = true;
    drag(word_, {.keepGrip = true,
                 .onGrab = [this] { onWordTaken(); },
                 .onDrop = [this](eng::DisplayObject&) { onWordDropped(); }});

    arrow_ = eng::newImage(view, "BackButton.png", kArrowSize, kArrowSize, {.x = kArrowX, .y = kArrowY});
    arrow_->rotation = 180;  // the back arrow turned round points forward
    arrow_->alpha = 0;       // and takes no touches until it shows
    eng::onTap(arrow_, [this] {
      playSound("click");
      goNext();
    });

    finishFrame();
  }

 private:
  // The closed carton will not be drunk from, however often it is touched.
  void onCarton() {
    helperfunctions::showObjectFlash(carton_);
    loseLives(1);
  }

  void onWordTaken() {
    word_->alpha = 1;
    helperfunctions::showObjectFlash(word_);
  }

  // Dropped elsewhere, the word stays where it fell and can be taken again.
  void onWordDropped() {
    if (!helperfunctions::hitTestObjects(word_, carton_)) return;
    word_->clearTouchHandler();
    word_->isHitTestable = false;
    word_->alpha = 0;
    carton_->alpha = 0;
    changed_->alpha = 1;
    helperfunctions::showObjectFlash(changed_);
    arrow_->alpha = 1;
    helperfunctions::showPop(arrow_);
  }

  eng::Image* carton_ = nullptr;
  eng::Image* changed_ = nullptr;
  eng::Text* word_ = nullptr;
  eng::Image* arrow_ = nullptr;
};

ENG_REGISTER_SCENE(Question42);
