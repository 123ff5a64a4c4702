// Question 28: tie string to each ornament. The three ornaments spin; the title's word "string" can be dragged out
// three times, and a word tied onto an ornament hanging upright (its hook at the top) gives it its string and bow.
// When all three hang from their strings, on. No touch costs a life.

#include <algorithm>
#include <array>

#include "questions/question.h"

namespace {

constexpr size_t kOrnaments = 3;
constexpr float kOrnamentSize = 111;
// Ornament 1 in the middle, 2 on the left, 3 on the right; 1 turns clockwise, the others anticlockwise.
struct OrnamentSpec {
  float x;
  float rotation;  // at entry
  float turn;      // degrees per frame
};
constexpr std::array<OrnamentSpec, kOrnaments> kOrnamentSpecs = {{{240, 0, 3}, {95, 0, -3}, {385, 68, -3}}};

// Upright: within 20 degrees of the hook at the top. A spinning ornament is caught only on its way up to the top
// (340 or more); once stopped, just past the top counts too.
constexpr float kUprightFrom = 340, kUprightTo = 20;

constexpr const char* kWord = "string";
constexpr float kWordLeftOfCentre = 70;  // over the title's word
constexpr float kLowestWordY = 135;      // a word cannot be dragged lower than this

constexpr float kStringW = 61, kStringH = 251;
constexpr float kKnotBelowTop = 50;  // the string's bottom edge below the ornament's top edge
constexpr int kDoneMs = 400;

}  // namespace

class Question28 : public QuestionScene {
 public:
  Question28() : QuestionScene({.number = 28, .title = "Tie a string to each ornament!", .titleWidth = 440}) {
    for (size_t i = 0; i < kOrnaments; ++i) {
      Ornament& o = ornaments_[i];
      o.image = eng::newImage(view, "Ornament.png", kOrnamentSize, kOrnamentSize,
                              {.x = kOrnamentSpecs[i].x, .y = HEIGHT / 2});
      o.image->rotation = kOrnamentSpecs[i].rotation;
      eng::onTap(o.image, [this, i] { onOrnament(i); });
    }

    // Numbered from the bottom of the stack: the last one lies on top and is the first picked up.
    for (eng::Text*& word : words_) {
      word = eng::newText(view, {.text = kWord,
                                 .x = title->x - kWordLeftOfCentre,
                                 .y = title->y,
                                 .font = TEXT,
                                 .fontSize = title->fontSize(),
                                 .align = eng::Align::Center});
      word->setFillColor(220, 0, 0);
      word->alpha = 0;
      word->isHitTestable = true;
      addWordDrag(word);
    }

    for (size_t i = 0; i < kOrnaments; ++i) {
      eng::Image* string = eng::newImage(view, "StringAndBow.png", kStringW, kStringH);
      string->anchorY = 1;
      string->x = ornaments_[i].image->x;
      string->y = ornaments_[i].image->y - kOrnamentSize / 2 + kKnotBelowTop;
      string->alpha = 0;
      ornaments_[i].string = string;
    }

    spin_ = eng::onEnterFrame([this] { spinOrnaments(); });
    finishFrame();
  }

 private:
  struct Ornament {
    eng::Image* image = nullptr;
    eng::Image* string = nullptr;
    bool spinning = true;
    bool tied = false;
  };

  // The plain drag, with the word shown from the moment it is picked up and kept above the ornaments' line.
  void addWordDrag(eng::Text* word) {
    drag(word, {.onGrab = [word] { word->alpha = 1; },
                .onMove = [word] { word->y = std::min(word->y, kLowestWordY); },
                .onDrop = [this](eng::DisplayObject&) { tieCheck(); }});
  }

  // Rotations stay above 0 and at most 360.
  void spinOrnaments() {
    for (size_t i = 0; i < kOrnaments; ++i) {
      if (!ornaments_[i].spinning) continue;
      float& r = ornaments_[i].image->rotation;
      r += kOrnamentSpecs[i].turn;
      if (r > 360) r -= 360;
      if (r <= 0) r += 360;
    }
  }

  void onOrnament(size_t i) {
    playSound("click");
    Ornament& o = ornaments_[i];
    o.spinning = !o.spinning;
    if (!o.spinning) tieCheck();
  }

  bool isUpright(const Ornament& o) const {
    const float r = o.image->rotation;
    return r >= kUprightFrom || (!o.spinning && r <= kUprightTo);
  }

  // A used word lies where it tied its ornament, unseen, and may still tie another that it overlaps.
  void tieCheck() {
    bool tiedOne = false;
    for (size_t i = 0; i < kOrnaments; ++i) {
      Ornament& o = ornaments_[i];
      if (o.tied || !isUpright(o)) continue;
      for (eng::Text* word : words_) {
        if (!helperfunctions::hitTestObjects(word, o.image)) continue;
        tie(i, word);
        tiedOne = true;
        break;
      }
    }
    if (!tiedOne) return;
    for (const Ornament& o : ornaments_)
      if (!o.tied) return;
    spin_.cancel();
    goNextAfter(kDoneMs);
  }

  // An ornament tied while it spins goes on spinning until all three are tied.
  void tie(size_t i, eng::Text* word) {
    Ornament& o = ornaments_[i];
    o.tied = true;
    o.image->clearTouchHandler();
    o.string->alpha = 1;
    helperfunctions::showObjectFlash(o.image);
    if (i == 0) playSound("click");
    word->isVisible = false;
    word->isHitTestable = false;
    word->clearTouchHandler();
  }

  std::array<Ornament, kOrnaments> ornaments_{};
  std::array<eng::Text*, kOrnaments> words_{};
  eng::Handle spin_;
};

ENG_REGISTER_SCENE(Question28);
