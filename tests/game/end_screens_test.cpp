// The end of a run: the grading scale and the ranks, records and opened modes, coins, the review request, the
// game over screen and the sibling editions banner.

#include <set>

#include "core_game_fixture.h"
#include "progress/currencymanager.h"
#include "promotion/otherthemesbanner.h"
#include "screens/grading.h"

namespace {

using coretest::Game;

// ---- the scale, pure ----

TEST(Grading, TheFirstRowWhoseLimitTheTimeMeets) {
  struct Case {
    int seconds;
    const char* certificate;
    const char* third;
  };
  // Each limit is tried at its last second and one second later: 165 is still an S, 166 an A. The
  // limits are inclusive, and 999 is the last second of D, after which Z has no upper end.
  const Case cases[] = {
      {0, "CertificateS.png", ""},
      {165, "CertificateS.png", ""},
      {166, "CertificateA.png", "time of 165 seconds!"},
      {225, "CertificateA.png", "time of 165 seconds!"},
      {226, "CertificateB.png", "Get a time better than 225 seconds!"},
      {285, "CertificateB.png", "Get a time better than 225 seconds!"},
      {286, "CertificateC.png", "time of 285 or less!"},
      {345, "CertificateC.png", "time of 285 or less!"},
      {346, "CertificateD.png", "Rank C : 345 seconds or less!"},
      {999, "CertificateD.png", "Rank C : 345 seconds or less!"},
      {1000, "CertificateZ.png", "to play games!"},
      {50000, "CertificateZ.png", "to play games!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    const grading::Grade g = grading::gradeFor(c.seconds, false);
    EXPECT_EQ(g.certificate, c.certificate);
    EXPECT_EQ(g.lines[2], c.third);
  }
}

TEST(Grading, EnduranceAlwaysTakesItsOwnRow) {
  // By time alone 10 and 165 would grade as S and 5000 as Z, so a single row for all three shows
  // that the time plays no part.
  for (int seconds : {10, 165, 5000}) {
    const grading::Grade g = grading::gradeFor(seconds, true);
    EXPECT_EQ(g.certificate, "CertificateEndurance.png");
    EXPECT_EQ(g.lines[0], " Think you can reach");
    EXPECT_EQ(g.lines[2], " Go for it!");
  }
}

TEST(Grading, OneRankPerRunTheBestNotYetEarned) {
  struct Case {
    int seconds;
    std::set<std::string> earned;
    const char* expected;  // nullptr: none
  };
  // The search starts at the rank the time deserves and goes down past those already earned. 310
  // seconds deserve a C; with RankC taken, the run earns RankD. 160 seconds with RankS taken earn
  // RankA. When D is taken too there is nothing left, since the search ends there and does not go
  // on to Z.
  const Case cases[] = {
      {300, {}, "RankC"},
      {310, {"RankC"}, "RankD"},
      {160, {"RankS"}, "RankA"},
      {160, {"RankS", "RankA", "RankB", "RankC", "RankD"}, nullptr},
      {1000, {}, "RankZ"},
      {1000, {"RankZ"}, nullptr},
      // Z is earned only by a slow run, never as the rank "below" D.
      {500, {"RankD"}, nullptr},
      {165, {}, "RankS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    // The earned ranks are asked for through a callback, so the rule can be tested without a save.
    const auto rank = grading::rankToEarn(c.seconds, [&](const std::string& k) { return c.earned.count(k) > 0; });
    if (c.expected) {
      ASSERT_TRUE(rank.has_value());
      EXPECT_EQ(*rank, c.expected);
    } else {
      EXPECT_FALSE(rank.has_value()) << *rank;
    }
  }
}

TEST(Grading, TheReviewIsAskedForFromVersionTenPointThree) {
  // The minor number counts only at major version 10: "11" passes without one and "9.3.1" fails in
  // spite of its 3. Text that is no version is refused, and so is "inf", which a floating-point
  // parse would accept as larger than 10.3.
  const std::pair<const char*, bool> cases[] = {
      {"10.3", true},   {"10.3.1", true}, {"16.0", true}, {"11", true}, {"10.2", false},
      {"9.3.1", false}, {"9", false},     {"abc", false}, {"", false},  {"inf", false},
  };
  for (const auto& [version, asks] : cases) EXPECT_EQ(grading::versionAsksForReview(version), asks) << version;
}

// ---- the wallet ----

class Wallet : public Game {};

TEST_F(Wallet, AZeroCreditStoresTheBalanceOnly) {
  launch();
  currencymanager::modifyCurrencyAvailable(0);
  EXPECT_EQ(settings::loadNumber("PlayerCurrency"), 0);
  // loadVar tells a key that was never stored from one that holds zero: a credit of nothing writes
  // the balance but does not create the lifetime sum.
  EXPECT_FALSE(settings::loadVar("LifetimeCurrency").has_value());
  currencymanager::modifyCurrencyAvailable(440);
  currencymanager::modifyCurrencyAvailable(100);
  EXPECT_EQ(settings::loadNumber("PlayerCurrency"), 540);
  // Both sums take each credit: 440 + 100 = 540.
  EXPECT_EQ(settings::loadNumber("LifetimeCurrency"), 540);
}

// ---- the screens, as a run leaves them ----

class EndScreens : public Game {
 protected:
  // A run in `mode` whose clock has run `seconds` and counted `questions`, stopped as Question45 leaves it.
  void finishRun(const std::string& mode, int seconds, int questions) {
    // The mode is set first, since the end screens choose record, rank and text by it.
    playerMode = mode;
    wantsMirrorMode = mode == "mirror";
    setGameLives(10);
    numberOfQuestions = 0;
    startMainTimer();
    // The extra 10 ms carry the clock safely past its last whole second: 300 seconds wait 300010
    // ms and read 300.
    run("wait " + std::to_string(seconds * 1000 + 10));
    // Stopped before the end screen opens, so that the time graded there is the one asked for.
    stopMainTimer();
    hideHUD();
    // Set directly, because no question scene is played here to count them.
    numberOfQuestions = questions;
    doMirrorMode();  // a Mirror run leaves the picture flipped
  }
  void leaveToMenu() {
    run("tap 240 280");  // the Menu button
    run("wait 100");
    // In a helper a failed ASSERT ends only the helper; the calling test carries on, with this
    // failure recorded.
    ASSERT_EQ(eng::currentSceneName(), "menu");
  }
};

TEST_F(EndScreens, SuccessiveNormalRunsKeepTheBestTimeAndEarnOneRankEach) {
  launch();
  finishRun("normal", 300, 44);
  goTo("gamecomplete");
  // The first finished run beats an empty record, and the new time goes both to the save and to
  // the global that mirrors it.
  EXPECT_EQ(settings::loadNumber("BestTime40"), 300);
  EXPECT_EQ(bestTime, 300);
  EXPECT_EQ(settings::loadNumber("ModeMirror"), 1);
  EXPECT_EQ(settings::loadNumber("RankC"), 1);
  // Ten coins for each counted question: 44 make 440, and the second run brings the sum to 880.
  EXPECT_EQ(settings::loadNumber("PlayerCurrency"), 440);
  const auto d = dump();
  EXPECT_EQ(objectsShowing(d, "CertificateC.png").size(), 1u);
  EXPECT_EQ(objectsShowing(d, "time of 285 or less!").size(), 1u);
  EXPECT_EQ(objectsShowing(d, "Time: 300 seconds").size(), 1u);
  leaveToMenu();
  // Leaving for the menu has reset the run, so the next one starts with clock and count at zero.
  EXPECT_EQ(getTime(), 0);
  EXPECT_EQ(numberOfQuestions, 0);

  finishRun("normal", 310, 44);
  goTo("gamecomplete");
  // 310 is slower than 300, so the record stays. It is still a C time, but RankC was earned by the
  // first run, so this one gets RankD.
  EXPECT_EQ(settings::loadNumber("BestTime40"), 300);
  EXPECT_EQ(settings::loadNumber("RankD"), 1);
  EXPECT_EQ(settings::loadNumber("PlayerCurrency"), 880);
}

TEST_F(EndScreens, EachCompletionOpensTheNextModeWhateverTheTime) {
  // Launched once for the whole chain, so the modes opened by earlier runs stay in the save.
  launch();
  const std::pair<const char*, const char*> chain[] = {
      {"normal", "ModeMirror"}, {"mirror", "ModeSuddenDeath"}, {"suddendeath", "ModeEndurance"}};
  for (const auto& [mode, opens] : chain) {
    SCOPED_TRACE(mode);
    // Checked just before the run that should open it; otherwise a mode opened too early would go
    // unnoticed.
    EXPECT_FALSE(settings::loadVar(opens).has_value());
    // 1001 seconds is the slowest grade, Z, and still opens the next mode. As the first time in
    // its mode it also becomes the record.
    finishRun(mode, 1001, 44);
    goTo("gamecomplete");
    EXPECT_EQ(settings::loadNumber(opens), 1);
    // The picture is the right way round again after a Mirror run.
    EXPECT_EQ(eng::stage().xScale, 1);
    leaveToMenu();
  }
  EXPECT_EQ(settings::loadNumber("BestTimeMirror40"), 1001);
  EXPECT_EQ(settings::loadNumber("BestTimeSuddenDeath40"), 1001);
}

TEST_F(EndScreens, AWorseTimeKeepsTheRecordAndStillOpensTheNextMode) {
  struct Case {
    const char* mode;
    const char* recordKey;
    // Points at the global that goes with recordKey, so one loop can compare the saved record and
    // the one in memory for each mode.
    long long* record;
    const char* opens;
  };
  const Case cases[] = {{"normal", "BestTime40", &bestTime, "ModeMirror"},
                        {"mirror", "BestTimeMirror40", &bestTimeMirror, "ModeSuddenDeath"},
                        {"suddendeath", "BestTimeSuddenDeath40", &bestTimeSuddenDeath, "ModeEndurance"}};
  launch();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // The launch has already read the records, so the save and the global must both be set by hand
    // to stand for an earlier run of 200 seconds.
    settings::saveVar(c.recordKey, 200LL);
    *c.record = 200;
    // 50 seconds slower than the record. The mode still has to open, so that step must not depend
    // on a new best time.
    finishRun(c.mode, 250, 44);
    goTo("gamecomplete");
    EXPECT_EQ(settings::loadNumber(c.recordKey), 200);
    EXPECT_EQ(*c.record, 200);
    EXPECT_EQ(settings::loadNumber(c.opens), 1);
    EXPECT_EQ(eng::stage().xScale, 1);
    leaveToMenu();
  }
}

TEST_F(EndScreens, EnduranceIsScoredByQuestionsWithNoRankAndNoMode) {
  launch();
  // 50 seconds would earn RankS in a normal run, so the missing rank keys below come from the mode
  // and not from a slow time. The 60 questions pay 600 coins.
  finishRun("endurance", 50, 60);
  goTo("gamecomplete");
  const auto d = dump();
  EXPECT_EQ(objectsShowing(d, " Game Complete").size(), 1u);
  EXPECT_EQ(objectsShowing(d, "Score: 60 questions").size(), 1u);
  EXPECT_EQ(objectsShowing(d, "CertificateEndurance.png").size(), 1u);
  EXPECT_EQ(settings::loadNumber("BestScoreEndurance"), 60);
  EXPECT_EQ(settings::loadNumber("PlayerCurrency"), 600);
  // loadVar is used so that even a key stored with zero would be caught.
  for (const char* key : {"RankS", "RankA", "RankB", "RankC", "RankD", "RankZ", "ModeMirror"})
    EXPECT_FALSE(settings::loadVar(key).has_value()) << key;
  leaveToMenu();

  // The record rises only for a strictly higher count.
  finishRun("endurance", 50, 60);
  goTo("gamecomplete");
  EXPECT_EQ(bestScoreEndurance, 60);
  leaveToMenu();
  finishRun("endurance", 50, 61);
  goTo("gamecomplete");
  EXPECT_EQ(settings::loadNumber("BestScoreEndurance"), 61);
}

TEST_F(EndScreens, TheReviewIsAskedForOnQualifyingPlatformsOnly) {
  struct Case {
    const char* platform;
    const char* version;
    int requests;
  };
  // The platform and the version must both qualify: Android at 16.0 is refused, as is an iPhone at
  // 9.3.1 or with a version that cannot be read.
  const Case cases[] = {
      {"iPhone OS", "10.3", 1}, {"iPhone OS", "9.3.1", 0}, {"Mac OS X", "16.0", 1},
      {"iPhone OS", "abc", 0},  {"Android", "16.0", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.platform) + " " + c.version);
    options.platform = c.platform;
    options.platformVersion = c.version;
    // A new launch for each row sets the request count back to zero, so the third row sees 1 and
    // not 2.
    launch();
    finishRun("normal", 100, 44);
    goTo("gamecomplete");
    EXPECT_EQ(dump()["reviewRequests"], c.requests);
  }
}

TEST_F(EndScreens, GameOverPaysForTheCountedQuestionsOnce) {
  struct Case {
    int lostAt;  // the question the run was lost in
    int coins;
  };
  // The question a run is lost in does not count: lost in question 11, ten are paid at 10 coins
  // each, and lost in the first, none.
  const Case cases[] = {{1, 0}, {2, 10}, {11, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lostAt);
    launch();
    // Flips the picture as a Mirror run would leave it, so the check on xScale below shows that
    // the screen turned it back.
    wantsMirrorMode = true;
    doMirrorMode();
    numberOfQuestions = c.lostAt - 1;
    goTo("gameover");
    EXPECT_EQ(eng::stage().xScale, 1);
    EXPECT_EQ(settings::loadNumber("PlayerCurrency"), c.coins);
    // A lost run earns a rank of its own, even when it pays no coins.
    EXPECT_EQ(settings::loadNumber("RankF"), 1);
    // Tells the answer sheet which screen to return to.
    EXPECT_EQ(goingToAnswersFrom, "gameover");

    // To the answer sheet and back: the run has been reset, so nothing more is paid.
    numberOfQuestions = 0;
    run("tap 150 280");  // "See Answers"
    run("wait 100");
    const auto d = dump();
    ASSERT_EQ(d["analytics"].size(), 1u);
    EXPECT_EQ(d["analytics"][0]["event"], "GameOver_AnswersLook");
    // The answer sheet may not be registered in the program under test; then only the logged event
    // is checked.
    if (eng::hasScene("answers")) {
      EXPECT_EQ(eng::currentSceneName(), "answers");
      // Opening the screen a second time runs its payment again, but with a count of zero it adds
      // nothing.
      goTo("gameover");
      EXPECT_EQ(settings::loadNumber("PlayerCurrency"), c.coins);
      EXPECT_EQ(eng::stage().xScale, 1);
    }
  }
}

TEST_F(EndScreens, AgainLeadsToTheMenu) {
  launch();
  goTo("gameover");
  run("tap 330 280");
  run("wait 100");
  EXPECT_EQ(eng::currentSceneName(), "menu");
}

// What each end screen draws, bottom to top, and where: the image or text and its centre.
struct Drawn {
  std::string what;
  float x, y;
};
// The order of the dump's objects is kept, since it is the drawing order that the tests compare.
std::vector<Drawn> drawnInOrder(const nlohmann::json& dump) {
  std::vector<Drawn> drawn;
  for (const auto& o : dump["objects"]) {
    // An object with an image goes by its file name, otherwise by its text; one with neither, such
    // as a group, gets an empty name.
    const std::string what = o["image"].is_string() ? o["image"] : o["text"].is_string() ? o["text"] : "";
    // Flakes are left out because their number and places change with time and chance.
    if (what.empty() || what == "ParticleSnow.png") continue;
    drawn.push_back({what, o["x"].get<float>(), o["y"].get<float>()});
  }
  return drawn;
}
void expectDrawn(const std::vector<Drawn>& actual, const std::vector<Drawn>& expected) {
  // ASSERT rather than EXPECT: with lists of different length the loop below could read past the
  // end of actual.
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(actual[i].what, expected[i].what);
    EXPECT_NEAR(actual[i].x, expected[i].x, 0.01);
    EXPECT_NEAR(actual[i].y, expected[i].y, 0.01);
  }
}

TEST_F(EndScreens, TheGameOverScreenIsDrawnBottomToTopBothButtonsBeforeTheirLabels) {
  launch();
  goTo("gameover");
  std::vector<Drawn> expected = {
      {"Background.png", 240, 160},  {"ButtonRed.png", 330, 280},        {"ButtonGreen.png", 150, 280},
      {"Again?", 330, 280},          {"See Answers", 150, 280},          {"You FAIL!", 300, 70},
      {"CertificateF.png", 120, 90}, {"Don't do that again.", 300, 100},
  };
  const auto list = otherthemesbanner::editions();
  // Tiles stand 46 units apart from 79 on; the eighth is at 79 + 7 * 46 = 401, which puts the
  // middle of the row at 240, the centre of the layout.
  for (size_t i = 0; i < list.size(); ++i) expected.push_back({list[i].icon, 79 + 46.0f * i, 210});
  expected.push_back({" Collect them all! - Tap to download", 240, 167});
  expectDrawn(drawnInOrder(dump()), expected);
}

TEST_F(EndScreens, TheGameCompleteScreenIsDrawnBottomToTop) {
  launch();
  finishRun("normal", 300, 44);
  goTo("gamecomplete");
  const auto d = dump();
  // Looked up first because the result line is placed by the title's height, which depends on the
  // font and so cannot be written down as a number.
  const auto title = objectsShowing(d, " Congratulations!");
  ASSERT_EQ(title.size(), 1u);
  // The result line's centre lies 15 units below the title's lower edge.
  const float resultY = title[0]["y"].get<float>() + title[0]["h"].get<float>() / 2 + 15;
  expectDrawn(drawnInOrder(d), {
                                   {"Background.png", 240, 160},
                                   {" Congratulations!", 237, 50},
                                   {"Time: 300 seconds", 240, resultY},
                                   {"CertificateC.png", 90, 180},
                                   {"You're slightly below average.", 300, 150},
                                   {"Try to get a Rank B with a", 300, 180},
                                   {"time of 285 or less!", 300, 210},
                                   {"ButtonRed.png", 240, 280},
                                   {"Menu", 240, 280},
                               });
}

TEST_F(EndScreens, EveryGradesLinesStayClearOfTheCertificateAndTheScreensEdge) {
  struct Case {
    const char* mode;
    int seconds;
  };
  // One run per certificate, on a 3:2 screen, the narrowest the game is laid out for.
  const Case cases[] = {{"normal", 100}, {"normal", 200},  {"normal", 250},  {"normal", 300},
                        {"normal", 500}, {"normal", 1000}, {"endurance", 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.seconds));
    launch();
    finishRun(c.mode, c.seconds, 44);
    goTo("gamecomplete");
    const auto d = dump();
    // The texts come from the scale itself, so a reworded line is measured here too without a
    // change to this test.
    const grading::Grade grade = grading::gradeFor(c.seconds, std::string(c.mode) == "endurance");
    const auto certificate = objectsShowing(d, grade.certificate);
    ASSERT_EQ(certificate.size(), 1u);
    // Positions in the dump are centres, so half the width leads to the edge.
    const float certificateRight = certificate[0]["x"].get<float>() + certificate[0]["w"].get<float>() / 2;
    const auto result =
        objectsShowing(d, std::string(c.mode) == "endurance" ? "Score: 44 questions"
                                                             : "Time: " + std::to_string(c.seconds) + " seconds");
    ASSERT_EQ(result.size(), 1u);
    // Scales the measured height down to that of a line at size 20. If the result line were 30
    // high, this would be 24, and the grade's lines would have to be higher than 19.2.
    const float fullHeight = result[0]["h"].get<float>() * 20 / 25;  // the result line is drawn at size 25
    for (const std::string& text : grade.lines) {
      // A grade may leave a line empty, as S does with its third, and then there is nothing to
      // look up.
      if (text.empty()) continue;
      const auto line = objectsShowing(d, text);
      ASSERT_EQ(line.size(), 1u) << text;
      const float x = line[0]["x"].get<float>(), halfW = line[0]["w"].get<float>() / 2;
      EXPECT_EQ(x, 300) << text;
      EXPECT_GT(x - halfW, certificateRight) << text;
      EXPECT_LT(x + halfW, maxVisibleX) << text;
      // A line could also stay clear of both edges by being shrunk a lot; this catches one that
      // has become too small.
      EXPECT_GT(line[0]["h"].get<float>(), 0.8f * fullHeight) << text << ": still drawn near its size";
    }
  }
}

// ---- the banner ----

TEST_F(EndScreens, BannerTilesOpenTheirPlatformsStorePage) {
  const auto list = otherthemesbanner::editions();
  ASSERT_EQ(list.size(), 8u);
  const auto upcoming = otherthemesbanner::upcomingTitles();
  // The last edition is the only one not out yet, which is why the loop below treats index 7
  // differently.
  ASSERT_EQ(upcoming, std::vector<std::string>{list[7].title});

  for (const char* platform : {"iPhone OS", "Android"}) {
    SCOPED_TRACE(platform);
    options.platform = platform;
    launch();
    // With sounds off the click of each tile would not be recorded.
    shouldPlaySounds = true;
    goTo("gameover");
    dump();  // drain what the screen logged while it was built
    for (int i = 0; i < 8; ++i) {
      SCOPED_TRACE(i);
      // The centre of tile i: i = 0 gives 240 - 161 = 79 and i = 7 gives 401, the places where the
      // game over screen draws the icons.
      const float x = WIDTH / 2 + 46 * (i - 3.5f);
      run("tap " + std::to_string(x) + " " + std::to_string(HEIGHT / 2 + 50));
      // Each dump empties the events, sounds, links and alerts, so the counts below belong to this
      // one tap.
      const auto d = dump();
      ASSERT_EQ(d["analytics"].size(), 1u);
      EXPECT_EQ(d["analytics"][0]["event"], "Themes_Banner_Tap");
      EXPECT_EQ(d["analytics"][0]["params"]["name"], list[i].title);
      EXPECT_EQ(d["sounds"], nlohmann::json::array({"click"}));
      if (i < 7) {
        // The same tile leads to a different store page on each platform.
        const std::string link = std::string(platform) == "Android" ? list[i].androidLink : list[i].iosLink;
        EXPECT_EQ(d["urls"], nlohmann::json::array({link}));
        EXPECT_TRUE(d["alerts"].empty());
      } else {
        // An edition that is not out has no page to open, so the tap shows an alert instead; it is
        // still logged and still clicks.
        EXPECT_TRUE(d["urls"].empty());
        ASSERT_EQ(d["alerts"].size(), 1u);
        EXPECT_EQ(d["alerts"][0]["title"], "Coming Soon");
        EXPECT_EQ(d["alerts"][0]["message"], "The " + list[7].title +
                                                 " version of The Zorbic Test will be out soon!\n\n"
                                                 "Allow notifications and we'll tell you when it's ready :)");
        // Closes the alert, so that it is not left open when the next platform's launch begins.
        run("alert Dismiss");
      }
      // Neither a link nor an alert leaves the screen.
      EXPECT_EQ(eng::currentSceneName(), "gameover");
    }
  }
}

}  // namespace
