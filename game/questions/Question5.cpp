// Question 5: tap Christmas day. The calendar's squares carry no numbers; one square shows the day k, and the
// player counts on along the rows to the 25th, which is always in the fourth row.

#include <array>
#include <string>

#include "questions/question.h"

namespace {

constexpr float kDayX = 206, kDayY = 110;  // the third square of the first row
constexpr float kChristmasRowY = 209;      // the fourth row
constexpr float kSpotSize = 38;

// The x of the 25th's square, by the day k shown (k = 1 .. 6).
constexpr std::array<float, 6> kChristmasX = {304, 272, 239, 206, 173, 140};

}  // namespace

class Question5 : public QuestionScene {
 public:
  Question5() : QuestionScene({.number = 5, .title = "Tap on Christmas day!", .titleWidth = 360}) {
    const int k = mRand(1, 6);

    calendar_ = eng::newImage(view, "Calendar.png", 241, 207, {.x = WIDTH / 2, .y = HEIGHT / 2});

    eng::Text* day = eng::newText(
        view,
        {.text = std::to_string(k), .x = kDayX, .y = kDayY, .font = TEXT, .fontSize = 28, .align = eng::Align::Center});
    day->setFillColor(0, 200, 0);

    addMissCatcher();
    addHotSpot(kChristmasX[static_cast<size_t>(k - 1)], kChristmasRowY, kSpotSize, kSpotSize,
               [this] { onChristmas(); });

    finishFrame();
  }

 private:
  // The spot and the miss catcher stay live during the flash; a second touch only restarts it.
  void onChristmas() {
    playSound("click");
    flashAndGoNext(calendar_);
  }

  eng::Image* calendar_ = nullptr;
};

ENG_REGISTER_SCENE(Question5);
