// The game complete screen: grades a finished run by its time, keeps the records, earns at most one rank, opens
// the next mode, pays the coins and asks for a store review. Endurance is scored by questions instead.

#include <algorithm>
#include <string>

#include "core/admanager.h"
#include "core/globals.h"
#include "core/run.h"
#include "core/settings.h"
#include "eng.h"
#include "progress/currencymanager.h"
#include "screens/grading.h"
#include "screens/screenparts.h"

namespace {

constexpr eng::Color kRed{220, 0, 0};
constexpr eng::Color kGreen{0, 200, 0};
constexpr int kCoinsPerQuestion = 10;

struct TimedMode {
  const char* playerMode;
  const char* recordKey;
  long long* record;
  const char* opens;  // the mode key a completion opens
};
const TimedMode kTimedModes[] = {
    {"normal", "BestTime40", &bestTime, "ModeMirror"},
    {"mirror", "BestTimeMirror40", &bestTimeMirror, "ModeSuddenDeath"},
    {"suddendeath", "BestTimeSuddenDeath40", &bestTimeSuddenDeath, "ModeEndurance"},
};

// A record of 0 means none yet.
void keepRecords(int t, int n) {
  if (playerMode == "endurance") {
    if (bestScoreEndurance == 0 || bestScoreEndurance < n) {
      bestScoreEndurance = n;
      settings::saveVar("BestScoreEndurance", static_cast<long long>(n));
    }
    return;
  }
  for (const TimedMode& m : kTimedModes) {
    if (playerMode != m.playerMode) continue;
    if (*m.record == 0 || t < *m.record) {
      *m.record = t;
      settings::saveVar(m.recordKey, static_cast<long long>(t));
    }
    settings::saveVar(m.opens, 1LL);  // whatever the time
  }
}

// Our font runs wider than the grade lines were written for: a line that would reach over the certificate, or past
// the visible right edge, is drawn a little smaller about its own centre instead.
void fitBeside(eng::Text* line, const eng::Image& certificate) {
  constexpr float kGap = 4;
  const float left = certificate.x + certificate.width() / 2 + kGap;
  const float room = 2 * std::min(line->x - left, maxVisibleX - kGap - line->x);
  if (room > 0 && line->width() > room) line->xScale = line->yScale = room / line->width();
}

void earnRank(int t) {
  const auto rank = grading::rankToEarn(t, [](const std::string& key) { return settings::loadNumber(key) == 1; });
  if (rank) settings::saveVar(*rank, 1LL);
}

class GameComplete : public eng::Scene {
 public:
  GameComplete() {
    if (wantsMirrorMode) undoMirrorMode();

    screenparts::addBackground(view);
    eng::Text* title = screenparts::addText(view, " Congratulations!", WIDTH / 2 - 3, 50, 40, &kRed);

    const int t = getTime();
    const int n = numberOfQuestions;
    const bool endurance = playerMode == "endurance";

    eng::Text* result =
        screenparts::addText(view, "Time: " + std::to_string(t) + " seconds", WIDTH / 2, 0, 25, &kGreen);
    if (endurance) {
      result->setText("Score: " + std::to_string(n) + " questions");
      title->setText(" Game Complete");
    }
    // Its centre 15 units below the title's lower edge.
    result->y = title->y + title->height() / 2 + 15;

    keepRecords(t, n);
    if (!endurance) earnRank(t);

    const grading::Grade grade = grading::gradeFor(t, endurance);
    eng::Image* certificate =
        eng::newImage(view, grade.certificate, 111, 118, {.x = WIDTH / 2 - 150, .y = HEIGHT / 2 + 20});
    for (int i = 0; i < 3; ++i) {
      eng::Text* line =
          screenparts::addText(view, grade.lines[i], certificate->x + 210, certificate->y - 30 + 30 * i, 20, &kRed);
      fitBeside(line, *certificate);
    }
    screenparts::addButton(view, {"ButtonRed.png", WIDTH / 2, 280, 0.9f, "Menu", 24}, [] {
      eng::gotoScene("menu");
      resetGameComponents();
      playSound("click");
    });

    currencymanager::modifyCurrencyAvailable(static_cast<long long>(n) * kCoinsPerQuestion);
    saveFinishedRun();

    view->insert(HUD);

    if (!ANDROID && grading::versionAsksForReview(eng::platform::platformVersion())) requestStoreReview();
  }
};

}  // namespace

ENG_REGISTER_SCENE_AS("gamecomplete", GameComplete);
