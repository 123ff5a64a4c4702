// The run clock, the lives and the flying number, the HUD, the continue offer and its decisions, the mirror flip.

#include <cmath>

#include "core/admanager.h"
#include "core_game_fixture.h"

namespace {

using coretest::Game;
using coretest::sightings;

using RunClock = Game;

TEST_F(RunClock, TicksOncePerSecondAndASecondStartDoesNotDoubleIt) {
  launch();
  startMainTimer();
  startMainTimer();
  run("frames 59");
  EXPECT_EQ(getTime(), 0);
  run("frames 1");
  EXPECT_EQ(getTime(), 1);
  run("frames 120");
  EXPECT_EQ(getTime(), 3);
  EXPECT_EQ(dump()["hud"]["time"], "Time: 3");
}

TEST_F(RunClock, ARestartCountsAFullSecondFromTheStartAndDropsThePartSecond) {
  launch();
  startMainTimer();
  run("frames 90");  // 1.5 s: one tick, half a second towards the next
  stopMainTimer();
  stopMainTimer();
  run("frames 300");
  EXPECT_EQ(getTime(), 1);
  startMainTimer();
  run("frames 59");
  EXPECT_EQ(getTime(), 1);
  run("frames 1");
  EXPECT_EQ(getTime(), 2);
}

TEST_F(RunClock, ResetSetsClockLivesAndCountButLeavesTheRestAlone) {
  launch();
  startRunOnQuestion3("mirror", 4);
  run("wait 3000");
  resetGameComponents();
  EXPECT_EQ(getTime(), 0);
  EXPECT_EQ(getLives(), 10);
  EXPECT_EQ(numberOfQuestions, 0);
  EXPECT_EQ(currentQuestion, 3);
  EXPECT_EQ(playerMode, "mirror");
  EXPECT_TRUE(wantsMirrorMode);
  const auto d = dump();
  EXPECT_EQ(d["hud"]["time"], "Time: 0");
  EXPECT_EQ(d["hud"]["lives"], "Lives: 10");
  run("frames 60");  // the clock was not stopped
  EXPECT_EQ(getTime(), 1);
}

using Hud = Game;

TEST_F(Hud, SitsInTheCornersOfTheVisibleAreaInGreen) {
  options.width = 1920;  // 16:9: bleed bands left and right
  options.height = 1080;
  launch();
  ASSERT_LT(minVisibleX, 0);
  ASSERT_EQ(HUD->numChildren(), 3);
  const auto* time = static_cast<const eng::Text*>(HUD->child(0));
  const auto* lives = static_cast<const eng::Text*>(HUD->child(1));
  const auto* button = HUD->child(2);
  ASSERT_EQ(time->kind(), eng::Kind::Text);
  ASSERT_EQ(lives->kind(), eng::Kind::Text);
  ASSERT_EQ(button->kind(), eng::Kind::Image);
  EXPECT_EQ(time->text(), "Time: 0");
  EXPECT_EQ(lives->text(), "Lives: 5");
  EXPECT_EQ(static_cast<const eng::Image*>(button)->file(), "AnswerButton.png");
  EXPECT_EQ(time->fontSize(), 20);
  EXPECT_EQ(time->font(), "123Marker");

  showHUD();
  const eng::Bounds t = time->contentBounds(), l = lives->contentBounds(), b = button->contentBounds();
  EXPECT_NEAR(t.xMin, minVisibleX + 10, 0.01);
  EXPECT_NEAR(l.xMax, maxVisibleX - 10, 0.01);
  EXPECT_NEAR(t.centerY(), minVisibleY + 15, 0.01);
  EXPECT_NEAR(l.centerY(), minVisibleY + 15, 0.01);
  EXPECT_NEAR(b.centerX(), maxVisibleX - 35, 0.01);
  EXPECT_NEAR(b.centerY(), maxVisibleY - 35, 0.01);
  EXPECT_NEAR(b.width(), 52, 0.01);
  EXPECT_NEAR(b.height(), 52, 0.01);
  for (const auto* text : {time, lives}) EXPECT_EQ(text->fillColor(), (eng::Color{0, 200, 0}));

  // Growing texts keep their outer edges.
  setGameLives(-123);
  EXPECT_NEAR(lives->contentBounds().xMax, maxVisibleX - 10, 0.01);
}

TEST_F(Hud, HidingFadesTheChildrenNotTheGroup) {
  launch();
  EXPECT_FALSE(dump()["hud"]["visible"]);  // built hidden
  showHUD();
  EXPECT_TRUE(dump()["hud"]["visible"]);
  hideHUD();
  EXPECT_EQ(HUD->alpha, 1);
  for (int i = 0; i < HUD->numChildren(); ++i) EXPECT_EQ(HUD->child(i)->alpha, 0) << i;
}

// The texts let touches through to the scene; the answer button takes them, and only while it is shown.
TEST_F(Hud, OnlyTheShownAnswerButtonTakesTouches) {
  launch();
  int answerTouches = 0;
  setAnswerButtonHandler([&] { ++answerTouches; });
  goTo("probe_question1");

  struct Case {
    bool shown;
    float x, y;
    int sceneTouches, answerTouches;
  };
  const float bx = maxVisibleX - 35, by = maxVisibleY - 35;
  const Case cases[] = {
      {true, minVisibleX + 40, minVisibleY + 15, 1, 0},  // time text
      {true, maxVisibleX - 40, minVisibleY + 15, 1, 0},  // lives text
      {true, bx, by, 0, 1},                              // answer button
      {false, bx, by, 1, 0},                             // hidden answer button
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tap " << c.x << "," << c.y << (c.shown ? " shown" : " hidden"));
    c.shown ? showHUD() : hideHUD();
    coretest::sceneTouches() = 0;
    answerTouches = 0;
    run("tap " + std::to_string(c.x) + " " + std::to_string(c.y));
    EXPECT_EQ(coretest::sceneTouches(), c.sceneTouches);
    EXPECT_EQ(answerTouches, c.answerTouches);
  }
  setAnswerButtonHandler(nullptr);
}

// A scene that forgets to take the HUD along destroys it with itself; the run goes on without it.
TEST_F(Hud, ASceneThatDropsTheHudDoesNotTakeTheRunWithIt) {
  struct Forgetful : eng::Scene {};
  static const bool registered =
      (eng::registerScene("probe_forgetful", [] { return std::make_unique<Forgetful>(); }), true);
  ASSERT_TRUE(registered);
  launch();
  startRunOnQuestion3("normal", 5);
  goTo("probe_forgetful");
  run("wait 2000");  // the old scene and the HUD in it are gone; the clock ticks on
  EXPECT_EQ(getTime(), 2);
  setGameLives(4);
  showHUD();
  loseLife(1);
  EXPECT_EQ(getLives(), 3);
  const auto hud = dump()["hud"];
  ASSERT_FALSE(hud.is_null()) << "the HUD is on screen";
  EXPECT_EQ(hud["lives"], "Lives: 3");
}

using LoseLife = Game;

const eng::Text* flyingNumber() {
  for (int i = eng::stage().numChildren() - 1; i >= 0; --i) {
    const eng::DisplayObject* o = eng::stage().child(i);
    if (o->kind() == eng::Kind::Text) return static_cast<const eng::Text*>(o);
  }
  return nullptr;
}

TEST_F(LoseLife, TheNewCountFliesToTheTopRightCornerAndGoes) {
  launch();
  startRunOnQuestion3("normal", 3);
  loseLife(1);
  EXPECT_EQ(getLives(), 2);
  EXPECT_EQ(dump()["hud"]["lives"], "Lives: 2");

  const eng::Text* number = flyingNumber();
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->parent(), &eng::stage());  // outside any scene
  EXPECT_EQ(number->text(), "2");
  EXPECT_EQ(number->fontSize(), 200);
  EXPECT_EQ(number->xScale, 0.5f);
  EXPECT_EQ(number->fillColor(), (eng::Color{255, 0, 0}));
  EXPECT_NEAR(number->x, WIDTH / 2, 0.01);
  EXPECT_NEAR(number->y, HEIGHT / 2, 0.01);

  eng::Ref<eng::Text> ref = number;
  run("frames 45");  // half way, at an even pace
  EXPECT_NEAR(ref->x, WIDTH * 0.75, 1);
  EXPECT_NEAR(ref->y, HEIGHT * 0.25, 1);
  EXPECT_NEAR(ref->alpha, 0.5, 0.02);
  EXPECT_NEAR(ref->rotation, 90, 2);
  run("frames 46");
  EXPECT_FALSE(ref);
  EXPECT_FALSE(dump()["continueOffer"]);
}

TEST_F(LoseLife, PlaysTheBuzzerWhenSoundsAreOn) {
  launch();
  shouldPlaySounds = true;
  startRunOnQuestion3("normal", 3);
  dump();
  loseLife(1);
  EXPECT_EQ(dump()["sounds"], nlohmann::json::array({"incorrect"}));
  shouldPlaySounds = false;
}

// With no video to offer, the run ends at once; more lives lost than left shows the negative count first.
TEST_F(LoseLife, WithNoVideoTheRunEndsOnItsEndScreenWhichSeesTheFinishedRun) {
  struct Case {
    std::string mode;
    int lives, lost;
    std::string endScreen;
    bool snowingWhenBuilt;  // game over starts the snow before its change; game complete after it
  };
  const Case cases[] = {
      {"normal", 1, 1, "probe_gameover", true},
      {"suddendeath", 1, 3, "probe_gameover", true},
      {"mirror", 2, 5, "probe_gameover", true},
      {"endurance", 1, 1, "probe_gamecomplete", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    launch();
    run("ads unavailable");
    startRunOnQuestion3(c.mode, c.lives);
    run("wait 2900");  // 3 seconds on the clock, counting the scene change
    ASSERT_EQ(getTime(), 3);
    stopSnowfall();
    sightings().clear();

    loseLife(c.lost);

    ASSERT_EQ(sightings().size(), 1u);
    const coretest::Sighting& seen = sightings()[0];
    EXPECT_EQ(seen.scene, c.endScreen);
    EXPECT_EQ(seen.time, 3);
    EXPECT_EQ(seen.lives, c.lives - c.lost);
    EXPECT_EQ(seen.questions, 3);
    EXPECT_EQ(seen.mode, c.mode);
    EXPECT_TRUE(seen.hudVisible);
    EXPECT_EQ(seen.snowing, c.snowingWhenBuilt);

    const auto d = dump();
    EXPECT_EQ(d["scene"], c.endScreen);
    EXPECT_FALSE(d["continueOffer"]);
    EXPECT_FALSE(d["hud"]["visible"]);
    EXPECT_EQ(d["time"], 0);
    EXPECT_EQ(d["lives"], 10);
    EXPECT_EQ(d["numberOfQuestions"], 0);
    EXPECT_EQ(d["playerMode"], c.mode);
    EXPECT_TRUE(snow::isSnowing());
    run("wait 3000");
    EXPECT_EQ(getTime(), 0);  // the clock is stopped
  }
}

using ContinueOffer = Game;

// Where the offer's parts lie: the content centre, the top-right corner of the visible area.
TEST_F(ContinueOffer, IsBuiltOnTopOfEverythingWhenAVideoIsAvailable) {
  launch();
  startRunOnQuestion3("normal", 1);
  run("wait 2000");
  loseLife(1);
  run("frames 30");
  EXPECT_EQ(getTime(), 2);  // stopped at once

  const auto d = dump();
  EXPECT_TRUE(d["continueOffer"]);
  EXPECT_TRUE(d["hud"]["visible"]);  // under the offer
  EXPECT_EQ(d["scene"], "probe_question3");

  const auto title = objectsShowing(d, " Keep Playing?");
  const auto close = objectsShowing(d, "CloseButton.png");
  const auto revive = objectsShowing(d, "LargeRevive.png");
  const auto button = objectsShowing(d, "ButtonRed.png");
  const auto label = objectsShowing(d, "Watch Video Ad");
  ASSERT_EQ(title.size(), 1u);
  ASSERT_EQ(close.size(), 1u);
  ASSERT_EQ(revive.size(), 1u);
  ASSERT_EQ(button.size(), 1u);
  ASSERT_EQ(label.size(), 1u);
  EXPECT_NEAR(title[0]["y"].get<double>(), HEIGHT / 2 - 100, 0.5);
  EXPECT_NEAR(title[0]["x"].get<double>(), WIDTH / 2 - 3, 3);  // the leading blank shifts the ink
  EXPECT_NEAR(close[0]["x"].get<double>(), maxVisibleX - 31, 0.01);
  EXPECT_NEAR(close[0]["y"].get<double>(), minVisibleY + 31, 0.01);
  EXPECT_NEAR(revive[0]["w"].get<double>(), 188 * 1.2, 0.01);
  EXPECT_NEAR(revive[0]["h"].get<double>(), 77 * 1.2, 0.01);
  EXPECT_NEAR(button[0]["x"].get<double>(), WIDTH / 2, 0.01);
  EXPECT_NEAR(button[0]["y"].get<double>(), HEIGHT / 2 + 100, 0.01);
  EXPECT_NEAR(label[0]["y"].get<double>(), HEIGHT / 2 + 100, 1);
  EXPECT_TRUE(close[0]["touchable"]);
  EXPECT_TRUE(button[0]["touchable"]);

  // The veil swallows every touch: the scene beneath hears nothing.
  coretest::sceneTouches() = 0;
  run("tap 100 200\ntap " + std::to_string(minVisibleX + 2) + " " + std::to_string(maxVisibleY - 2));
  EXPECT_EQ(coretest::sceneTouches(), 0);
  EXPECT_TRUE(isContinueOfferShowing());
}

TEST_F(ContinueOffer, OnlyACompletedVideoContinuesTheRunInTheSameQuestion) {
  launch();
  shouldPlaySounds = true;
  startRunOnQuestion3("suddendeath", 1);
  run("wait 1000");
  loseLife(1);
  dump();
  sightings().clear();

  const std::string tapVideo = "tap 240 260";
  for (const char* outcome : {"failed", "skipped"}) {
    SCOPED_TRACE(outcome);
    run(tapVideo);
    auto d = dump();
    EXPECT_EQ(d["video"], "showing");
    EXPECT_EQ(d["sounds"], nlohmann::json::array({"click"}));
    run(std::string("video ") + outcome);
    d = dump();
    EXPECT_TRUE(d["video"].is_null());
    EXPECT_TRUE(d["continueOffer"]);
    EXPECT_TRUE(sightings().empty());
  }

  run(tapVideo + "\nvideo completed");
  const auto d = dump();
  EXPECT_FALSE(d["continueOffer"]);
  EXPECT_TRUE(d["video"].is_null());
  ASSERT_EQ(sightings().size(), 1u);
  EXPECT_EQ(sightings()[0].scene, "probe_question3");  // rebuilt from its start...
  EXPECT_EQ(sightings()[0].lives, 10);                 // ...with 10 lives, even in Sudden Death
  EXPECT_EQ(sightings()[0].questions, 4);              // and counted again
  EXPECT_TRUE(sightings()[0].hudVisible);
  EXPECT_EQ(d["playerMode"], "suddendeath");

  run("wait 2000");
  EXPECT_EQ(getTime(), 3);  // the clock runs again
  shouldPlaySounds = false;
}

// The close button refuses; in a Mirror run the whole offer is mirrored, the close button with it.
TEST_F(ContinueOffer, CloseRoutesToTheEndScreenOfTheMode) {
  struct Case {
    std::string mode;
    std::string endScreen;
  };
  const Case cases[] = {
      {"normal", "probe_gameover"},
      {"mirror", "probe_gameover"},
      {"endurance", "probe_gamecomplete"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    launch();
    startRunOnQuestion3(c.mode, 1);
    run("wait 4000");
    loseLife(1);
    sightings().clear();

    const float closeX = maxVisibleX - 31, closeY = minVisibleY + 31;
    const float onScreenX = c.mode == "mirror" ? WIDTH - closeX : closeX;
    EXPECT_NEAR(objectsShowing(dump(), "CloseButton.png")[0]["x"].get<double>(), onScreenX, 0.01);
    run("tap " + std::to_string(onScreenX) + " " + std::to_string(closeY));

    ASSERT_EQ(sightings().size(), 1u);
    EXPECT_EQ(sightings()[0].scene, c.endScreen);
    EXPECT_EQ(sightings()[0].time, 4);
    EXPECT_EQ(sightings()[0].lives, 0);
    EXPECT_FALSE(isContinueOfferShowing());
    EXPECT_EQ(getTime(), 0);
    EXPECT_EQ(getLives(), 10);
  }
}

TEST_F(ContinueOffer, AVideoCompletedAfterTheOfferIsGonePaysNothing) {
  launch();
  startRunOnQuestion3("normal", 1);
  loseLife(1);
  run("tap 240 260");  // the video starts...
  run("video completed");
  ASSERT_EQ(sightings().size(), 2u);
  // The offer's reward stays pending: another video watched to the end must not continue the run again.
  admanager->service().show("rewardedVideo");
  run("video completed");
  EXPECT_EQ(sightings().size(), 2u);
  EXPECT_EQ(getLives(), 10);
}

// Headless, the video never ends by itself: only the protocol says how it ends.
TEST_F(ContinueOffer, TheDesktopVideoShowsACountdownAndWaitsForTheProtocol) {
  launch();
  startRunOnQuestion3("normal", 1);
  loseLife(1);
  run("tap 240 260");
  auto countdown = [this] {
    const auto d = dump();
    for (const auto& o : d["objects"])
      if (o["text"].is_string() && o["text"].get<std::string>().rfind("Reward in ", 0) == 0) return o["text"];
    return nlohmann::json();
  };
  EXPECT_EQ(countdown(), "Reward in 5");
  run("wait 2500");
  EXPECT_EQ(countdown(), "Reward in 3");
  run("wait 10000");
  EXPECT_EQ(countdown(), "Reward in 0");
  EXPECT_EQ(dump()["video"], "showing");
  run("tap " + std::to_string(maxVisibleX - 25) + " " + std::to_string(minVisibleY + 25));  // its close button
  EXPECT_EQ(dump()["video"], "showing");
  EXPECT_FALSE(admanager->isVideoAvailable());  // one video at a time

  run("video skipped");
  EXPECT_TRUE(newErrors().empty());
  run("video completed\nvideo sideways\nads maybe");
  EXPECT_EQ(newErrors().size(), 3u);  // nothing showing, then two unknown words
  EXPECT_TRUE(isContinueOfferShowing());

  run("ads unavailable");
  EXPECT_FALSE(admanager->isVideoAvailable());
  run("tap 240 260");  // the service reports a failure at once; the offer stays
  EXPECT_TRUE(dump()["video"].is_null());
  EXPECT_TRUE(isContinueOfferShowing());
  run("ads available\ntap 240 260\nvideo completed");
  EXPECT_FALSE(isContinueOfferShowing());
}

using Mirror = Game;

TEST_F(Mirror, FlipsTheStageOnlyInAMirrorRun) {
  launch();
  for (bool mirror : {false, true}) {
    wantsMirrorMode = mirror;
    doMirrorMode();
    EXPECT_EQ(eng::stage().xScale, mirror ? -1 : 1);
    EXPECT_EQ(eng::stage().x, mirror ? WIDTH : 0);
    undoMirrorMode();
    EXPECT_EQ(eng::stage().xScale, 1);
    EXPECT_EQ(eng::stage().x, 0);
  }
}

}  // namespace
