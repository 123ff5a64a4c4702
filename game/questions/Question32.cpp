// Question 32: put the candy cane on the Christmas tree. There is no tree yet: the seeds grow into one in the
// glass of water, and the word "Christmas", taken from the title and laid on the tree, makes it a Christmas tree
// with its lights on. Only then does the cane hang on it; every other release of the cane costs a life.

#include <utility>

#include "questions/question.h"

namespace {

constexpr float kTreeW = 185, kTreeH = 242, kTreeScale = 0.85f;
// Across the screen from its centre; all of them at the tree's height.
constexpr float kTreeDx = -80, kTreeDy = 20;
constexpr float kCaneDx = 140, kGlassDx = 0, kSeedsDx = -140;
constexpr float kSeedsScale = 0.8f;
constexpr float kWordRightOfCentre = 115;  // on the title's word "Christmas"
constexpr float kLitEnough = 0.9f;
constexpr int kSinkMs = 200;
constexpr float kSunkScale = 0.1f;

}  // namespace

class Question32 : public QuestionScene {
 public:
  Question32()
      : QuestionScene({.number = 32, .title = "Put the candy cane on the Christmas tree!", .titleWidth = 460}) {
    tree_ = eng::newImage(view, "Tree.png", kTreeW, kTreeH);
    placeTree(tree_);
    tree_->alpha = 0;

    // Invisible over the title's own word, yet touchable: before the tree stands, touching it costs a life.
    word_ = eng::newText(view, {.text = "Christmas",
                                .x = title->x + kWordRightOfCentre,
                                .y = title->y,
                                .font = TEXT,
                                .fontSize = title->fontSize(),
                                .align = eng::Align::Center});
    word_->setFillColor(title->fillColor());
    word_->alpha = 0;
    word_->isHitTestable = true;
    eng::onTap(word_, [this] { loseLives(1); });

    litTree_ = eng::newImage(view, "ChristmasTreeOn.png", kTreeW, kTreeH);
    placeTree(litTree_);
    litTree_->alpha = 0;

    cane_ = eng::newImage(view, "CandyCane.png", 73, 167, {.x = WIDTH / 2 + kCaneDx, .y = tree_->y});
    drag(cane_, {.keepGrip = true, .onDrop = [this](eng::DisplayObject&) { onCaneReleased(); }});

    glass_ = eng::newImage(view, "WaterGlass.png", 92, 88, {.x = WIDTH / 2 + kGlassDx, .y = tree_->y});

    seeds_ = eng::newImage(view, "Seeds.png", 80, 52, {.x = WIDTH / 2 + kSeedsDx, .y = tree_->y});
    seeds_->xScale = seeds_->yScale = kSeedsScale;
    drag(seeds_, {.keepGrip = true, .onDrop = [this](eng::DisplayObject&) { onSeedsDropped(); }});

    finishFrame();
  }

 private:
  static void placeTree(eng::Image* tree) {
    tree->x = WIDTH / 2 + kTreeDx;
    tree->y = HEIGHT / 2 + kTreeDy;
    tree->xScale = tree->yScale = kTreeScale;
  }

  // Shrinks into the object's centre while it fades.
  static void sinkInto(eng::DisplayObject* obj, const eng::DisplayObject* into) {
    eng::Tween sink;
    sink.time = kSinkMs;
    sink.x = into->x;
    sink.y = into->y;
    sink.xScale = sink.yScale = kSunkScale;
    sink.alpha = 0.0f;
    eng::transitionTo(obj, std::move(sink));
  }

  // Sown in the water, the seeds grow the tree at once; dropped anywhere else they just lie there.
  void onSeedsDropped() {
    if (!helperfunctions::hitTestObjects(seeds_, glass_)) return;
    playSound("click");
    seeds_->clearTouchHandler();
    sinkInto(seeds_, glass_);
    glass_->alpha = 0;
    tree_->alpha = 1;
    helperfunctions::showObjectFlash(tree_);
    // Now the word can be taken from the title.
    drag(word_, {.keepGrip = true,
                 .onGrab = [this] { onWordTaken(); },
                 .onDrop = [this](eng::DisplayObject&) { onWordDropped(); }});
  }

  void onWordTaken() {
    word_->alpha = 1;
    helperfunctions::showObjectFlash(word_);
  }

  // On the tree, the word makes it a Christmas tree; anywhere else it stays where it was dropped.
  void onWordDropped() {
    if (!helperfunctions::hitTestObjects(word_, tree_)) return;
    playSound("click");
    word_->clearTouchHandler();
    word_->isHitTestable = false;
    word_->alpha = 0;
    sinkInto(word_, tree_);  // out of sight already, it still goes into the tree
    litTree_->alpha = 1;
    tree_->alpha = 0;
    helperfunctions::showObjectFlash(litTree_);
  }

  // Every release of the cane is judged, a plain tap included: only on the lit tree does it hang.
  void onCaneReleased() {
    if (helperfunctions::hitTestObjects(cane_, tree_) && litTree_->alpha >= kLitEnough) {
      playSound("click");
      goNext();
    } else {
      loseLives(1);
    }
  }

  eng::Image* tree_ = nullptr;
  eng::Text* word_ = nullptr;
  eng::Image* litTree_ = nullptr;
  eng::Image* cane_ = nullptr;
  eng::Image* glass_ = nullptr;
  eng::Image* seeds_ = nullptr;
};

ENG_REGISTER_SCENE(Question32);
