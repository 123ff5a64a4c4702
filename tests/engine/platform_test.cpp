// The platform: the command line, the command protocol that scripts and tests drive the game through, the dump,
// screenshots, application events, documents and addresses.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <thread>

#include "base/owner_thread.h"
#include "base/runtime_library.h"
#include "eng.h"
#include "internal.h"
#include "platform/platform_internal.h"
#include "platform/recorder.h"
#include "support/harness.h"
#include "support/tempfolder.h"
#include "support/window_events.h"

using namespace eng;
using testsupport::sendKeyDown;
using testsupport::sendMouseEvent;
using testsupport::sendWindowEvent;
namespace fs = std::filesystem;

namespace {

// ---- A tiny scene to drive: one touchable box in the middle that records what reaches it. ----

struct TouchSeen {
  // One touch as the handler saw it. The test reads the fields only after the script has run, so
  // they are copied out of the Touch here.
  Phase phase;
  float x, y;
  // The step count at the moment the handler ran. Subtracting two of these tells how many steps
  // lie between two touches, which a tap or drag test checks exactly.
  uint64_t frame;
};

// What the probe scene has received since the last probeStartup. The scene's handlers and the app
// event handler write it, and the tests read it after a script has run.
struct Probe {
  std::vector<TouchSeen> touches;
  std::vector<AccelEvent> shakes;
  // The latest reading of either sort: the handler stores a shake here as well as in shakes, so a
  // test that wants a plain reading looks at isShake too.
  AccelEvent lastReading;
  std::vector<platform::AppEvent> appEvents;
};
// Global because a scene is built by a factory without arguments, which leaves a test no way to
// hand it a place to write to. It also outlives the engine, so it can still be read after a
// shutdown.
Probe gProbe;

// The box is placed by its centre, so it covers x 190 to 290 and y 120 to 200. A script point such
// as 240 160 or 250 170 hits it, while 100 100 or 10 10 misses. A test that expects touches must
// stay inside these bounds, also while it drags.
class ProbeScene : public Scene {
 public:
  ProbeScene() {
    Rect* box = newRect(view, 240, 160, 100, 80);
    box->setTouchHandler([](const Touch& t) {
      gProbe.touches.push_back({t.phase, t.x, t.y, frameCount()});
      return true;
    });
    newImage(view, "Calendar.png", 241, 207)->isVisible = false;  // hidden: not listed
    onAccelerometer([](const AccelEvent& e) {
      if (e.isShake) gProbe.shakes.push_back(e);
      gProbe.lastReading = e;
    });
  }
};

// A second scene with nothing to record, there so that a goto has somewhere to lead; its name in
// the dump shows that the change took place.
class OtherScene : public Scene {
 public:
  OtherScene() { newCircle(view, 100, 100, 20); }
};

// Start-up of the probe game: the scenes on the stage, the probe scene shown and its hand-over finished.
void probeStartup() {
  // Cleared at the start and not at the end, so that a test can still look at the record after its
  // engine has gone, and a second run in one test starts from nothing.
  gProbe = {};
  // Start-up runs many times in one process, so a scene name is registered only when it is not
  // there yet.
  if (!hasScene("Probe")) registerScene("Probe", [] { return std::make_unique<ProbeScene>(); });
  if (!hasScene("Other")) registerScene("Other", [] { return std::make_unique<OtherScene>(); });
  stage().insert(&sceneManagerView());
  platform::onAppEvent([](platform::AppEvent e) { gProbe.appEvents.push_back(e); });
  gotoScene("Probe");
  // These steps have already passed when a script begins, so the step count and the clock are not
  // at zero. Tests take their own "before" value and compare differences.
  for (int i = 0; i < 4; ++i) step();
}

// Changes the window's size and leaves the other harness options at their defaults.
HarnessOptions sized(int w, int h) {
  HarnessOptions o;
  o.width = w;
  o.height = h;
  return o;
}

std::vector<std::string> argv(std::initializer_list<const char*> args) { return {args.begin(), args.end()}; }

// Taken by value because parseOptions wants writable char pointers, which here point into args.
// They are good only until this function returns, so the Options handed back must own its strings.
platform::Options parse(std::vector<std::string> args) {
  std::vector<char*> raw;
  raw.push_back(const_cast<char*>("zorbic"));
  // By reference on purpose: a copy made for each turn of the loop would be gone before
  // parseOptions read the pointer to it.
  for (auto& a : args) raw.push_back(a.data());
  return platform::parseOptions(static_cast<int>(raw.size()), raw.data());
}

}  // namespace

// ---- The command line ----

TEST(Options, FlagsAndTheirDefaults) {
  struct Case {
    std::vector<std::string> args;
    bool headless;
    std::optional<uint32_t> seed;
    int width, height;
    std::string documents, platform, version, script, assets;
  };
  const Case cases[] = {
      {{}, false, std::nullopt, 1440, 960, "", "", "", "", ""},
      {argv({"--headless", "--seed", "42", "--size", "800x600", "--documents", "/tmp/d", "--platform", "Android",
             "--platform-version", "13", "--script", "s.txt", "--assets", "/a"}),
       true, 42u, 800, 600, "/tmp/d", "Android", "13", "s.txt", "/a"},
      {argv({"--seed=7", "--size=1920x1080"}), false, 7u, 1920, 1080, "", "", "", "", ""},
      // Bad values are reported and leave the default.
      {argv({"--seed", "seven", "--size", "1440"}), false, std::nullopt, 1440, 960, "", "", "", "", ""},
      {argv({"--size", "0x320", "--seed", "-1"}), false, std::nullopt, 1440, 960, "", "", "", "", ""},
      // Unknown flags are skipped, a flag missing its value too.
      {argv({"--fast", "--headless", "--seed"}), true, std::nullopt, 1440, 960, "", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    testing::internal::CaptureStderr();
    const platform::Options o = parse(c.args);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(o.virtualClock, c.headless);
    EXPECT_EQ(o.window, !c.headless);
    EXPECT_EQ(o.seed, c.seed);
    EXPECT_EQ(o.width, c.width);
    EXPECT_EQ(o.height, c.height);
    EXPECT_EQ(o.documentsDir, c.documents);
    EXPECT_EQ(o.platformName, c.platform);
    EXPECT_EQ(o.platformVersion, c.version);
    EXPECT_EQ(o.script, c.script);
    EXPECT_EQ(o.assetDir, c.assets);
  }
}

TEST(Options, UnknownFlagIsReported) {
  testing::internal::CaptureStderr();
  parse(argv({"--fast"}));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("--fast"), std::string::npos);
}

// ---- Touches, steps and the virtual clock ----

TEST(Protocol, TapIsBeganThenEndedOneStepLater) {
  // This window has a different shape and many more pixels than the content, so finding the touch
  // at exactly 250, 170 shows that script coordinates are content units and are not scaled as
  // pixels.
  Harness h(sized(1920, 1080), probeStartup);
  h.run("tap 250 170");
  ASSERT_EQ(gProbe.touches.size(), 2u);
  EXPECT_EQ(gProbe.touches[0].phase, Phase::Began);
  EXPECT_EQ(gProbe.touches[1].phase, Phase::Ended);
  EXPECT_EQ(gProbe.touches[1].frame, gProbe.touches[0].frame + 1);
  for (const TouchSeen& t : gProbe.touches) {
    EXPECT_FLOAT_EQ(t.x, 250);
    EXPECT_FLOAT_EQ(t.y, 170);
  }
}

TEST(Protocol, SinglePhases) {
  Harness h({}, probeStartup);
  // The first three commands make one whole touch and the last two another, which is cancelled
  // instead of lifted. Each command gives exactly one phase, so five lines give five records.
  h.run("down 230 150\nmove 235 155\nup 240 160\ndown 240 160\ncancel 241 161");
  const Phase expected[] = {Phase::Began, Phase::Moved, Phase::Ended, Phase::Began, Phase::Cancelled};
  ASSERT_EQ(gProbe.touches.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(gProbe.touches[i].phase, expected[i]) << i;
  EXPECT_EQ(gProbe.touches[0].frame, gProbe.touches[4].frame);  // single phases take no time
  EXPECT_FLOAT_EQ(gProbe.touches[4].x, 241);
}

// The way is cut into equal parts: from 200,140 to 280,180 in 4 moves is 20 across and 10 down for
// each. Move 1 is at 220,150 one step after the start, and move 4 is already at 280,180, where the
// touch then ends.
TEST(Protocol, DragMovesOncePerStepBetweenTheTwoPoints) {
  Harness h({}, probeStartup);
  h.run("drag 200 140 280 180 4");
  ASSERT_EQ(gProbe.touches.size(), 6u);  // began, 4 moves, ended
  EXPECT_EQ(gProbe.touches.front().phase, Phase::Began);
  EXPECT_FLOAT_EQ(gProbe.touches.front().x, 200);
  for (int i = 1; i <= 4; ++i) {
    const TouchSeen& m = gProbe.touches[static_cast<size_t>(i)];
    EXPECT_EQ(m.phase, Phase::Moved);
    EXPECT_FLOAT_EQ(m.x, 200 + 20.f * static_cast<float>(i));
    EXPECT_FLOAT_EQ(m.y, 140 + 10.f * static_cast<float>(i));
    EXPECT_EQ(m.frame, gProbe.touches.front().frame + static_cast<uint64_t>(i));
  }
  EXPECT_EQ(gProbe.touches.back().phase, Phase::Ended);
  EXPECT_FLOAT_EQ(gProbe.touches.back().x, 280);
  EXPECT_FLOAT_EQ(gProbe.touches.back().y, 180);

  // Empties the record so that the second drag is counted by itself: one began, ten moves and one
  // ended make 12.
  gProbe.touches.clear();
  h.run("drag 220 150 260 170");
  EXPECT_EQ(gProbe.touches.size(), 12u);  // ten moves by default
}

TEST(Protocol, WaitStepsAtWholeMultiplesOfTheStep) {
  struct Case {
    const char* script;
    uint64_t steps;
  };
  const Case cases[] = {
      {"wait 1000", 60},
      {"wait 16", 0},                                      // less than one step
      {"wait 16\nwait 1", 1},                              // the fraction carries over
      {"wait 10\nwait 10\nwait 10\nwait 10\nwait 10", 3},  // 50 ms
      {"wait 50", 3},
      {"wait 0", 0},
      {"frames 7", 7},
      {"wait 8\nframes 2\nwait 9", 3},  // frames leave the carry alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Harness h({}, probeStartup);
    const uint64_t before = frameCount();
    const double beforeMs = nowMs();
    h.run(c.script);
    EXPECT_EQ(frameCount() - before, c.steps);
    EXPECT_DOUBLE_EQ(nowMs() - beforeMs, static_cast<double>(c.steps) * kStepMs);
    EXPECT_TRUE(h.errors().empty());
  }
}

// ---- Device motion ----

TEST(Protocol, ShakeTiltAndRawAccelerometer) {
  Harness h({}, probeStartup);
  h.run("shake");
  ASSERT_EQ(gProbe.shakes.size(), 1u);
  EXPECT_FLOAT_EQ(gProbe.shakes[0].xGravity, -1);  // held normally while shaking

  // A tilt is a posture that lasts, so one step is run before the reading is looked at. The accel
  // lines below are a single reading and are checked with no step in between.
  h.run("tilt upside-down\nframes 1");
  EXPECT_FLOAT_EQ(gProbe.lastReading.xGravity, 1);
  h.run("tilt upright\nframes 1");
  EXPECT_FLOAT_EQ(gProbe.lastReading.xGravity, -1);

  h.run("accel 0.25 -0.5 0.75");
  EXPECT_FLOAT_EQ(gProbe.lastReading.yGravity, -0.5f);
  EXPECT_FALSE(gProbe.lastReading.isShake);
  h.run("accel 0 0 1 shake");
  // The second shake counts on top of the one from the start of the test. The plain accel line
  // between them added none.
  ASSERT_EQ(gProbe.shakes.size(), 2u);
  EXPECT_FLOAT_EQ(gProbe.shakes[1].zGravity, 1);
}

// The commands a recorded session needs beyond the others: the device held at a reading, the mouse wheel, the
// window resized or laid out afresh, and the window unfocused (suspended under the "Paused" veil).
TEST(Protocol, GravityWheelResizeRelayoutAndBlur) {
  Harness h({}, probeStartup);
  h.run("gravity 0.5 -0.25 -0.75\nframes 2");
  EXPECT_FLOAT_EQ(gProbe.lastReading.xGravity, 0.5f);
  EXPECT_FLOAT_EQ(gProbe.lastReading.yGravity, -0.25f);
  EXPECT_FLOAT_EQ(gProbe.lastReading.zGravity, -0.75f);  // held: sent every step, as a sensor streams it
  EXPECT_FALSE(gProbe.lastReading.isShake);

  std::vector<float> turns;
  Rect* pane = newRect(&stage(), 240, 160, 480, 320);
  pane->setTouchHandler([](const Touch&) { return false; });
  setWheelHandler(*pane, [&](float dy) { turns.push_back(dy); });
  h.run("wheel 100 100 -40.5");
  EXPECT_EQ(turns, std::vector<float>{-40.5f});

  // Resized, the picture keeps its visible area; laid out afresh, the area takes the window's shape.
  h.run("resize 2880 960");
  EXPECT_EQ(screen().pixelWidth, 2880);
  EXPECT_EQ(screen().pixelHeight, 960);
  EXPECT_FLOAT_EQ(screen().minVisibleX, 0);
  h.run("relayout 2880 960");
  EXPECT_EQ(screen().pixelWidth, 2880);
  EXPECT_FLOAT_EQ(screen().minVisibleX, -240) << "twice as wide as the content at its height";

  auto pausedShown = [&] {
    const auto d = h.dump();
    for (const auto& o : d["objects"])
      if (o["text"] == "Paused") return true;
    return false;
  };
  h.run("blur");
  EXPECT_TRUE(platform::impl::isPaused());
  EXPECT_TRUE(pausedShown());
  h.run("resume");
  EXPECT_FALSE(platform::impl::isPaused());
  EXPECT_FALSE(pausedShown());
  EXPECT_TRUE(h.errors().empty());

  const char* bad[] = {"gravity 1 2", "gravity a b c",   "wheel 1 2",     "wheel 1 2 x",   "resize 0 10",
                       "resize 10",   "resize 20000 10", "resize 1.5 10", "relayout 10 0", "blur now"};
  for (const char* line : bad) h.run(line);
  ASSERT_EQ(h.errors().size(), std::size(bad));
  EXPECT_EQ(screen().pixelWidth, 2880);
}

TEST(Protocol, KeysStandInForDeviceMotion) {
  Harness h({}, probeStartup);
  h.run("key S");
  EXPECT_EQ(gProbe.shakes.size(), 1u);
  h.run("key U\nframes 1");
  EXPECT_FLOAT_EQ(gProbe.lastReading.xGravity, 1);  // upside down
  h.run("key u\nframes 1");
  EXPECT_FLOAT_EQ(gProbe.lastReading.xGravity, -1);  // and back upright
  h.run("key F11");                                  // no window to fill: harmless
  EXPECT_TRUE(h.errors().empty());
  h.run("key Q");
  ASSERT_EQ(h.errors().size(), 1u);
  EXPECT_EQ(h.errors()[0].rfind("line 7: ", 0), 0u) << h.errors()[0];
}

TEST(Protocol, HelpOverlayListsTheKeysAndATapClosesIt) {
  Harness h({}, probeStartup);
  auto texts = [&] {
    std::vector<std::string> out;
    // The dump is kept in a variable because the loop walks over a part of it. Looping over
    // h.dump()["objects"] directly would leave the loop holding a part of a temporary that is
    // already destroyed.
    const auto d = h.dump();
    for (const auto& o : d["objects"]) {
      if (o["kind"] == "text") out.push_back(o["text"]);
    }
    return out;
  };
  h.run("key F1");
  auto shown = texts();
  for (const char* key : {"S", "U", "F1", "F11"}) {
    EXPECT_NE(std::find(shown.begin(), shown.end(), key), shown.end()) << key;
  }
  // The point is the middle of the probe's box, so without the card on top this tap would have
  // left two records.
  h.run("tap 240 160");
  EXPECT_TRUE(gProbe.touches.empty());  // the tap closed the help and reached nothing beneath it
  EXPECT_TRUE(texts().empty());
  // F1 opens the card and, being a key like the others, closes it again.
  h.run("key F1\nkey F1");
  EXPECT_TRUE(texts().empty());
}

// The card holds the game's time still, as a window that has lost focus does; any key closes it and does nothing
// more (S shakes nothing, U turns nothing over), except F11, which still changes the window and leaves it open.
TEST(Protocol, TheControlsCardHoldsTimeStillAndAnyKeyClosesIt) {
  Harness h({}, probeStartup);
  const uint64_t before = frameCount();
  // Neither the wait nor the frames advance anything while the card is up, and the tap comes last
  // because it closes the card.
  h.run("key F1\nwait 1000\nframes 5\ntap 100 100");
  EXPECT_EQ(frameCount(), before);
  EXPECT_FALSE(platform::controlsCardShown());  // the tap closed it
  h.run("wait 100");
  // 100 ms is six steps. Had the 1000 ms asked for under the card been saved up, about sixty more
  // would have come with them.
  EXPECT_EQ(frameCount(), before + 6);

  for (const char* key : {"S", "U", "Escape", "F1"}) {
    SCOPED_TRACE(key);
    // Opened anew on each round, since the key of the round before has closed it. F11 goes first
    // to show that the card survives it, then the key under test closes it.
    platform::showControlsCard();
    h.run("key F11");
    EXPECT_TRUE(platform::controlsCardShown());
    h.run(std::string("key ") + key);
    EXPECT_FALSE(platform::controlsCardShown());
  }
  // Gives the game some steps, so that a shake or a turn that a key had set going under the card
  // would have time to show in the record.
  h.run("wait 100");
  EXPECT_TRUE(gProbe.shakes.empty());
  EXPECT_LT(gProbe.lastReading.xGravity, 0);  // still held upright
  EXPECT_TRUE(gProbe.touches.empty());
}

// Keys stand in for the motions only where there is no motion sensor; a headless run has none, and shows the card
// at a first launch only when asked to, so that scripts stay as they are.
TEST(Platform, TheControlsCardIsOfferedWithoutAMotionSensorAndHeadlessOnlyOnRequest) {
  {
    // In a block of its own, so that this harness has shut its engine down before the second one
    // is started by hand below.
    Harness h({}, probeStartup);
    EXPECT_FALSE(platform::hasMotionSensor());
    EXPECT_FALSE(platform::offersControlsCard());
  }
  const char* argv[] = {"zorbic", "--headless", "--controls-card"};
  const platform::Options o = platform::parseOptions(3, const_cast<char**>(argv));
  EXPECT_TRUE(o.controlsCard);
  // Started without a harness, so that the flag travels from a real command line through
  // parseOptions. That makes the shutdown at the end this test's own duty.
  platform::startHeadless(o, probeStartup);
  EXPECT_TRUE(platform::offersControlsCard());
  platform::shutdown();
}

// A window that loses focus pauses the game under a quiet "Paused" veil until it comes back; a tap after that
// plays on.
TEST(Window, LosingFocusShowsThePausedVeilUntilFocusComesBack) {
  Harness h({}, probeStartup);
  auto pausedShown = [&] {
    const auto d = h.dump();
    for (const auto& o : d["objects"])
      if (o["text"] == "Paused") return true;
    return false;
  };
  EXPECT_FALSE(pausedShown());
  sendWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_TRUE(pausedShown());
  EXPECT_EQ(gProbe.appEvents, std::vector<platform::AppEvent>{platform::AppEvent::Suspend});
  const uint64_t before = frameCount();
  h.run("wait 500");
  EXPECT_EQ(frameCount(), before);
  sendWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_FALSE(pausedShown());
  h.run("tap 240 160\nwait 100");
  EXPECT_EQ(gProbe.touches.size(), 2u);
  EXPECT_GT(frameCount(), before);
}

// The click that gives the window its focus back is no touch, whether the press comes while the game is still
// away or right after the focus; a click once the focus is back, or a second one, is.
TEST(Window, TheClickThatGivesTheFocusBackIsNoTouch) {
  // The probe's box is at (240, 160): the middle of the 1440 x 960 window.
  struct Event {
    enum { FocusLost, FocusGained, Press, Release } what;
    Uint32 at;
  };
  struct Case {
    const char* name;
    std::vector<Event> events;
    size_t touchesSeen;
  };
  using E = Event;
  const Case cases[] = {
      {"pressed and let go while away",
       {{E::FocusLost, 100}, {E::Press, 900}, {E::Release, 980}, {E::FocusGained, 1100}},
       0},
      {"pressed while away, let go once back",
       {{E::FocusLost, 100}, {E::Press, 900}, {E::FocusGained, 910}, {E::Release, 980}},
       0},
      {"the focus first, then its press",
       {{E::FocusLost, 100}, {E::FocusGained, 900}, {E::Press, 905}, {E::Release, 980}},
       0},
      {"clicks on the veil long before, then the focusing click",
       {{E::FocusLost, 100},
        {E::Press, 200},
        {E::Release, 280},
        {E::FocusGained, 900},
        {E::Press, 905},
        {E::Release, 980}},
       0},
      {"a click well after the focus came back",
       {{E::FocusLost, 100}, {E::FocusGained, 900}, {E::Press, 1400}, {E::Release, 1480}},
       2},
      {"the second click after the focus",
       {{E::FocusLost, 100},
        {E::FocusGained, 900},
        {E::Press, 905},
        {E::Release, 950},
        {E::Press, 1000},
        {E::Release, 1080}},
       2},
      {"the focusing press came while away, the next click is the player's",
       {{E::FocusLost, 100},
        {E::Press, 900},
        {E::Release, 950},
        {E::FocusGained, 960},
        {E::Press, 1000},
        {E::Release, 1080}},
       2},
      {"a click with the focus never lost", {{E::Press, 900}, {E::Release, 980}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h({}, probeStartup);
    for (const Event& ev : c.events) {
      if (ev.what == E::FocusLost || ev.what == E::FocusGained) {
        sendWindowEvent(ev.what == E::FocusLost ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_FOCUS_GAINED, ev.at);
      } else {
        sendMouseEvent(ev.what == E::Press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, 720, 480, ev.at);
      }
    }
    h.run("wait 100");
    EXPECT_FALSE(platform::impl::isPaused());
    EXPECT_EQ(gProbe.touches.size(), c.touchesSeen);
  }
}

// A window's session, made of the window's own events, recorded and replayed headless: every touch, key, wheel
// turn, reading and pause reaches the replayed game in the step it reached the window's, and the replay's dump is
// the state the window had at its exit.
TEST(Window, ARecordedSessionReplaysEveryInputInItsStep) {
  struct Seen {
    std::vector<std::pair<Phase, uint64_t>> touches;
    std::vector<std::pair<float, uint64_t>> shakes, turns;
    AccelEvent reading;
    std::vector<platform::AppEvent> events;
    uint64_t frames = 0;
  };
  auto seen = [](const std::vector<std::pair<float, uint64_t>>& turns) {
    Seen s;
    for (const TouchSeen& t : gProbe.touches) s.touches.push_back({t.phase, t.frame});
    for (const AccelEvent& e : gProbe.shakes) s.shakes.push_back({e.xGravity, 0});
    s.turns = turns;
    s.reading = gProbe.lastReading;
    s.events = gProbe.appEvents;
    s.frames = frameCount();
    return s;
  };
  // A pane under the probe's box that takes the wheel (and passes touches down).
  std::vector<std::pair<float, uint64_t>> turns;
  auto addPane = [&] {
    Rect* pane = newRect(&stage(), 240, 160, 480, 320);
    pane->toBack();
    pane->setTouchHandler([](const Touch&) { return false; });
    setWheelHandler(*pane, [&](float dy) { turns.push_back({dy, frameCount()}); });
  };

  std::string recorded;
  Seen inWindow;
  {
    Harness h({}, probeStartup);
    addPane();
    platform::recording::start(
        [&](const std::string& lines) {
          recorded += lines;
          return true;
        },
        {1, 1440, 960, "Linux", "6.1.0", false}, "session.txt");
    auto steps = [](int n) {
      for (int i = 0; i < n; ++i) platform::impl::stepOnce();
    };
    auto send = [](SDL_Event e) { platform::impl::handleSdlEvent(e); };
    sendMouseEvent(SDL_MOUSEBUTTONDOWN, 700, 470);  // a third of a pixel's content unit: positions need their decimals
    steps(2);
    sendMouseEvent(SDL_MOUSEMOTION, 733, 481);
    steps(1);
    sendMouseEvent(SDL_MOUSEBUTTONUP, 761, 500);
    steps(3);
    sendKeyDown(SDLK_s);
    steps(2);
    sendKeyDown(SDLK_u);
    steps(2);
    SDL_Event sensor{};
    sensor.type = SDL_SENSORUPDATE;
    sensor.sensor.data[0] = 3.1f;
    sensor.sensor.data[1] = -0.7f;
    sensor.sensor.data[2] = 9.2f;
    send(sensor);
    steps(2);
    sendKeyDown(SDLK_s);  // a shake at the reading the sensor holds
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1.5f;
    send(wheel);
    steps(1);
    sendKeyDown(SDLK_F1);
    steps(3);             // the card holds time still: no step runs, none is written
    sendKeyDown(SDLK_a);  // any key closes it
    steps(1);
    sendMouseEvent(SDL_MOUSEBUTTONDOWN, 720, 480);
    sendWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);  // the touch under way ends, and the game waits under its veil
    steps(2);
    sendWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    steps(4);
    platform::impl::sendAppEvent(platform::AppEvent::Exit);
    EXPECT_FALSE(platform::recording::active());
    inWindow = seen(turns);
  }
  turns.clear();

  ASSERT_EQ(recorded.rfind("# zorbic recording; replay: zorbic --headless --script session.txt --seed 1 ", 0), 0u)
      << recorded;
  const std::string statePrefix = "# the game's state at the exit: ";
  const size_t stateAt = recorded.find(statePrefix);
  ASSERT_NE(stateAt, std::string::npos) << recorded;
  const std::string windowState =
      recorded.substr(stateAt + statePrefix.size(), recorded.find('\n', stateAt) - stateAt - statePrefix.size());

  Harness replay({}, probeStartup);
  addPane();
  replay.run(recorded);
  EXPECT_TRUE(replay.errors().empty()) << replay.errors()[0];
  ASSERT_EQ(replay.output().size(), 1u);
  EXPECT_EQ(replay.output()[0], windowState);
  const Seen replayed = seen(turns);
  EXPECT_EQ(replayed.touches, inWindow.touches);
  EXPECT_EQ(replayed.shakes, inWindow.shakes);
  EXPECT_EQ(replayed.turns, inWindow.turns);
  EXPECT_EQ(replayed.events, inWindow.events);
  EXPECT_EQ(replayed.frames, inWindow.frames);
  EXPECT_EQ(replayed.reading.xGravity, inWindow.reading.xGravity);
  EXPECT_EQ(replayed.reading.yGravity, inWindow.reading.yGravity);
  EXPECT_EQ(replayed.reading.zGravity, inWindow.reading.zGravity);
  // The session did what it was meant to: a touch begun, moved and ended on the box, then one begun there and
  // cancelled by the lost focus (where the mouse is, which a synthetic event leaves at the corner, off the box).
  ASSERT_EQ(inWindow.touches.size(), 4u);
  EXPECT_EQ(inWindow.touches[3].first, Phase::Began);
  EXPECT_NE(recorded.find("\ncancel 0 0\nsuspend\nblur\n"), std::string::npos) << recorded;
  EXPECT_EQ(inWindow.shakes.size(), 2u);
  EXPECT_EQ(inWindow.turns.size(), 1u);
  EXPECT_EQ(inWindow.events.size(), 3u);  // suspend, resume, exit
}

// Making a window's OpenGL renderer hides the window and shows it again, so every launch finds a "hidden" among its
// first events. An event the window is already past pauses nothing; one it is still in pauses as before.
TEST(Window, AHideOrMinimizeThatIsAlreadyOverPausesNothing) {
  Harness h({}, probeStartup);
  SDL_Window* window = platform::impl::state().window;
  ASSERT_NE(window, nullptr);
  ASSERT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN, 0u);
  sendWindowEvent(SDL_WINDOWEVENT_HIDDEN);
  sendWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  sendWindowEvent(SDL_WINDOWEVENT_SHOWN);
  EXPECT_TRUE(gProbe.appEvents.empty()) << "the window was on screen when they were read";
  EXPECT_FALSE(platform::impl::isPaused());

  SDL_HideWindow(window);
  sendWindowEvent(SDL_WINDOWEVENT_HIDDEN);
  EXPECT_TRUE(platform::impl::isPaused());
  SDL_ShowWindow(window);
  sendWindowEvent(SDL_WINDOWEVENT_SHOWN);
  EXPECT_FALSE(platform::impl::isPaused());
  EXPECT_EQ(gProbe.appEvents,
            (std::vector<platform::AppEvent>{platform::AppEvent::Suspend, platform::AppEvent::Resume}));
}

// ---- App events ----

TEST(Protocol, SuspendStopsTimeAndEventsAreSentOncePerChange) {
  Harness h({}, probeStartup);
  using platform::AppEvent;
  const uint64_t before = frameCount();
  // The second suspend changes nothing and so sends nothing. The wait and the frames after it are
  // accepted but add no steps.
  h.run("suspend\nsuspend\nwait 1000\nframes 5\ntap 240 160");
  EXPECT_EQ(frameCount(), before);
  h.run("resume\nresume\nwait 100");
  // Six steps for the 100 ms after the resume, and none for the 1000 ms asked for while suspended.
  EXPECT_EQ(frameCount(), before + 6);
  EXPECT_EQ(gProbe.appEvents, (std::vector<AppEvent>{AppEvent::Suspend, AppEvent::Resume}));
}

// No touch reaches a suspended game, nor any later part of a touch that began while it was away; a touch under
// way when it goes away ends there, cancelled, as does one under way when the controls card comes up.
TEST(Protocol, NoTouchReachesTheGameWhileItIsAway) {
  struct Case {
    const char* script;
    std::vector<Phase> seen;
  };
  const Case cases[] = {
      {"suspend\ntap 240 160\ndown 240 160\nmove 250 160\nup 250 160\nresume\nwait 100", {}},
      {"suspend\ndown 240 160\nresume\nmove 250 160\nup 250 160", {}},
      {"down 240 160\nsuspend\nmove 250 160\nresume\nmove 260 160\nup 260 160", {Phase::Began, Phase::Cancelled}},
      {"down 240 160\nkey F1\nmove 250 160\nup 250 160\ntap 240 160\nwait 100", {Phase::Began, Phase::Cancelled}},
      {"suspend\nresume\ntap 240 160", {Phase::Began, Phase::Ended}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Harness h({}, probeStartup);
    h.run(c.script);
    std::vector<Phase> seen;
    for (const TouchSeen& t : gProbe.touches) seen.push_back(t.phase);
    EXPECT_EQ(seen, c.seen);
    EXPECT_FALSE(platform::controlsCardShown());
  }
}

TEST(Protocol, ExitSendsExitOnceAndEndsTheScript) {
  Harness h({}, probeStartup);
  // Both lines after the first exit are refused with an error: the tap reaches no handler, and the
  // second exit does not send the event again.
  h.run("exit\ntap 240 160\nexit");
  EXPECT_EQ(gProbe.appEvents, std::vector<platform::AppEvent>{platform::AppEvent::Exit});
  EXPECT_TRUE(gProbe.touches.empty());
  ASSERT_EQ(h.errors().size(), 2u);
  EXPECT_EQ(h.errors()[0].rfind("line 2: ", 0), 0u) << h.errors()[0];
}

TEST(Protocol, AnAppEventHandlerThatThrowsStopsOnlyItself) {
  Harness h({}, [] {
    probeStartup();
    // This handler stands between the probe's and the one added below. Two records therefore mean
    // that the handlers on both sides of the exception ran.
    platform::onAppEvent([](platform::AppEvent) { throw std::runtime_error("broken handler"); });
    platform::onAppEvent([](platform::AppEvent e) { gProbe.appEvents.push_back(e); });
  });
  h.run("suspend");
  EXPECT_EQ(gProbe.appEvents.size(), 2u);  // the probe's handler and the one after the thrower
}

// ---- Script lines: comments, errors, the game's own commands, scenes ----

TEST(Protocol, ErrorsNameTheLineAndTheRunGoesOn) {
  Harness h({}, probeStartup);
  h.run(
      "# a comment line\n"
      "\n"
      "bogus 1 2\n"
      "tap 240\n"
      "wait soon\n"
      "drag 1 2 3 4 0\n"
      "tilt sideways\n"
      "goto Nowhere\n"
      "tap 240 160   # a comment after a command\n"
      "bogus" +
      std::string(2'000'000, 'x') +
      "\n"
      "tap 240 160   # " +
      std::string(2'000'000, 'y') + "\n");
  const char* expected[] = {
      "line 3: unknown command 'bogus'",   "line 4: ", "line 5: ", "line 6: ", "line 7: ", "line 8: ",
      "line 10: unknown command 'bogusxxx"};
  ASSERT_EQ(h.errors().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(h.errors()[i].rfind(expected[i], 0), 0u) << h.errors()[i].substr(0, 200);
  }
  EXPECT_LT(h.errors()[6].size(), 200u) << "a very long line is echoed in part";
  EXPECT_EQ(gProbe.touches.size(), 4u);  // the last lines still ran, a very long one too
}

// Trimming and word splitting agree on whitespace: a line of a vertical tab or a form feed is blank, and
// those characters separate words like spaces do.
TEST(Protocol, EveryKindOfWhitespaceIsBlankOrSeparatesWords) {
  struct Case {
    const char* what;
    std::string line;
    std::string name;
    std::vector<std::string> args;
    std::string rest;
  };
  const Case cases[] = {
      {"a vertical tab", "\v", "", {}, ""},
      {"a form feed", "\f", "", {}, ""},
      {"every kind at once", " \t\v\f\r\n", "", {}, ""},
      {"a comment after a vertical tab", "\v# note", "", {}, ""},
      {"a lone #", "#", "", {}, ""},
      {"words split by a form feed and a vertical tab", "\vtap\f240\v160\r", "tap", {"240", "160"}, "240\v160"},
      {"a label keeps its inner spaces",
       "alert  Yes,  please \t# pressed",
       "alert",
       {"Yes,", "please"},
       "Yes,  please"},
      {"a # inside a word is no comment", "goto Q#1 #x", "goto", {"Q#1"}, "Q#1"},
      {"a name alone", "dump\v", "dump", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const platform::CommandLine parsed = platform::parseCommandLine(c.line);
    EXPECT_EQ(parsed.name, c.name);
    EXPECT_EQ(parsed.args, c.args);
    EXPECT_EQ(parsed.rest, c.rest);
  }

  // Through the runner: blank lines pass silently, and a command split by unusual whitespace still runs.
  Harness h({}, probeStartup);
  h.run("\v\n\f\n \v\f\t\r\ntap\v240\f160\ndump");
  EXPECT_TRUE(h.errors().empty()) << h.errors().front();
  EXPECT_EQ(gProbe.touches.size(), 2u);
  EXPECT_EQ(h.dump()["scene"], "Probe");
}

// An error line echoes at most 80 characters of what it was given, and says where it cut.
TEST(Protocol, ErrorLinesClipWhatTheyEcho) {
  EXPECT_EQ(platform::clippedEcho(std::string(80, 'x')), std::string(80, 'x'));
  EXPECT_EQ(platform::clippedEcho(std::string(81, 'x')), std::string(80, 'x') + "\u2026");
  // 80 snowmen of 3 bytes each, then one more: cut between characters, never inside one.
  std::string snowmen;
  for (int i = 0; i < 81; ++i) snowmen += "\u2603";
  EXPECT_EQ(platform::clippedEcho(snowmen), snowmen.substr(0, 240) + "\u2026");

  Harness h({}, probeStartup);
  const std::string million(1000000, '7');
  h.run("tap x" + million + " 5\n" + "wait " + million + "s\n" + million + "\nkey " + million + "\ngoto " + million +
        "\ntap 240 160");
  ASSERT_EQ(h.errors().size(), 5u);
  for (const std::string& e : h.errors()) {
    EXPECT_LT(e.size(), 200u) << e.substr(0, 200);
    EXPECT_NE(e.find(std::string(79, '7') + "\u2026"), std::string::npos) << e.substr(0, 200);
  }
  EXPECT_EQ(gProbe.touches.size(), 2u);  // the last line still ran
}

TEST(Protocol, CommandsTheGameRegisters) {
  // Declared before the harness, so that it is destroyed after it: the command registered below
  // keeps a reference to it.
  std::vector<std::string> seen;
  Harness h({}, [&] {
    probeStartup();
    platform::registerCommand("ads", [&](const std::vector<std::string>& args, std::string& error) {
      // A game's command reports trouble by returning false with a text. The runner puts the line
      // number and the command's name before it, which is why "ads" appears twice in the error
      // expected below.
      if (args.size() != 1 || (args[0] != "available" && args[0] != "unavailable")) {
        error = "ads available|unavailable";
        return false;
      }
      seen.push_back(args[0]);
      return true;
    });
  });
  h.run("ads available\nads maybe\nads unavailable");
  EXPECT_EQ(seen, (std::vector<std::string>{"available", "unavailable"}));
  ASSERT_EQ(h.errors().size(), 1u);
  EXPECT_EQ(h.errors()[0], "line 2: ads: ads available|unavailable");
}

TEST(Protocol, GotoChangesTheSceneAndAlertPressesAButton) {
  std::vector<int> pressed;
  Harness h({}, [&] {
    probeStartup();
    // The handler receives the button's place in the list, counted from 0, so "No" gives 1.
    ui::showAlert("Get Answer?", "Watch a video?", {"Yes", "No"}, [&](int i) { pressed.push_back(i); });
  });
  // A label that matches no button is an error and leaves the alert open. The first "No" then
  // presses the button and closes it, and the second finds no alert.
  h.run("alert Maybe\nalert No\nalert No");
  EXPECT_EQ(pressed, std::vector<int>{1});
  ASSERT_EQ(h.errors().size(), 2u);
  EXPECT_NE(h.errors()[0].find("Maybe"), std::string::npos);
  EXPECT_NE(h.errors()[1].find("no alert"), std::string::npos);

  h.run("goto Other");
  EXPECT_EQ(h.dump()["scene"], "Other");
}

// ---- The dump ----

TEST(Dump, HasEveryFieldInItsOrder) {
  Harness h({}, [] {
    probeStartup();
    platform::setDumpField("lives", [] { return std::string("9"); });
    platform::setDumpField("hud", [] { return std::string(R"({"visible":true,"time":"Time: 12","k":[0.3333,2]})"); });
    platform::setDumpField("zExtra", [] { return std::string("1"); });
    platform::setDumpField("broken", []() -> std::string { throw std::runtime_error("no value"); });
  });
  const std::string text = h.dumpText();
  const auto j = nlohmann::ordered_json::parse(text);
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  const std::vector<std::string> expected = {"scene",           "time",          "lives",           "numberOfQuestions",
                                             "currentQuestion", "playerMode",    "wantsMirrorMode", "hud",
                                             "alerts",          "continueOffer", "video",           "sounds",
                                             "music",           "save",          "analytics",       "urls",
                                             "reviewRequests",  "objects",       "broken",          "zExtra"};
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(j["scene"], "Probe");
  EXPECT_EQ(j["lives"], 9);
  // The game's values are written as the engine writes its own, in the game's key order.
  EXPECT_NE(text.find(R"("hud": {"visible": true, "time": "Time: 12", "k": [0.33, 2]})"), std::string::npos) << text;
  EXPECT_TRUE(j["time"].is_null());  // the game did not provide it
  EXPECT_TRUE(j["broken"].is_null());
  EXPECT_TRUE(j["music"].is_null());
  EXPECT_EQ(j["alerts"], nlohmann::ordered_json::array());
  EXPECT_EQ(text.find('\n'), std::string::npos);  // one line
}

TEST(Dump, ObjectsAsSeenOnScreen) {
  Harness h({}, probeStartup);
  // A copy of the list, because the dump it is taken from is a temporary that ends with this line.
  const auto objects = h.dump()["objects"];
  ASSERT_EQ(objects.size(), 1u);  // the hidden image and the groups are not listed
  const auto& box = objects[0];
  EXPECT_EQ(box["kind"], "rect");
  EXPECT_TRUE(box["image"].is_null());
  EXPECT_TRUE(box["text"].is_null());
  // The position is the object's centre in content units, while w and h are its full size.
  EXPECT_EQ(box["x"], 240);
  EXPECT_EQ(box["y"], 160);
  EXPECT_EQ(box["w"], 100);
  EXPECT_EQ(box["h"], 80);
  EXPECT_EQ(box["rotation"], 0);
  EXPECT_EQ(box["alpha"], 1);
  EXPECT_EQ(box["touchable"], true);
}

TEST(Dump, RotationAndAlphaAccumulateThroughParents) {
  Harness h({}, [] {
    Group* outer = newGroup(&stage());
    // Turns add up and alphas multiply on the way down: 20 and 30 give 50, and 0.5 times 0.5 gives
    // 0.25.
    outer->rotation = 20;
    outer->alpha = 0.5f;
    Rect* r = newRect(outer, 0, 0, 10, 10);
    r->rotation = 30;
    r->alpha = 0.5f;
    Group* mirrored = newGroup(&stage());
    // A mirror about x 480: the box at 100 inside it lands at 480 - 100 = 380, and its turn of 30
    // changes sign.
    mirrored->xScale = -1;
    mirrored->x = 480;
    newRect(mirrored, 100, 100, 10, 10)->rotation = 30;
    // A turn is brought into the half circle on either side of zero, so 350 is listed as -10.
    newRect(&stage(), 50, 50, 10, 10)->rotation = 350;
    Image* img = newImage(&stage(), "Calendar.png", 241, 207);
    img->alpha = 1.f / 3;
  });
  const auto objects = h.dump()["objects"];
  ASSERT_EQ(objects.size(), 4u);
  EXPECT_EQ(objects[0]["rotation"], 50);
  EXPECT_EQ(objects[0]["alpha"], 0.25);
  EXPECT_EQ(objects[1]["rotation"], -30);  // turned clockwise inside a mirror: anticlockwise on screen
  EXPECT_EQ(objects[1]["x"], 380);
  EXPECT_EQ(objects[2]["rotation"], -10);
  EXPECT_EQ(objects[3]["image"], "Calendar.png");
  EXPECT_EQ(objects[3]["alpha"], 0.33);
}

TEST(Dump, AddressesOpenedSinceTheLastDump) {
  Harness h({}, probeStartup);
  platform::openURL("https://example.com/a");
  platform::openURL("https://example.com/b");
  // Reading the list empties it, so the second dump finds nothing. A test that needs the addresses
  // twice must keep the first dump.
  EXPECT_EQ(h.dump()["urls"], (nlohmann::json{"https://example.com/a", "https://example.com/b"}));
  EXPECT_EQ(h.dump()["urls"], nlohmann::json::array());
}

TEST(Dump, NumbersAndTexts) {
  struct Case {
    double v;
    const char* text;
  };
  const Case numbers[] = {{1, "1"},      {240.0, "240"},   {2.5, "2.5"}, {1.0 / 3, "0.33"}, {34.666, "34.67"},
                          {-0.001, "0"}, {-12.5, "-12.5"}, {0.999, "1"}, {100.10, "100.1"}};
  for (const Case& c : numbers) EXPECT_EQ(platform::impl::formatNumber(c.v), c.text) << c.v;
  EXPECT_EQ(platform::jsonString("say \"hi\"\\\n\tok\x01"), R"("say \"hi\"\\\n\tok\u0001")");
  EXPECT_EQ(platform::jsonString("Zorbic ★"), "\"Zorbic ★\"");
}

TEST(Dump, SameSeedAndScriptGiveTheSameOutput) {
  const std::string script =
      "tap 240 160\nwait 250\ndrag 100 100 300 200 7\nkey F1\ndump\ntap 10 10\nshake\nwait 33\ndump\n"
      "goto Other\nwait 100\ndump";
  std::vector<std::string> runs[2];
  for (auto& out : runs) {
    // Each run gets an engine of its own and the same alert left open, so whatever differed
    // between the outputs could only come from state that outlived the first run or from the real
    // clock.
    Harness h({}, [] {
      probeStartup();
      ui::showAlert("Ooops :(", "Sorry, no videos are available right now.", {"Dismiss"});
    });
    h.run(script);
    out = h.output();
  }
  // Three dumps in the script, three lines. Without this check two empty outputs would count as
  // equal.
  ASSERT_EQ(runs[0].size(), 3u);
  EXPECT_EQ(runs[0], runs[1]);
}

// ---- Screenshots ----

TEST(Screenshot, IsAPngOfTheWindowsSize) {
  const std::pair<int, int> sizes[] = {{1440, 960}, {1280, 720}, {1024, 768}};
  for (auto [w, hgt] : sizes) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(hgt));
    Harness h(sized(w, hgt), probeStartup);
    const std::string path = h.documentsDir() + "/shot.png";
    h.run("screenshot " + path);
    ASSERT_TRUE(h.errors().empty()) << h.errors()[0];
    SDL_Surface* png = IMG_Load(path.c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    // The picture has the window's own size in pixels, whatever its shape, and not the size of the
    // content.
    EXPECT_EQ(png->w, w);
    EXPECT_EQ(png->h, hgt);
    SDL_FreeSurface(png);
  }
}

TEST(Screenshot, AHeadlessRunMakesItsRendererOnlyForTheFirstScreenshot) {
  Harness h({}, probeStartup);
  // Touches, steps and a dump are all worked out without drawing, so none of them may bring the
  // renderer into being.
  h.run("tap 240 160\nframes 30\ndump");
  EXPECT_EQ(platform::impl::state().renderer, nullptr) << "nothing has been drawn yet";
  const std::string path = h.documentsDir() + "/shot.png";
  h.run("screenshot " + path);
  ASSERT_TRUE(h.errors().empty()) << h.errors()[0];
  SDL_Renderer* made = platform::impl::state().renderer;
  EXPECT_NE(made, nullptr);
  h.run("frames 3\nscreenshot " + path);
  EXPECT_EQ(platform::impl::state().renderer, made) << "made once, then kept";
}

// A screenshot that cannot be written whole is an error of its line, never a cut-off file told as saved, and the
// run goes on: the next screenshot is made.
TEST(Screenshot, AFileThatCannotBeWrittenWholeIsAnErrorOfItsLine) {
  struct Case {
    const char* what;
    std::function<std::string(const fs::path& folder)> path;
    const char* why;
  };
  const Case cases[] = {
      {"no file named", [](auto&) { return std::string(); }, "usage: screenshot FILE.png"},
      {"a missing folder", [](auto& folder) { return (folder / "missing" / "shot.png").string(); },
       "No such file or directory"},
      {"a full disk", [](auto&) { return std::string("/dev/full"); }, "No space left on device"},
      {"a folder in its place",
       [](auto& folder) {
         fs::create_directory(folder / "shot.png");
         return (folder / "shot.png").string();
       },
       "a folder is in its place"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h({}, probeStartup);
    const fs::path folder = h.documentsDir();
    h.run("screenshot " + c.path(folder));
    ASSERT_EQ(h.errors().size(), 1u);
    EXPECT_EQ(h.errors()[0].rfind("line 1: ", 0), 0u) << h.errors()[0];
    EXPECT_NE(h.errors()[0].find(c.why), std::string::npos) << h.errors()[0];
    // Nothing left beside it, and the next one is made.
    for (const auto& e : fs::directory_iterator(folder))
      EXPECT_FALSE(e.path().filename().string().ends_with(".tmp")) << e.path();
    h.run("screenshot " + (folder / "next.png").string());
    EXPECT_EQ(h.errors().size(), 1u) << h.errors().back();
    SDL_Surface* png = IMG_Load((folder / "next.png").c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, screen().pixelWidth);
    SDL_FreeSurface(png);
  }
}

// ---- Window pixels to content ----

TEST(Screen, PixelsMapBackToContentThroughTheLetterbox) {
  const std::pair<int, int> sizes[] = {{1440, 960}, {1920, 1080}, {1024, 768}, {480, 320}};
  for (auto [w, hgt] : sizes) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(hgt));
    setScreenPixels(w, hgt);
    const Screen& s = screen();
    // Pixel 0,0 is the window's corner, not the content's, so it may lie at a negative content
    // position. The comparison is with the visible edges, which take in the strips beside the
    // content.
    const Point corner = platform::impl::pixelsToContent(0, 0);
    EXPECT_NEAR(corner.x, s.minVisibleX, 1e-3);
    EXPECT_NEAR(corner.y, s.minVisibleY, 1e-3);
    const Point far = platform::impl::pixelsToContent(static_cast<float>(w), static_cast<float>(hgt));
    EXPECT_NEAR(far.x, s.maxVisibleX, 1e-3);
    EXPECT_NEAR(far.y, s.maxVisibleY, 1e-3);
    // The strips are equal on opposite sides, so the middle of the window is the middle of the
    // content whatever the shape.
    const Point mid = platform::impl::pixelsToContent(w / 2.f, hgt / 2.f);
    EXPECT_NEAR(mid.x, 240, 1e-3);
    EXPECT_NEAR(mid.y, 160, 1e-3);
  }
}

// ---- Documents, assets, platform information ----

TEST(Documents, WriteReplacesWholeAndLeavesNoTemporaryFile) {
  Harness h;
  EXPECT_FALSE(platform::readDocument("savefile2.mdk").has_value());
  ASSERT_TRUE(platform::writeDocument("savefile2.mdk", "first, and rather longer"));
  // The second text is shorter on purpose: written over the first without replacing it, it would
  // leave the first one's tail behind.
  ASSERT_TRUE(platform::writeDocument("savefile2.mdk", "second"));
  EXPECT_EQ(platform::readDocument("savefile2.mdk"), "second");
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(h.documentsDir())) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"savefile2.mdk"});
  // The length is given because the text holds a zero byte. Built from the literal alone, the
  // string would end after the "a" and the test would prove nothing about binary data.
  const std::string binary("a\0b\xff", 4);
  ASSERT_TRUE(platform::writeDocument("raw", binary));
  EXPECT_EQ(platform::readDocument("raw"), binary);
}

TEST(Documents, AFailedWriteLeavesTheOldFile) {
  Harness h;
  ASSERT_TRUE(platform::writeDocument("save", "kept"));
  fs::create_directory(testsupport::ownTemporaryFile(h.documentsDir() + "/save"));  // it cannot be made
  EXPECT_FALSE(platform::writeDocument("save", "lost"));
  EXPECT_EQ(platform::readDocument("save"), "kept");
  EXPECT_FALSE(platform::writeDocument("missing/save", "x"));
}

// Whatever lies in a document's place, a read or a write never blocks, never goes through a link and never
// touches a file outside the folder; a write that cannot be made is told once.
TEST(Documents, OnlyPlainFilesInTheFolderAreReadOrWritten) {
  using platform::WriteMode;
  testsupport::TempFolder elsewhere{"zorbic-elsewhere"};
  const fs::path outside = elsewhere / "notes.txt";
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    bool readable, replaceable, appendable;
  };
  const Case cases[] = {
      {"nothing", [](const fs::path&) {}, false, true, true},
      {"a plain file", [](const fs::path& p) { std::ofstream(p) << "old\n"; }, true, true, true},
      {"a pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, false, true, false},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, false, false, false},
      {"a link out of the folder", [&](const fs::path& p) { fs::create_symlink(outside, p); }, false, true, false},
      {"a dangling link", [](const fs::path& p) { fs::create_symlink("gone/file", p); }, false, true, false},
      {"a link to a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, false, true, false},
  };
  for (const Case& c : cases) {
    for (const WriteMode mode : {WriteMode::Replace, WriteMode::Append}) {
      SCOPED_TRACE(std::string(c.what) + (mode == WriteMode::Replace ? ", replaced" : ", appended to"));
      Harness h;
      std::vector<std::string> told;
      platform::setDiagnosticOutput([&](const std::string& line) { told.push_back(line); });
      std::ofstream(outside, std::ios::trunc) << "not a document";
      const fs::path path = fs::path(h.documentsDir()) / "analytics.jsonl";
      c.make(path);

      EXPECT_EQ(platform::readDocument("analytics.jsonl").has_value(), c.readable);
      const bool written = platform::writeDocument("analytics.jsonl", "line\n", mode);
      EXPECT_EQ(platform::writeDocument("analytics.jsonl", "line\n", mode), written);
      const bool expected = mode == WriteMode::Replace ? c.replaceable : c.appendable;
      EXPECT_EQ(written, expected);
      if (expected) {
        const std::string before = mode == WriteMode::Append && c.readable ? "old\n" : "";
        EXPECT_EQ(platform::readDocument("analytics.jsonl"),
                  mode == WriteMode::Append ? before + "line\nline\n" : "line\n");
        EXPECT_TRUE(told.empty()) << told.front();
      } else {
        ASSERT_EQ(told.size(), 1u) << "told once, for two failed writes";
        EXPECT_NE(told[0].find("analytics.jsonl"), std::string::npos) << told[0];
      }
      std::ifstream in(outside);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a document");
      EXPECT_FALSE(fs::exists(testsupport::ownTemporaryFile(path)));
    }
  }
}

TEST(Documents, NamesStayInTheFolderAndReadsHaveALimit) {
  Harness h;
  for (const char* name : {"", ".", "..", "../escape", "sub/file", "/etc/passwd"}) {
    EXPECT_FALSE(platform::writeDocument(name, "x")) << name;
    EXPECT_FALSE(platform::readDocument(name).has_value()) << name;
  }
  EXPECT_FALSE(fs::exists(fs::path(h.documentsDir()).parent_path() / "escape"));
  ASSERT_TRUE(platform::writeDocument("big", std::string(1000, 'b')));
  // The limit is inclusive: 1000 bytes pass a limit of 1000. One byte over gives no document at
  // all and not a shortened one.
  EXPECT_EQ(platform::readDocument("big", 1000)->size(), 1000u);
  EXPECT_FALSE(platform::readDocument("big", 999).has_value());
  EXPECT_TRUE(platform::documentExists("big"));
  EXPECT_FALSE(platform::documentExists("none"));
  fs::create_symlink("gone", fs::path(h.documentsDir()) / "broken");
  // It asks whether the name is taken, not whether it can be read, so a link that leads nowhere
  // counts as existing.
  EXPECT_TRUE(platform::documentExists("broken"));
}

// Writes started for the writer thread are made in the order asked, whatever the game's own writes of the same
// name do in between, and are on disk when the engine is torn down right after asking (as a game that ends).
TEST(Documents, StartedWritesAreMadeInTheOrderAskedAndSurviveATeardown) {
  using platform::startDocumentWrite;
  using platform::writeDocument;
  testsupport::TempFolder folder{"zorbic-writer"};
  HarnessOptions o;
  o.documentsDir = folder.string();
  struct Case {
    const char* what;
    std::function<void()> writes;
    std::string onDisk;
  };
  const Case cases[] = {
      {"two started writes",
       [] {
         startDocumentWrite("save", "first, and rather longer");
         startDocumentWrite("save", "2nd");
       },
       "2nd"},
      {"a started write, then the game's own",
       [] {
         startDocumentWrite("save", "started");
         writeDocument("save", "own");
       },
       "own"},
      {"the game's own write, then a started one",
       [] {
         writeDocument("save", "own");
         startDocumentWrite("save", "started");
       },
       "started"},
      {"many started writes while the writer is busy",
       [] {
         for (int i = 0; i < 40; ++i)
           startDocumentWrite("save", std::string(static_cast<size_t>(i), 'x') + std::to_string(i));
       },
       std::string(39, 'x') + "39"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(folder / "save");
    {
      Harness h(o);
      c.writes();
    }
    std::ifstream in(folder / "save", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.onDisk);
    EXPECT_FALSE(fs::exists(testsupport::ownTemporaryFile(folder / "save")));
  }
  // The game's own read of the name waits for the write started before it.
  Harness h(o);
  startDocumentWrite("save", "read back");
  EXPECT_EQ(platform::readDocument("save"), "read back");
}

// A started write that cannot be made is told once, by the game's own thread, when the writer is waited for.
TEST(Documents, AStartedWriteThatFailsIsToldOnceByTheGameThread) {
  Harness h;
  std::vector<std::pair<std::string, std::thread::id>> told;
  platform::setDiagnosticOutput([&](const std::string& line) { told.emplace_back(line, std::this_thread::get_id()); });
  fs::create_directory(h.documentsDir() + "/save");  // a folder in its place
  platform::startDocumentWrite("save", "a");
  platform::startDocumentWrite("save", "b");
  platform::finishDocumentWrites();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].first.find("'save'"), std::string::npos) << told[0].first;
  EXPECT_NE(told[0].first.find("folder"), std::string::npos) << told[0].first;
  EXPECT_EQ(told[0].second, std::this_thread::get_id());
  EXPECT_TRUE(fs::is_directory(h.documentsDir() + "/save"));
  EXPECT_FALSE(fs::exists(testsupport::ownTemporaryFile(h.documentsDir() + "/save")));
  platform::startDocumentWrite("../escape", "x");  // not a name in the folder: told at once
  ASSERT_EQ(told.size(), 2u);
  EXPECT_NE(told[1].first.find("not a plain file name"), std::string::npos) << told[1].first;
}

TEST(Documents, TheFolderIsMadeWhenMissing) {
  // The process number keeps two test runs on one machine out of each other's folder.
  const fs::path root = fs::temp_directory_path() / ("zorbic-docs-test-" + std::to_string(::getpid()));
  HarnessOptions o;
  // Two levels are missing, so the folder must be made with its parents. The slash at the end is
  // there to be dropped from the name the engine reports.
  o.documentsDir = (root / "deeper" / "still").string() + "/";
  {
    Harness h(o);
    EXPECT_EQ(platform::documentsDir(), (root / "deeper" / "still").string());
    EXPECT_TRUE(fs::is_directory(root / "deeper" / "still"));
  }
  fs::remove_all(root);
}

TEST(Platform, NamesVersionsAndAssetsFollowTheOptions) {
  {
    HarnessOptions o;
    o.platform = "Android";
    o.platformVersion = "4.4";
    o.assetDir = "/opt/zorbic/assets/";
    Harness h(o);
    EXPECT_EQ(platform::platformName(), "Android");
    EXPECT_EQ(platform::platformVersion(), "4.4");
    EXPECT_EQ(platform::assetPath("Calendar.png"), "/opt/zorbic/assets/Calendar.png");
    EXPECT_EQ(platform::assetPath("clips/Promo/clip.json"), "/opt/zorbic/assets/clips/Promo/clip.json");
    EXPECT_TRUE(platform::onVirtualClock());
    EXPECT_FALSE(platform::inWindow());
  }
  HarnessOptions o;
  o.platform = "";
  o.platformVersion = "";
  Harness h(o);
  EXPECT_EQ(platform::platformName(), SDL_GetPlatform());
  EXPECT_FALSE(platform::platformVersion().empty());
  ::setenv("ZORBIC_ASSETS", "/elsewhere", 1);
  EXPECT_EQ(platform::assetPath("a.png"), "/elsewhere/a.png");
  ::unsetenv("ZORBIC_ASSETS");
  EXPECT_EQ(platform::assetPath("a.png"), std::string(ZORBIC_TEST_ASSET_DIR) + "/a.png");
}

// A library opened while the game runs: the first of its names that opens, and its functions found by name; when
// none opens, or one lacks a function, the player is told which library and what goes without it, and the game
// gets nothing to call.
TEST(Platform, ARunTimeLibraryThatCannotBeUsedIsToldWithWhatGoesWithoutIt) {
  struct MathTable {
    double (*cos)(double) = nullptr;
  };
  struct Case {
    const char* name;
    std::initializer_list<const char*> files;
    const char* function;
    bool opens;
    const char* told;  // the line told, or nullptr for none
  };
  const Case cases[] = {
      {"the first file opens", {"libm.so.6", "libzorbic-nowhere.so.0"}, "cos", true, nullptr},
      {"a later file opens", {"libzorbic-nowhere.so.0", "libm.so.6"}, "cos", true, nullptr},
      {"no file opens",
       {"libzorbic-nowhere.so.0", "libzorbic-nowhere-either.so.0"},
       "cos",
       false,
       "Maths cannot be opened (libzorbic-nowhere.so.0): the test goes on without it"},
      {"a function is missing",
       {"libm.so.6"},
       "zorbic_no_such_function",
       false,
       "Maths lacks a function the game uses (an older version?): the test goes on without it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> told;
    platform::setDiagnosticOutput([&](const std::string& line) { told.push_back(line); });
    const MathTable* table = platform::openFunctions<MathTable>(
        c.files, [&](MathTable& t, void* library) { return platform::findFunction(library, c.function, t.cos); },
        {"Maths", "the test goes on without it"});
    platform::setDiagnosticOutput(nullptr);
    EXPECT_EQ(table != nullptr, c.opens);
    if (table != nullptr) {
      EXPECT_DOUBLE_EQ(table->cos(0.0), 1.0);
      delete table;  // the game keeps its tables for the whole process; a test gives its own back
    }
    EXPECT_EQ(told, c.told ? std::vector<std::string>{c.told} : std::vector<std::string>{});
  }
}

// The engine belongs to the thread that started it: in a debug build, any other thread entering it ends the
// program, saying what it touched. A thread it was handed to may use it, and the starting thread takes it back.
TEST(EngineThreadDeathTest, OnlyTheThreadThatOwnsTheEngineMayTouchIt) {
#ifdef NDEBUG
  GTEST_SKIP() << "checked in debug builds only";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* what;
    std::function<void()> touch;
  };
  const Case cases[] = {
      {"a step", [] { step(); }},
      {"a display object made", [] { newGroup(nullptr); }},
      {"a timer, transition or listener made", [] { performWithDelay(10, [] {}); }},
      {"a touch", [] { injectTouch(Phase::Began, 10, 10); }},
      {"a change of scene", [] { gotoScene("Probe"); }},
      {"a protocol command", [] { platform::runCommandLine("wait 10", 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_DEATH(
        {
          Harness h({}, probeStartup);
          std::thread(c.touch).join();
        },
        std::string(c.what) + " from a thread that does not own the engine");
  }

  Harness h({}, probeStartup);
  std::thread([] {
    detail::ownEngine();
    step();
    newGroup(nullptr);
  }).join();
  detail::ownEngine();
  h.run("tap 240 160\nwait 100");
  EXPECT_EQ(gProbe.touches.size(), 2u) << "the engine came back to its thread whole";
}

TEST(Platform, ShutdownLeavesTheEngineReadyToStartAgain) {
  // The second round is the real test: touches, scenes or handlers left from the first would
  // change its counts.
  for (int run = 0; run < 2; ++run) {
    Harness h({}, probeStartup);
    h.run("tap 240 160\nwait 100");
    EXPECT_EQ(gProbe.touches.size(), 2u);
    EXPECT_EQ(h.dump()["scene"], "Probe");
  }
}

// A run that drew leaves nothing of its drawing behind when it ends, and gives the heap it freed back, so one process
// that runs the game again and again (the tests, the benchmarks) does not grow with every run.
TEST(Platform, ShutdownReleasesTheRunsPicturesAndGivesItsFreedMemoryBack) {
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run + 1));
    // The count runs for the whole process, so only its growth over this round says anything.
    const long givenBack = detail::freedMemoryGivenBack();
    {
      Harness h({}, [] {
        probeStartup();
        // Visible, unlike the Calendar.png in the probe scene, so the screenshot has to load it.
        // Both name the same file, and one picture is held for the two.
        newImage(nullptr, "Calendar.png", 240, 160);
      });
      h.run("screenshot " + h.documentsDir() + "/shot.png");
      ASSERT_TRUE(h.errors().empty()) << h.errors()[0];
      EXPECT_EQ(detail::heldPictures().size(), 1u);
      EXPECT_NE(detail::heldPictures().begin()->second, nullptr) << "the picture was drawn";
    }
    // Checked after the block, because the harness shuts the engine down at its end.
    EXPECT_TRUE(detail::heldPictures().empty()) << "the pictures went with the renderer";
    EXPECT_EQ(detail::freedMemoryGivenBack(), givenBack + 1);
  }
}

// ---- The headless runner itself ----

TEST(Runner, ReadsTheScriptUntilExitAndReturnsCleanly) {
  const fs::path dir = fs::temp_directory_path() / ("zorbic-runner-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path script = dir / "run.txt";
  std::ofstream(script) << "# the probe, tapped\ntap 240 160\ndump\nscreenshot " << (dir / "shot.png").string()
                        << "\nexit\ndump\n";
  std::vector<std::string> out;
  platform::setProtocolOutput([&](const std::string& line) { out.push_back(line); });
  platform::Options o;
  o.setHeadless();
  o.seed = 5;
  o.width = 960;
  o.height = 640;
  o.documentsDir = (dir / "docs").string();
  o.script = script.string();
  EXPECT_EQ(platform::run(o, probeStartup), 0);
  EXPECT_EQ(gProbe.touches.size(), 2u);
  EXPECT_EQ(gProbe.appEvents, std::vector<platform::AppEvent>{platform::AppEvent::Exit});
  ASSERT_EQ(out.size(), 1u);  // nothing after exit
  EXPECT_EQ(nlohmann::json::parse(out[0])["scene"], "Probe");
  SDL_Surface* png = IMG_Load((dir / "shot.png").string().c_str());
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->w, 960);
  SDL_FreeSurface(png);

  o.script = (dir / "missing.txt").string();
  testing::internal::CaptureStderr();
  EXPECT_NE(platform::run(o, probeStartup), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("missing.txt"), std::string::npos);

  platform::setProtocolOutput(nullptr);
  detail::resetForTests();
  fs::remove_all(dir);
}
