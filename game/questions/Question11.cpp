// Question 11: scratch the gift card. Its code strip hides under 93 small silver pieces; every piece a finger
// touches or slides over comes off. When the last one is gone, a tap on the card moves on.

#include "questions/question.h"

namespace {

constexpr float kCardW = 381, kCardH = 201;
constexpr float kCardRaise = 2;  // above the middle, so that its lower right corner stays clear of the answer button
constexpr float kStripW = 270, kStripH = 45, kStripBelow = 50;  // below the card's centre
constexpr float kFrameW = 270, kFrameH = 50;
constexpr float kPieceSize = 14;
// The pieces overlap, 8 units apart: 31 columns from x = 118 and 3 rows from y = 200, on the screen.
constexpr int kColumns = 31, kRows = 3;
constexpr float kPitch = 8, kFirstX = 110, kFirstY = 192;
constexpr int kPieces = kColumns * kRows;

}  // namespace

class Question11 : public QuestionScene {
 public:
  Question11() : QuestionScene({.number = 11, .title = "Scratch the gift card!", .titleWidth = 360}) {
    // The card's contents are laid out around its centre, so the group pops about the middle of the card.
    card_ = eng::newGroup(view);
    card_->x = WIDTH / 2;
    card_->y = HEIGHT / 2 - kCardRaise;

    cardImage_ = eng::newImage(card_, "GiftCard.png", kCardW, kCardH);

    eng::newImage(card_, "GiftCardBottom.png", kStripW, kStripH, {.y = kStripBelow});

    for (int row = 1; row <= kRows; ++row) {
      for (int column = 1; column <= kColumns; ++column) {
        eng::Image* piece = eng::newImage(card_, "GiftCardPiece.png", kPieceSize, kPieceSize,
                                          {.x = kFirstX + kPitch * static_cast<float>(column) - card_->x,
                                           .y = kFirstY + kPitch * static_cast<float>(row) - card_->y});
        // Any phase: a tap, or a finger sliding over it from elsewhere.
        piece->setTouchHandler([this, piece](const eng::Touch&) {
          scratchOff(piece);
          return true;
        });
      }
    }

    // The frame takes no touches: a touch on it reaches the pieces below.
    eng::newImage(card_, "GiftCardTop.png", kFrameW, kFrameH, {.y = kStripBelow});

    finishFrame();
  }

 private:
  void scratchOff(eng::Image* piece) {
    piece->alpha = 0;
    piece->clearTouchHandler();
    if (++cleared_ < kPieces) return;

    playSound("click");
    title->setText("Tap the gift card to continue!");
    helperfunctions::showObjectFlash(cardImage_);
    // The card listens only once the title has popped.
    helperfunctions::showPop(title, [this] { eng::onTap(cardImage_, [this] { onCardTouched(); }); });
  }

  void onCardTouched() {
    playSound("click");
    cardImage_->clearTouchHandler();
    popAndGoNext(card_);
  }

  eng::Group* card_ = nullptr;
  eng::Image* cardImage_ = nullptr;
  int cleared_ = 0;
};

ENG_REGISTER_SCENE(Question11);
