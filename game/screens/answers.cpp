// The answer sheet: every question's solution on one scrolling page, and a back button to where it was opened.

#include "core/globals.h"
#include "eng.h"
#include "screens/answersList.h"
#include "screens/screenparts.h"

namespace {

constexpr eng::Color kRed{220, 0, 0};
constexpr float kPageWidth = 470, kTextWidth = 460, kTextSize = 18;
constexpr float kFirstTop = 50, kGap = 20, kBottomPadding = 50;
constexpr float kBackSize = 52;
// Where the back button would lie over the text's column, the page starts this far below the button instead, and
// its first entry this far below the page's top: no line is ever under the button, however far it is scrolled.
constexpr float kBelowBack = 4, kFirstTopBelowBack = 6;

class Answers : public eng::Scene {
 public:
  Answers() {
    screenparts::addBackground(view);

    const float backX = maxVisibleX - kBackSize - 5, backY = kBackSize / 1.5f;
    const float columnRight = WIDTH / 2 + kTextWidth / 2;
    const bool backOverColumn = backX - kBackSize / 2 < columnRight;

    // As high as the whole physical screen, centred, or from just below the back button down; vertical scrolling
    // only.
    const float pageTop = backOverColumn ? backY + kBackSize / 2 + kBelowBack : minVisibleY;
    const float pageHeight = maxVisibleY - pageTop;
    eng::ui::ScrollView* page = eng::ui::newScrollView(view, {.left = WIDTH / 2 - kPageWidth / 2,
                                                              .top = pageTop,
                                                              .width = kPageWidth,
                                                              .height = pageHeight,
                                                              .bottomPadding = kBottomPadding,
                                                              .horizontalScrollDisabled = true});

    // Each entry starts 20 units below the bottom edge of the one before; a long entry pushes the rest down.
    float top = backOverColumn ? kFirstTopBelowBack : kFirstTop;
    const auto& answers = answersList::answersText();  // told for this device's motions
    for (size_t n = 1; n < answers.size(); ++n) {
      eng::Text* entry = eng::newText(page->content(), {.text = answers[n],
                                                        .x = WIDTH / 2,
                                                        .y = top,
                                                        .width = kTextWidth,
                                                        .font = TEXT,
                                                        .fontSize = kTextSize,
                                                        .align = eng::Align::Left});
      entry->anchorY = 0;
      entry->setFillColor(kRed);
      top += entry->height() + kGap;
    }

    eng::Image* back = eng::newImage(view, "BackButton.png", kBackSize, kBackSize, {.x = backX, .y = backY});
    eng::onTap(back, [] {
      eng::setFocus(nullptr);
      eng::gotoScene(goingToAnswersFrom);
      playSound("click");
    });

    view->insert(HUD);
  }
};

}  // namespace

ENG_REGISTER_SCENE_AS("answers", Answers);
