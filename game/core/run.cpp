// The run state that outlives the scenes: the clock, the lives and the HUD that shows them, the flying number of a
// lost life, the mirror flip and the snowfall switches. The continue offer is in continuescreen.cpp.

#include "core/run.h"

#include <string>

#include "core/admanager.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/snow.h"
#include "eng.h"

namespace {

int runClock = 0;
int lives = 5;
bool clockRunning = false;
bool runUnderWay = false;
eng::Handle clockTimer;

// Weak references: a scene that forgot to take the HUD along destroys it with itself, and the clock's tick must
// not write into a destroyed text.
eng::Ref<eng::Group> hud;
eng::Ref<eng::Text> timeText, livesText;
eng::Ref<eng::Image> answerButtonRef;
std::function<void()> answerButtonHandler;

std::string timeLabel() { return "Time: " + std::to_string(runClock); }
std::string livesLabel() { return "Lives: " + std::to_string(lives); }

void showTimeText() {
  if (eng::Text* t = timeText.get()) t->setText(timeLabel());
}
void showLivesText() {
  if (eng::Text* t = livesText.get()) t->setText(livesLabel());
}

void setHUDOpacity(float alpha) {
  eng::Group* g = hud.get();
  if (!g) return;
  for (int i = 0; i < g->numChildren(); ++i) g->child(i)->alpha = alpha;
}

// The new count flies from the centre of the content area to its top-right corner, fading and turning, on the
// stage outside any scene so that a change of scene does not cut it short.
void flyLivesNumber() {
  eng::Text* number = eng::newText(nullptr, {.text = std::to_string(lives),
                                             .x = WIDTH / 2,
                                             .y = HEIGHT / 2,
                                             .font = TEXT,
                                             .fontSize = 200,
                                             .align = eng::Align::Center});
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
  runUnderWay = false;
  clockTimer.cancel();
  clockTimer = {};
  clockRunning = false;
  runClock = 0;
  lives = 5;
  hud = {};
  timeText = {};
  livesText = {};
  HUD = nullptr;
}

void markRunUnderWay() { runUnderWay = true; }

void saveFinishedRun() {
  if (!runUnderWay) return;
  runUnderWay = false;
  // Off the step that builds the end screen: the disk is waited for while its first frame is drawn.
  settings::startSave();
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
  hud = HUD;

  // Each piece keeps its place against the visible edges, also when a page's resize moves them.
  eng::Text* timeLine =
      eng::newText(HUD, {.text = timeLabel(), .font = TEXT, .fontSize = 20, .align = eng::Align::Left});
  timeLine->anchorX = 0;
  eng::ui::anchorToScreen(timeLine, [](eng::DisplayObject& o) {
    o.x = minVisibleX + 10;
    o.y = minVisibleY + 15;
  });
  timeText = timeLine;

  eng::Text* livesLine =
      eng::newText(HUD, {.text = livesLabel(), .font = TEXT, .fontSize = 20, .align = eng::Align::Right});
  livesLine->anchorX = 1;
  eng::ui::anchorToScreen(livesLine, [](eng::DisplayObject& o) {
    o.x = maxVisibleX - 10;
    o.y = minVisibleY + 15;
  });
  livesText = livesLine;

  eng::Image* answerButton = eng::newImage(HUD, "AnswerButton.png", 52, 52);
  eng::ui::anchorToScreen(answerButton, [](eng::DisplayObject& o) {
    o.x = maxVisibleX - 35;
    o.y = maxVisibleY - 35;
  });
  answerButtonRef = answerButton;
  eng::onTap(answerButton, [] {
    if (answerButtonHandler) answerButtonHandler();
  });

  hideHUD();
}

void setAnswerButtonHandler(std::function<void()> onTouch) { answerButtonHandler = std::move(onTouch); }

eng::DisplayObject* hudAnswerButton() { return answerButtonRef.get(); }

std::optional<HUDState> hudState() {
  eng::Group* g = hud.get();
  if (!g) return std::nullopt;
  HUDState state;
  state.visible = g->numChildren() > 0;
  for (int i = 0; i < g->numChildren(); ++i) state.visible = state.visible && g->child(i)->alpha >= 1;
  if (const eng::Text* t = timeText.get()) state.time = t->text();
  if (const eng::Text* t = livesText.get()) state.lives = t->text();
  return state;
}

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
