// The run state that outlives the scenes: the clock, the lives and the HUD that shows them, the flying number of a
// lost life, the mirror flip and the snowfall switches. The continue offer is in continuescreen.cpp.

#include "core/run.h"

#include <string>

#include "core/admanager.h"
#include "core/globals.h"
#include "core/snow.h"
#include "eng.h"

namespace {

int runClock = 0;
int lives = 5;
bool clockRunning = false;
eng::Handle clockTimer;

eng::Text* timeText = nullptr;
eng::Text* livesText = nullptr;
eng::Image* answerButton = nullptr;
std::function<void()> answerButtonHandler;

std::string timeLabel() { return "Time: " + std::to_string(runClock); }
std::string livesLabel() { return "Lives: " + std::to_string(lives); }

void showTimeText() {
  if (timeText) timeText->setText(timeLabel());
}
void showLivesText() {
  if (livesText) livesText->setText(livesLabel());
}

void setHUDOpacity(float alpha) {
  if (!HUD) return;
  for (int i = 0; i < HUD->numChildren(); ++i) HUD->child(i)->alpha = alpha;
}

// The new count flies from the centre of the content area to its top-right corner, fading and turning, on the
// stage outside any scene so that a change of scene does not cut it short.
void flyLivesNumber() {
  eng::Text* number = eng::newText(nullptr, {.text = std::to_string(lives), .x = WIDTH / 2, .y = HEIGHT / 2,
                                             .font = TEXT, .fontSize = 200, .align = eng::Align::Center});
  number->xScale = number->yScale = 0.5f;
  number->setFillColor(255, 0, 0);
  eng::Tween flight;
  flight.time = 1500;
  flight.easing = eng::Easing::Linear;
  flight.x = WIDTH;
  flight.y = 0;
  flight.rotation = 180;
  flight.alpha = 0;
  flight.onComplete = [number] { number->removeSelf(); };
  eng::transitionTo(number, std::move(flight));
}

}  // namespace

void initRunState() {
  clockTimer.cancel();
  clockTimer = {};
  clockRunning = false;
  runClock = 0;
  lives = 5;
  timeText = livesText = nullptr;
  answerButton = nullptr;
  HUD = nullptr;
}

void startMainTimer() {
  if (clockRunning) return;
  clockRunning = true;
  clockTimer = eng::performWithDelay(
      1000,
      [] {
        ++runClock;
        showTimeText();
      },
      eng::kForever, eng::Owner::process());
}

void stopMainTimer() {
  if (!clockRunning) return;
  clockTimer.cancel();
  clockRunning = false;
}

int getTime() { return runClock; }
int getLives() { return lives; }

void setGameLives(int n) {
  lives = n;
  showLivesText();
}

void resetGameComponents() {
  runClock = 0;
  lives = 10;
  showTimeText();
  showLivesText();
  numberOfQuestions = 0;
}

void buildHUD() {
  HUD = eng::newGroup(nullptr);
  HUD->name = "HUD";

  timeText = eng::newText(HUD, {.text = timeLabel(), .x = minVisibleX + 10, .y = minVisibleY + 15, .font = TEXT,
                                .fontSize = 20, .align = eng::Align::Left});
  timeText->anchorX = 0;

  livesText = eng::newText(HUD, {.text = livesLabel(), .x = maxVisibleX - 10, .y = minVisibleY + 15, .font = TEXT,
                                 .fontSize = 20, .align = eng::Align::Right});
  livesText->anchorX = 1;

  answerButton = eng::newImage(HUD, "AnswerButton.png", 52, 52);
  answerButton->x = maxVisibleX - 35;
  answerButton->y = maxVisibleY - 35;
  answerButton->setTouchHandler([](const eng::Touch& t) {
    if (t.phase == eng::Phase::Began && answerButtonHandler) answerButtonHandler();
    return true;
  });

  hideHUD();
}

void setAnswerButtonHandler(std::function<void()> onTouch) { answerButtonHandler = std::move(onTouch); }

void showHUD() { setHUDOpacity(1); }
void hideHUD() { setHUDOpacity(0); }

void loseLife(int n) {
  setGameLives(lives - n);
  playSound("incorrect");
  if (lives > 0) {
    flyLivesNumber();
    return;
  }
  stopMainTimer();
  if (isContinueOfferShowing()) return;  // one offer at a time
  if (admanager && admanager->isVideoAvailable()) {
    continuescreen::create(decideContinue);
  } else {
    decideContinue("no");
  }
}

ContinueRoutes& continueRoutes() {
  static ContinueRoutes routes;
  return routes;
}

void decideContinue(const std::string& decision) {
  const ContinueRoutes& routes = continueRoutes();
  if (decision == "yes") {
    startMainTimer();
    setGameLives(10);
    eng::gotoScene(routes.questionPrefix + std::to_string(currentQuestion));
  } else if (playerMode == "endurance") {
    // The end screen is built inside the change, so it reads the finished run before the reset.
    eng::gotoScene(routes.gamecomplete);
    hideHUD();
    stopMainTimer();
    resetGameComponents();
    startSnowfall();
  } else {
    startSnowfall();
    eng::gotoScene(routes.gameover);
    hideHUD();
    stopMainTimer();
    resetGameComponents();
  }
}

void doMirrorMode() {
  if (!wantsMirrorMode) return;
  eng::stage().xScale = -1;
  eng::stage().x = WIDTH;
}

void undoMirrorMode() {
  eng::stage().xScale = 1;
  eng::stage().x = 0;
}

void startSnowfall() { snow::startSnow(); }
void showSnowfall() { snow::startSnow(); }
void stopSnowfall() { snow::stopSnow(); }
void hideSnowfall() { snow::stopSnow(); }
