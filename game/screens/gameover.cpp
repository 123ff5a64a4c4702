// The game over screen: a lost run is told so, paid its coins, recorded, and offered the menu or the answers.

#include "core/admanager.h"
#include "core/globals.h"
#include "core/run.h"
#include "core/settings.h"
#include "eng.h"
#include "progress/currencymanager.h"
#include "promotion/otherthemesbanner.h"
#include "screens/screenparts.h"

namespace {

constexpr eng::Color kRed{220, 0, 0};
constexpr int kCoinsPerQuestion = 10;

class GameOver : public eng::Scene {
 public:
  GameOver() {
    // A Mirror run ends here: everything from now on is shown the right way round.
    if (wantsMirrorMode) undoMirrorMode();
    goingToAnswersFrom = "gameover";

    // Bottom to top: background, both buttons, their labels, headline, certificate, remark; then the banner.
    screenparts::addBackground(view);
    const screenparts::Button again{"ButtonRed.png", WIDTH / 2 + 90, 280, 0.9f, "Again?", 24};
    const screenparts::Button answers{"ButtonGreen.png", WIDTH / 2 - 90, 280, 0.9f, "See Answers", 20};
    screenparts::addButtonImage(view, again, [] {
      eng::gotoScene("menu");
      playSound("click");
    });
    screenparts::addButtonImage(view, answers, [] {
      playSound("click");
      eng::gotoScene("answers");
      analytics::logEvent("GameOver_AnswersLook");
    });
    screenparts::addButtonLabel(view, again);
    screenparts::addButtonLabel(view, answers);
    screenparts::addText(view, "You FAIL!", 300, 70, 36, &kRed);
    eng::Image* certificate =
        eng::newImage(view, "CertificateF.png", 111, 118, {.x = WIDTH / 2 - 120, .y = HEIGHT / 2 - 70});
    certificate->xScale = certificate->yScale = 0.9f;
    screenparts::addText(view, "Don't do that again.", 300, 100, 22);

    // Coming back from the answer sheet builds this again with the count already reset: nothing more is paid.
    currencymanager::modifyCurrencyAvailable(static_cast<long long>(numberOfQuestions) * kCoinsPerQuestion);
    settings::saveVar("RankF", 1LL);
    saveFinishedRun();

    eng::Group* banner = otherthemesbanner::create(view);
    banner->x = WIDTH / 2;
    banner->y = HEIGHT / 2 + 50;

    view->insert(HUD);
  }
};

}  // namespace

ENG_REGISTER_SCENE_AS("gameover", GameOver);
