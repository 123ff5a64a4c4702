// Mode selection, where every run starts: four mode icons with their names, the locked ones dimmed under a padlock
// and explained by an alert, the open ones over their best record; an open one sets up the run and changes to the
// first question.

#include <iterator>
#include <string>

#include "core/globals.h"
#include "core/random.h"
#include "core/run.h"
#include "core/settings.h"
#include "eng.h"
#include "progress/prizes.h"

namespace {

constexpr eng::Color kRed{220, 0, 0};
// A locked mode's icon: every colour channel at half, fully opaque.
constexpr eng::Color kLockedTint{128, 128, 128};

struct Mode {
  const char* icon;
  const char* name;
  const char* playerMode;
  const char* unlockKey;  // nullptr: always open
  int lives;
  bool mirror;
  const char* lockedMessage;
  const long long* best;  // the record kept for the mode (0: none yet)
  const char* bestUnit;   // the timed modes keep a time, Endurance a number of questions
};
const Mode kModes[] = {
    {"ModeNormal.png", "Normal", "normal", nullptr, 10, false, "", &bestTime, "seconds"},
    {"ModeMirror.png", "Mirror", "mirror", "ModeMirror", 10, true, "Complete Normal to unlock Mirror.", &bestTimeMirror,
     "seconds"},
    {"ModeSuddenDeath.png", "Sudden Death", "suddendeath", "ModeSuddenDeath", 1, false,
     "Complete Mirror to unlock Sudden Death.", &bestTimeSuddenDeath, "seconds"},
    {"ModeEndurance.png", "Endurance", "endurance", "ModeEndurance", 10, false,
     "Complete Sudden Death to unlock Endurance.", &bestScoreEndurance, "questions"},
};
constexpr float kIconSize = 90, kIconSpacing = 110;
constexpr float kBackSize = 52, kBackInset = 5;
// Under each icon its name, and under an open mode's name its best record on two lines of its own ("Best: 165"
// over "seconds"): side by side on one line, the four records read as one sentence. A padlock on a locked icon's
// corner.
constexpr float kNameBelow = 58, kNameSize = 16, kBestBelow = 79, kBestLineGap = 17, kBestSize = 12;
// A record too long for its column is drawn a little smaller, so that neighbouring records stay well apart.
constexpr float kBestWidest = 80;
constexpr float kPadlockWidth = 30, kPadlockHeight = 36, kPadlockDx = 30, kPadlockDy = 27;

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

    eng::Image* background = eng::newImage(view, BG_NAME, BG_WIDTH, BG_HEIGHT, {.x = WIDTH / 2, .y = HEIGHT / 2});
    background->mirroredEdges = true;

    eng::Text* title =
        eng::newText(view, {.text = "Select a game type", .x = WIDTH / 2, .y = 100, .font = TEXT, .fontSize = 26});
    title->setFillColor(kRed);

    const float rowY = HEIGHT / 2 + 25;
    const float firstX = WIDTH / 2 - kIconSpacing * (std::size(kModes) - 1) / 2;
    for (size_t i = 0; i < std::size(kModes); ++i) {
      const Mode& mode = kModes[i];
      eng::Image* icon = eng::newImage(view, mode.icon, kIconSize, kIconSize,
                                       {.x = firstX + kIconSpacing * static_cast<float>(i), .y = rowY});
      const bool open = isOpen(mode);
      if (!open) {
        icon->setFillColor(kLockedTint);
        eng::newImage(view, "Padlock.png", kPadlockWidth, kPadlockHeight,
                      {.x = icon->x + kPadlockDx, .y = icon->y + kPadlockDy});
      }
      eng::newText(view,
                   {.text = mode.name, .x = icon->x, .y = rowY + kNameBelow, .font = TEXT, .fontSize = kNameSize});
      if (open && *mode.best > 0) {
        const std::string lines[] = {"Best: " + std::to_string(*mode.best), mode.bestUnit};
        float y = rowY + kBestBelow;
        for (const std::string& line : lines) {
          eng::Text* best =
              eng::newText(view, {.text = line, .x = icon->x, .y = y, .font = TEXT, .fontSize = kBestSize});
          if (best->width() > kBestWidest) best->xScale = best->yScale = kBestWidest / best->width();
          y += kBestLineGap;
        }
      }
      eng::onTap(icon, [&mode] {
        playSound("click");
        if (isOpen(mode)) {
          startRun(mode);
        } else {
          eng::ui::showAlert("Locked", mode.lockedMessage, {"Dismiss"});
        }
      });
    }

    eng::Image* back = eng::newImage(view, "BackButton.png", kBackSize, kBackSize);
    eng::ui::anchorToScreen(back, [](eng::DisplayObject& o) {
      o.x = maxVisibleX - kBackInset - kBackSize / 2;
      o.y = minVisibleY + kBackInset + kBackSize / 2;
    });
    eng::onTap(back, [] {
      eng::gotoScene("menu");
      playSound("click");
    });

    view->insert(HUD);
  }
};

}  // namespace

ENG_REGISTER_SCENE_AS("pregame", Pregame);
