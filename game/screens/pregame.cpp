// Mode selection, where every run starts: four mode icons, the locked ones dimmed and explained by an alert, an
// open one setting up the run and changing to the first question.

#include <iterator>

#include "core/globals.h"
#include "core/random.h"
#include "core/run.h"
#include "core/settings.h"
#include "eng.h"
#include "questions/helperfunctions.h"

namespace {

constexpr eng::Color kRed{220, 0, 0};
// A locked mode's icon: every colour channel at half, fully opaque.
constexpr eng::Color kLockedTint{128, 128, 128};

struct Mode {
  const char* icon;
  const char* playerMode;
  const char* unlockKey;  // nullptr: always open
  int lives;
  bool mirror;
  const char* lockedMessage;
};
constexpr Mode kModes[] = {
    {"ModeNormal.png", "normal", nullptr, 10, false, ""},
    {"ModeMirror.png", "mirror", "ModeMirror", 10, true, "Complete Normal to unlock Mirror."},
    {"ModeSuddenDeath.png", "suddendeath", "ModeSuddenDeath", 1, false, "Complete Mirror to unlock Sudden Death."},
    {"ModeEndurance.png", "endurance", "ModeEndurance", 10, false, "Complete Sudden Death to unlock Endurance."},
};
constexpr float kIconSize = 90, kIconSpacing = 110;
constexpr float kBackSize = 52, kBackInset = 5;

// A mode is open only while its key holds exactly the number 1.
bool isOpen(const Mode& m) { return !m.unlockKey || settings::loadNumber(m.unlockKey) == 1; }

// What every open mode does first: a fresh clock and count, full lives, the HUD up.
void runStart() {
  randomstreams::beginRun();
  markRunUnderWay();
  setGameLives(10);
  numberOfQuestions = 0;
  currentQuestion = 0;
  startMainTimer();  // at 0: the end of the previous run reset it
  showHUD();
}

void startRun(const Mode& m) {
  // The first question applies the flip while it is being built, so the flag is set before the change.
  wantsMirrorMode = m.mirror;
  runStart();
  if (m.lives != 10) setGameLives(m.lives);
  eng::gotoScene("Question1");
  // Set only now, so building Question1 never depends on it; every later reader sees the new mode.
  playerMode = m.playerMode;
}

class Pregame : public eng::Scene {
 public:
  Pregame() {
    // Prizes may have opened a mode since the last visit: apply that before any mode key is read.
    helperfunctions::loadPrizes();
    helperfunctions::setModeUnlocks();

    eng::Image* background = eng::newImage(view, BG_NAME, BG_WIDTH, BG_HEIGHT);
    background->x = WIDTH / 2;
    background->y = HEIGHT / 2;

    eng::Text* title = eng::newText(view, {.text = "Select a game type", .x = WIDTH / 2, .y = 100, .font = TEXT,
                                           .fontSize = 26});
    title->setFillColor(kRed);

    const float rowY = HEIGHT / 2 + 25;
    const float firstX = WIDTH / 2 - kIconSpacing * (std::size(kModes) - 1) / 2;
    for (size_t i = 0; i < std::size(kModes); ++i) {
      const Mode& mode = kModes[i];
      eng::Image* icon = eng::newImage(view, mode.icon, kIconSize, kIconSize);
      icon->x = firstX + kIconSpacing * static_cast<float>(i);
      icon->y = rowY;
      if (!isOpen(mode)) icon->setFillColor(kLockedTint);
      icon->setTouchHandler([&mode](const eng::Touch& t) {
        if (t.phase == eng::Phase::Began) {
          playSound("click");
          if (isOpen(mode)) {
            startRun(mode);
          } else {
            eng::ui::showAlert("Locked", mode.lockedMessage, {"Dismiss"});
          }
        }
        return true;
      });
    }

    eng::Image* back = eng::newImage(view, "BackButton.png", kBackSize, kBackSize);
    back->x = maxVisibleX - kBackInset - kBackSize / 2;
    back->y = minVisibleY + kBackInset + kBackSize / 2;
    back->setTouchHandler([](const eng::Touch& t) {
      if (t.phase == eng::Phase::Began) {
        eng::gotoScene("menu");
        playSound("click");
      }
      return true;
    });

    view->insert(HUD);
  }
};

}  // namespace

ENG_REGISTER_SCENE_AS("pregame", Pregame);
