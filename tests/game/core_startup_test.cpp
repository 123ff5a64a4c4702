// Start-up: the save files of a first launch, the launch count, the best records, the platform flags, the start
// values, the random generator, the sound cues, swallowed errors, and suspend and exit writing the save.

#include <sys/stat.h>

#include <limits>
#include <set>
#include <stdexcept>

#include "core/admanager.h"
#include "core_game_fixture.h"
#include "progress/currencymanager.h"

namespace {

using Startup = coretest::Game;
using settings::Table;

TEST_F(Startup, AFirstLaunchWritesBothFilesAndCountsTheLaunchInMemory) {
  launch();
  const std::string save = file(settings::kSaveFile), backup = file(settings::kBackupFile);
  EXPECT_EQ(save, backup);
  // The placeholder entry is the text "1", not a number, and the launch count is not among the
  // stored entries yet.
  EXPECT_EQ(settings::decode(save), (Table{{"DummyEntry", std::string("1")}}));

  auto d = dump();
  // The count exists in memory while the file still holds the placeholder alone.
  EXPECT_EQ(d["save"], (nlohmann::json{{"DummyEntry", "1"}, {"AppLaunchCount", 1}}));
  EXPECT_EQ(file(settings::kSaveFile), save);  // not written until suspend or exit

  run("exit");
  const auto written = settings::decode(file(settings::kSaveFile));
  ASSERT_TRUE(written);
  EXPECT_EQ(written->at("AppLaunchCount"), settings::Value(1LL));
  EXPECT_EQ(file(settings::kBackupFile), backup);  // the backup lags one launch behind
}

TEST_F(Startup, EachLaunchAddsOneAndReadsTheBestRecords) {
  struct Case {
    Table saved;
    long long launches;
    long long best, mirror, suddenDeath, endurance;
  };
  // A save without AppLaunchCount counts from zero to 1; one with 4 goes to 5. The third row
  // expects bestTime to be 0 right after the second left it at 95, so a launch must also reset the
  // records whose keys are missing.
  const Case cases[] = {
      {{{"DummyEntry", std::string("1")}}, 1, 0, 0, 0, 0},
      {{{"AppLaunchCount", 4LL}, {"BestTime40", 95LL}, {"BestScoreEndurance", 61LL}}, 5, 95, 0, 0, 61},
      {{{"BestTimeMirror40", 120LL}, {"BestTimeSuddenDeath40", 300LL}}, 1, 0, 120, 300, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.launches);
    // Written before the launch, which reads it. It replaces the whole save, so nothing from the
    // previous row is carried over.
    writeFile(settings::kSaveFile, settings::encode(c.saved));
    launch();
    EXPECT_EQ(settings::loadNumber("AppLaunchCount"), c.launches);
    EXPECT_EQ(bestTime, c.best);
    EXPECT_EQ(bestTimeMirror, c.mirror);
    EXPECT_EQ(bestTimeSuddenDeath, c.suddenDeath);
    EXPECT_EQ(bestScoreEndurance, c.endurance);
  }
}

// A save may hold any number; counting on from the ends of the range stops there instead of wrapping round.
TEST_F(Startup, NumbersAtTheEndsOfTheRangeStayThereAsTheLaunchesAndCoinsAddUp) {
  constexpr long long kMax = std::numeric_limits<long long>::max(), kMin = std::numeric_limits<long long>::min();
  // Two values start at the top of the range and one at the bottom, so a plain addition or
  // subtraction would overflow, which is undefined for signed integers.
  writeFile(settings::kSaveFile,
            settings::encode({{"AppLaunchCount", kMax}, {"PlayerCurrency", kMax}, {"LifetimeCurrency", kMin}}));
  launch();
  EXPECT_EQ(settings::loadNumber("AppLaunchCount"), kMax);
  // One credit changes both balances: the wallet is full and stays at kMax, while the lifetime sum
  // has room and rises to kMin + 440.
  currencymanager::modifyCurrencyAvailable(440);
  EXPECT_EQ(settings::loadNumber("PlayerCurrency"), kMax);
  EXPECT_EQ(settings::loadNumber("LifetimeCurrency"), kMin + 440);
  // Taking 500 from kMin + 440 would end 60 below the range, so the sum stops at kMin.
  currencymanager::modifyLifetimeCurrency(-500);
  EXPECT_EQ(settings::loadNumber("LifetimeCurrency"), kMin);
  run("exit");
  EXPECT_EQ(settings::decode(file(settings::kSaveFile))->at("AppLaunchCount"), settings::Value(kMax));
}

// The documents folder is made when it is missing; where it cannot be made or written, the game plays on with the
// store in memory.
TEST_F(Startup, TheGamePlaysOnWhereverTheDocumentsFolderIs) {
  // Copied before the loop, which overwrites options.documentsDir; otherwise the second launch
  // could not be told apart from the first one's folder.
  const std::filesystem::path base = options.documentsDir;
  // An ordinary file in the middle of a path keeps any folder from being made beneath it, whatever
  // the user's permissions.
  writeFile("blocker", "a file where a folder should be");
  struct Case {
    const char* what;
    std::filesystem::path folder;
    bool written;
  };
  const Case cases[] = {
      {"missing", base / "not" / "made" / "yet", true},
      {"impossible to make", base / "blocker" / "documents", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    options.documentsDir = c.folder.string();
    launch();
    run("wait 500\ntap 240 232\nwait 500");  // no sounds; on to the menu
    analytics::logEvent("GameOver_AnswersLook");
    const auto d = dump();
    EXPECT_EQ(d["scene"], "menu");
    // The store in memory is the same in both cases; only the files checked below differ.
    EXPECT_EQ(d["save"], (nlohmann::json{{"DummyEntry", "1"}, {"AppLaunchCount", 1}}));
    // Suspend and exit each try to write the save, so the impossible folder is met twice and the
    // game has to get past both.
    run("suspend\nresume\nexit");
    EXPECT_EQ(std::filesystem::is_regular_file(c.folder / settings::kSaveFile), c.written);
    EXPECT_EQ(std::filesystem::is_regular_file(c.folder / settings::kBackupFile), c.written);
  }
}

TEST_F(Startup, SuspendAndExitWriteTheSaveAndTimeStandsStillWhileSuspended) {
  launch();
  settings::saveVar("PlayerCurrency", 30LL);
  // The clock is running when the suspend comes, so the 5000 ms waited below would show if time
  // went on.
  startMainTimer();
  run("suspend");
  auto written = settings::decode(file(settings::kSaveFile));
  ASSERT_TRUE(written);
  EXPECT_EQ(written->at("PlayerCurrency"), settings::Value(30LL));
  EXPECT_EQ(written->at("AppLaunchCount"), settings::Value(1LL));

  run("wait 5000");
  EXPECT_EQ(getTime(), 0);
  // Changed while suspended, hence after the suspend has written 30. Resume does not write, so the
  // file keeps 30 until exit stores 40.
  settings::saveVar("PlayerCurrency", 40LL);
  run("resume");
  EXPECT_EQ(settings::decode(file(settings::kSaveFile))->at("PlayerCurrency"), settings::Value(30LL));
  // Sixty frames make one second, and the clock shows exactly 1: none of the suspended time is
  // caught up.
  run("frames 60");
  EXPECT_EQ(getTime(), 1);

  run("exit");
  EXPECT_EQ(settings::decode(file(settings::kSaveFile))->at("PlayerCurrency"), settings::Value(40LL));
}

TEST_F(Startup, ThePlatformNameSetsTheFlags) {
  struct Case {
    const char* platform;
    bool android, simulator;
  };
  // The names are matched exactly, case included: "android" sets neither flag, and iOS and Linux
  // set none either.
  for (const Case& c : {Case{"Android", true, false}, Case{"Mac OS X", false, true}, Case{"Linux", false, false},
                        Case{"iOS", false, false}, Case{"android", false, false}}) {
    SCOPED_TRACE(c.platform);
    // Set before launch, which derives the flags from it.
    options.platform = c.platform;
    launch();
    EXPECT_EQ(ANDROID, c.android);
    EXPECT_EQ(SIMULATOR, c.simulator);
    // With the service reporting no video, a yes can come only from the simulator flag.
    run("ads unavailable");
    EXPECT_EQ(admanager->isVideoAvailable(), c.simulator);
  }
}

TEST_F(Startup, HandsOverToTheSoundPromptWithTheRunIdleAndTheHudBelowTheScenes) {
  // At 16:9 the screen is wider than the 480 by 320 layout, so the visible bounds lie apart from
  // the layout's own edges. WIDTH and HEIGHT must stay at the layout's size while the four bounds
  // follow the screen.
  options.width = 1920;
  options.height = 1080;
  launch();
  const auto d = dump();
  EXPECT_EQ(d["scene"], "soundsscreen");
  EXPECT_EQ(d["time"], 0);
  EXPECT_EQ(d["lives"], 5);
  EXPECT_EQ(d["numberOfQuestions"], 0);
  EXPECT_EQ(d["currentQuestion"], 0);
  EXPECT_EQ(d["playerMode"], "normal");
  EXPECT_FALSE(d["wantsMirrorMode"]);
  EXPECT_EQ(d["hud"], (nlohmann::json{{"visible", false}, {"time", "Time: 0"}, {"lives", "Lives: 5"}}));
  EXPECT_FALSE(d["continueOffer"]);
  EXPECT_TRUE(d["video"].is_null());
  EXPECT_EQ(d["reviewRequests"], 0);
  EXPECT_FALSE(shouldPlaySounds);
  EXPECT_TRUE(snow::isSnowing());
  EXPECT_EQ(eng::defaultFillColor(), (eng::Color{0, 200, 0}));

  const eng::Screen& s = eng::screen();
  EXPECT_EQ(WIDTH, 480);
  EXPECT_EQ(HEIGHT, 320);
  EXPECT_EQ(minVisibleX, s.minVisibleX);
  EXPECT_EQ(maxVisibleX, s.maxVisibleX);
  EXPECT_EQ(minVisibleY, s.minVisibleY);
  EXPECT_EQ(maxVisibleY, s.maxVisibleY);
  EXPECT_EQ(questionTextSize, 20);
  EXPECT_EQ(questionTitlePosition, 35);
  EXPECT_EQ(questionTitlePosition2Lines, 50);

  // The scenes' group is on the stage, and the first scene carries the HUD as its last child.
  const eng::DisplayObject* scenes = eng::sceneManagerView().parent();
  ASSERT_NE(scenes, nullptr);
  EXPECT_EQ(scenes->parent(), &eng::stage());
  ASSERT_NE(eng::currentScene(), nullptr);
  const eng::Group* view = eng::currentScene()->view;
  EXPECT_EQ(HUD->parent(), view);
  // The last child is drawn in front of its siblings, so the HUD covers the scene's own objects.
  EXPECT_EQ(view->indexOf(HUD), view->numChildren() - 1);
}

TEST_F(Startup, ASeedRepeatsTheRandomDrawsAndTheDrawsCoverTheirBounds) {
  // Launches the game anew with the seed and takes 64 draws from 581 possible values, so two
  // different seeds agreeing on all of them by chance is out of the question.
  auto draws = [this](uint32_t seed) {
    options.seed = seed;
    launch();
    std::vector<int> out;
    for (int i = 0; i < 64; ++i) out.push_back(mRand(-50, 530));
    return out;
  };
  EXPECT_EQ(draws(11), draws(11));
  EXPECT_NE(draws(11), draws(12));

  // A fixed seed makes the coverage check below come out the same on each run.
  seedRandom(3);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = mRand(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LE(v, 3);
    seen.insert(v);
  }
  // Both bounds are included: -2 to 3 holds six values, and 2000 draws are plenty to meet them
  // all.
  EXPECT_EQ(seen.size(), 6u);
  // A range of one value gives that value, without a division by zero in the mapping.
  EXPECT_EQ(mRand(8, 8), 8);
}

// mt19937's outputs are fixed by the standard and the mapping is our own: these draws are the same everywhere.
TEST_F(Startup, TheDrawsOfASeedAreTheSameOnEveryStandardLibrary) {
  // 5489 is the seed a default-constructed mt19937 uses, so the raw outputs are well known. Each
  // draw takes one output and reduces it by the size of the range: 3499211612 % 1000 gives 612,
  // the next 302. Taking another output per draw or mapping in another way breaks this.
  seedRandom(5489);
  std::vector<int> first;
  for (int i = 0; i < 5; ++i) first.push_back(mRand(0, 999));
  // 3499211612, 581869302, 3890346734, 3586334585, 545404204 are the first outputs of mt19937 at its default seed.
  EXPECT_EQ(first, (std::vector<int>{3499211612u % 1000, 581869302u % 1000, 3890346734u % 1000, 3586334585u % 1000,
                                     545404204u % 1000}));
}

TEST_F(Startup, PlaySoundPlaysTheSevenCuesOnlyWhenSoundsAreOn) {
  launch();
  const std::vector<std::string> cues = {"click", "incorrect", "splat", "bloop", "lazer", "yay", "crack"};
  // A dump empties the list of recorded sounds, so the next one shows only what is played from
  // here on.
  dump();
  for (const auto& cue : cues) playSound(cue);
  EXPECT_EQ(dump()["sounds"], nlohmann::json::array());

  shouldPlaySounds = true;
  for (const auto& cue : cues) playSound(cue);
  // An unknown or empty name is passed over: it neither throws nor appears in the list below.
  playSound("jingle");
  playSound("");
  EXPECT_EQ(dump()["sounds"], nlohmann::json(cues));
  // The flag is a global that outlives this test.
  shouldPlaySounds = false;
}

// Each swallowed error is told in one line on standard error: what failed and the exception's message.
TEST_F(Startup, AnErrorInAHandlerIsSwallowedToldAndTheGameGoesOn) {
  launch();
  std::vector<std::string> told;
  eng::platform::setDiagnosticOutput([&](const std::string& line) { told.push_back(line); });
  goTo("probe_question1");
  bool later = false;
  // Fires before the timer at 50 ms, whose flag then proves that one failing timer does not stop
  // those after it.
  eng::performWithDelay(
      10, [] { throw std::runtime_error("a timer fails"); }, 1, eng::Owner::process());
  eng::performWithDelay(
      50, [&] { later = true; }, 1, eng::Owner::process());
  // The message has a line break and 500 further characters. It must arrive as one line, with the
  // break turned into a space, and cut to fewer than 250 characters in all.
  eng::performWithDelay(
      60, [] { throw std::runtime_error("two\nlines and " + std::string(500, 'z')); }, 1, eng::Owner::process());
  showHUD();
  setAnswerButtonHandler([] { throw std::logic_error("a touch handler fails"); });
  // The tap comes 35 units in from the lower right corner of the visible area, where the answer
  // button of the shown HUD lies, after the three timers have fired.
  run("wait 100\ntap " + std::to_string(maxVisibleX - 35) + " " + std::to_string(maxVisibleY - 35));
  setAnswerButtonHandler(nullptr);
  EXPECT_TRUE(later);
  run("frames 9");
  EXPECT_EQ(dump()["scene"], "probe_question1");
  ASSERT_EQ(told.size(), 3u);
  EXPECT_EQ(told[0], "timer failed: a timer fails");
  EXPECT_EQ(told[1].rfind("timer failed: two lines and zzz", 0), 0u) << told[1];
  EXPECT_LT(told[1].size(), 250u);
  EXPECT_EQ(told[1].find('\n'), std::string::npos);
  EXPECT_EQ(told[2], "touch handler failed: a touch handler fails");

  // Scene registrations can outlast a test, so a repeated run in the same process does not
  // register the name twice.
  if (!eng::hasScene("probe_broken"))
    eng::registerScene("probe_broken", []() -> std::unique_ptr<eng::Scene> { throw std::runtime_error("no art"); });
  run("wait 100\ngoto probe_broken\nwait 100");
  // The failed change leaves the old scene in place, and the error is told twice: here as a
  // diagnostic, and below in the protocol's own error.
  EXPECT_EQ(told.back(), "scene constructor failed: no art");
  EXPECT_EQ(newErrors().size(), 1u);  // the protocol's own line: the change did not happen
  EXPECT_EQ(dump()["scene"], "probe_question1");
}

TEST_F(Startup, AnalyticsEventsGoToTheLogFileAndTheNextDump) {
  launch();
  // Takes out whatever the launch itself logged, so the next dump holds just the two events.
  dump();
  analytics::logEvent("GameOver_AnswersLook");
  analytics::logEvent("Banner_Tapped", {{"edition", "Halloween"}});
  const auto d = dump();
  EXPECT_EQ(d["analytics"], nlohmann::json::parse(R"([{"event": "GameOver_AnswersLook", "params": {}},
      {"event": "Banner_Tapped", "params": {"edition": "Halloween"}}])"));
  // The dump hands each event over once, whereas the file keeps them.
  EXPECT_EQ(dump()["analytics"], nlohmann::json::array());
  // One compact JSON object per line, with params written even when it is empty.
  EXPECT_EQ(file("analytics.jsonl"),
            "{\"event\":\"GameOver_AnswersLook\",\"params\":{}}\n"
            "{\"event\":\"Banner_Tapped\",\"params\":{\"edition\":\"Halloween\"}}\n");

  requestStoreReview();
  requestStoreReview();
  EXPECT_EQ(dump()["reviewRequests"], 2);
}

// Whatever lies where the analytics file belongs, an event never holds the game up and never writes through a
// link; it still counts for the dump, and the trouble is told once.
TEST_F(Startup, AnAnalyticsFileThatCannotBeWrittenIsPassedOver) {
  namespace fs = std::filesystem;
  testsupport::TempFolder elsewhere{"zorbic-elsewhere"};
  const fs::path outside = elsewhere / "elsewhere.jsonl";
  // Known text at the link's target: a write that followed the link would change it, which the end
  // of the test checks.
  std::ofstream(outside) << "someone else's\n";
  const fs::path path = fs::path(options.documentsDir) / "analytics.jsonl";
  for (const char* what : {"pipe", "link"}) {
    SCOPED_TRACE(what);
    // Clears away the previous round's pipe. For a link, remove takes the link itself and leaves
    // its target alone.
    fs::remove(path);
    if (what == std::string("pipe")) {
      // Opening a pipe for writing normally waits until somebody reads from it. Nobody does here,
      // so a plain open would hang the test.
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    } else {
      fs::create_symlink(outside, path);
    }
    launch();
    std::vector<std::string> told;
    eng::platform::setDiagnosticOutput([&](const std::string& line) { told.push_back(line); });
    dump();
    analytics::logEvent("GameOver_AnswersLook");
    analytics::logEvent("GameOver_AnswersLook");
    EXPECT_EQ(dump()["analytics"].size(), 2u);
    // Two events failed, yet only one line is told.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("analytics.jsonl"), std::string::npos) << told[0];
    const bool pipe = what == std::string("pipe");
    // symlink_status looks at the entry itself and does not follow a link, so this shows that the
    // pipe or link was not replaced by an ordinary file.
    EXPECT_EQ(fs::symlink_status(path).type(), pipe ? fs::file_type::fifo : fs::file_type::symlink);
  }
  std::ifstream in(outside);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "someone else's\n");
}

}  // namespace
