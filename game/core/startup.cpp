// Start-up: once per launch, in a fixed order that later steps rely on (the save store is open before any key is
// read; the HUD exists before the first scene is built).

#include "core/startup.h"

#include <ctime>

#include "core/admanager.h"
#include "core/config.h"
#include "core/globals.h"
#include "core/protocolfields.h"
#include "core/random.h"
#include "core/run.h"
#include "core/settings.h"
#include "core/snow.h"
#include "core/sounds.h"
#include "eng.h"
#include "progress/currencymanager.h"
#include "questions/helperfunctions.h"
#include "screens/answerbutton.h"

namespace {

long long storedNumber(const char* key) { return settings::loadNumber(key).value_or(0); }

// "touch handler failed: ..." on one line, however long or many-lined the message.
void reportUnhandledError(const char* where, const char* what) {
  std::string message = what ? what : "";
  for (char& c : message)
    if (c == '\n' || c == '\r') c = ' ';
  eng::platform::printDiagnostic(std::string(where) + " failed: " + eng::platform::clippedEcho(message, 200));
}

}  // namespace

void readScreenMetrics() {
  const eng::Screen& screen = eng::screen();
  WIDTH = screen.width;
  HEIGHT = screen.height;
  minVisibleY = screen.minVisibleY;
  minVisibleX = screen.minVisibleX;
  maxVisibleY = screen.maxVisibleY;
  maxVisibleX = screen.maxVisibleX;
}

void zorbicStartup() {
  // Build settings are read anew by every start of the game (a folder edited between two starts counts).
  config::forgetReadFiles();

  // 1. Screen metrics, read again whenever a page's resize lays the visible area out afresh (what is placed
  // against its edges follows: eng::ui::anchorToScreen).
  readScreenMetrics();
  eng::ui::onScreenChange(readScreenMetrics);

  // 2. Font, standard background, platform flags cleared.
  TEXT = "123Marker";
  BG_NAME = "Background.png";
  BG_WIDTH = 700;
  BG_HEIGHT = 380;
  // Where a window is wider or taller than the backgrounds reach, the bands go on with their winter sky and snow
  // instead of showing black.
  eng::setBackdrop({214, 236, 246}, {236, 247, 251});
  ANDROID = false;
  SIMULATOR = false;

  // 3. The random generator, seeded once: from the time in whole seconds, or from --seed for a repeatable run.
  // Each scene entry then draws from a stream of its own, made from the seed (core/random.h).
  const auto& seed = eng::platform::options().seed;
  seedRandom(seed ? *seed : static_cast<unsigned>(std::time(nullptr)));
  eng::setSceneEnteringHook(randomstreams::enterScene);

  // 4. Run globals.
  wantsMirrorMode = false;
  playerMode = "normal";
  numberOfQuestions = 0;
  currentQuestion = 0;
  questionTextSize = 20;

  // 5. Platform flags from the platform name.
  const std::string platform = eng::platform::platformName();
  ANDROID = platform == "Android";
  SIMULATOR = platform == "Mac OS X";

  // 6. Push-notification client.
  push::load();

  // 7. The save store: the save file is read, or restored from its backup, now.
  settings::open();

  // 8. The draggable extension on every image made from now on.
  installDraggableExtension();

  // 9. The coin wallet.
  currencymanager::load();

  // 10. Analytics, with the application key of the platform.
  analytics::start(config::text("services.json", ANDROID ? "analytics.androidKey" : "analytics.key"));

  // 11. Run clock 0, lives 5.
  initRunState();

  // 12. The continue offer and the toolkit need no loading; the snowfall makes its 50 flakes now.
  snow::load();

  // 13. Push set-up, with a handler for opened notifications that takes no action; old notifications cleared.
  push::init(config::text("services.json", "push.appId"), config::text("services.json", "push.senderNumber"),
             [](const std::string&) {});
  push::clearAllNotifications();

  // 14. The rewarded-video gateway.
  delete admanager;
  admanager = new AdManager(newDesktopVideoService());
  admanager->init();

  // 15. Sounds off until the sound prompt asks; the seven effects loaded.
  shouldPlaySounds = false;
  sounds::load();

  // 16. Unhandled errors in handlers, timers and callbacks are swallowed: the handler stops, the game goes on.
  // Each is told in one line on standard error, so a player's report or a test log shows what failed.
  eng::setErrorHook(reportUnhandledError);

  // 17. Best records (0: none yet).
  bestTime = storedNumber("BestTime40");
  bestTimeMirror = storedNumber("BestTimeMirror40");
  bestScoreEndurance = storedNumber("BestScoreEndurance");
  bestTimeSuddenDeath = storedNumber("BestTimeSuddenDeath40");

  // 18. Suspend and exit write the save; resume changes nothing (the store lives in memory).
  eng::platform::onAppEvent([](eng::platform::AppEvent e) {
    if (e == eng::platform::AppEvent::Suspend || e == eng::platform::AppEvent::Exit) settings::forceSave();
  });

  // 19. The one per-frame handler: it drives the snowfall.
  eng::onEnterFrame([] { snow::everyFrame(1); }, eng::Owner::process());

  // 20. Title positions.
  questionTitlePosition = 35;
  questionTitlePosition2Lines = 50;

  // 21. Green for new shapes and texts until the main menu changes it.
  eng::setDefaultFillColor({0, 200, 0});

  // 22. The HUD, hidden, with its answer button.
  buildHUD();
  eng::keepAcrossScenes(HUD);
  answerbutton::install();

  // 23. Snow.
  startSnowfall();

  // 24. Scenes lie in a group above the HUD's first place; then the first scene.
  eng::Group* sceneRoot = eng::newGroup(nullptr);
  sceneRoot->name = "scenes";
  sceneRoot->insert(&eng::sceneManagerView());
  eng::gotoScene("soundsscreen");

  // 25. One more launch, in memory: the file takes it at the next suspend or exit.
  settings::addToNumber("AppLaunchCount", 1);

  // 26. No status bar.
  eng::platform::setStatusBarHidden(true);

  // The desktop's own bookkeeping: no store-review prompt asked for yet, and the protocol's dump fields.
  resetStoreReviewRequests();
  registerProtocolFields();
}
