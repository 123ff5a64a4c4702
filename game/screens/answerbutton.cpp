#include "screens/answerbutton.h"

#include "core/admanager.h"
#include "core/globals.h"
#include "core/run.h"
#include "eng.h"
#include "questions/helperfunctions.h"
#include "screens/answersList.h"

namespace answerbutton {
namespace {

constexpr int kAnswerDelayMs = 100;

void showAnswer() {
  const int n = currentQuestion;
  const auto& answers = answersList::answersText();  // told for this device's motions
  const bool known = n >= 1 && n < static_cast<int>(answers.size());
  eng::ui::showAlert("Answer", known ? answers[static_cast<size_t>(n)] : "", {"Dismiss"});
}

void onYes() {
  if (!admanager->isVideoAvailable()) {
    eng::ui::showAlert("Ooops :(", "Sorry, no videos are available right now.", {"Dismiss"});
    return;
  }
  // The answer comes a moment after the video has played to its end; the alert belongs to the process, so a
  // change of scene in between cannot cancel it.
  admanager->showVideoAd([] { eng::performWithDelay(kAnswerDelayMs, showAnswer, 1, eng::Owner::process()); });
  if (SIMULATOR) showAnswer();
}

}  // namespace

void install() {
  setAnswerButtonHandler([] {
    playSound("click");
    if (HUD && HUD->numChildren() > 2) helperfunctions::showObjectFlash(HUD->child(2));
    eng::ui::showAlert("Get Answer?", "Watch a video ad and get the answer to this question?", {"Yes", "No"},
                       [](int button) {
                         if (button == 0) onYes();
                       });
  });
}

}  // namespace answerbutton
