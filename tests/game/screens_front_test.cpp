// The sound prompt and the main menu: the one answer per launch, sounds off for good after "No", the music after
// "Yes", the default colour the first menu leaves behind, and the promotional clip.

#include "core/config.h"
#include "screens_fixture.h"

namespace {

using screenstest::inScene;
using screenstest::Screens;
namespace tap = screenstest;

constexpr eng::Color kGreen{0, 200, 0}, kDarkGrey{50, 50, 50}, kWhite{255, 255, 255};

using SoundPrompt = Screens;

TEST_F(SoundPrompt, YesClicksStartsTheMusicAndOpensTheMenu) {
  launch();
  run("wait 100");
  auto before = dump();
  EXPECT_EQ(before["scene"], "soundsscreen");
  EXPECT_TRUE(before["music"].is_null());

  run(tap::kTapYes);
  run("wait 100");
  auto after = dump();
  EXPECT_EQ(after["scene"], "menu");
  EXPECT_EQ(after["sounds"], nlohmann::json::array({"click"}));
  EXPECT_EQ(after["music"], "BackgroundMusic.mp3");
  EXPECT_TRUE(shouldPlaySounds);
}

TEST_F(SoundPrompt, NoSilencesEveryLaterCueAndStartsNoMusic) {
  launchToMenu(/*sounds=*/false);
  EXPECT_FALSE(shouldPlaySounds);
  auto d = dump();
  EXPECT_TRUE(d["sounds"].empty()) << "no click for the answer itself";
  EXPECT_TRUE(d["music"].is_null());

  // Buttons on later screens, and every cue of the game, stay silent.
  run(tap::kTapPlay);
  run("wait 100");
  run(tap::kTapMirror);  // locked on a fresh save: its alert comes with a click when sounds are on
  for (const char* cue : {"click", "incorrect", "splat", "bloop", "lazer", "yay", "crack"}) playSound(cue);
  d = dump();
  EXPECT_EQ(d["scene"], "pregame");
  EXPECT_TRUE(d["sounds"].empty()) << d["sounds"];
  EXPECT_TRUE(d["music"].is_null());
}

TEST_F(SoundPrompt, OnlyTheFirstTouchCounts) {
  launch();
  run("wait 100");
  ASSERT_NE(inScene("Yes"), nullptr);
  std::vector<eng::DisplayObject*> buttons;
  screenstest::collect(*eng::currentScene()->view, "ButtonRed.png", buttons);
  ASSERT_EQ(buttons.size(), 2u);

  run(tap::kTapYes);
  for (auto* b : buttons) EXPECT_FALSE(b->hasTouchHandler()) << "both buttons are spent after the first answer";

  // "No" right after, and again once the menu is up: sounds stay on, one click, one scene change.
  run(tap::kTapNo);
  run("wait 100");
  run(tap::kTapNo);
  auto d = dump();
  EXPECT_TRUE(shouldPlaySounds);
  EXPECT_EQ(d["sounds"], nlohmann::json::array({"click"}));
  EXPECT_EQ(d["music"], "BackgroundMusic.mp3");
  EXPECT_EQ(d["scene"], "menu");
}

TEST_F(SoundPrompt, TheSubtitleTakesStartUpsGreen) {
  launch();
  EXPECT_EQ(eng::defaultFillColor(), kGreen);
  auto* subtitle = inScene("Enjoy some catchy holiday jingles!");
  ASSERT_NE(subtitle, nullptr);
  EXPECT_EQ(subtitle->fillColor(), kGreen);
  // Centred under the title, 8 units below its lower edge.
  auto* title = inScene("Sounds?");
  ASSERT_NE(title, nullptr);
  EXPECT_FLOAT_EQ(subtitle->x, title->x);
  EXPECT_FLOAT_EQ(subtitle->y, title->contentBounds().yMax + 8);
}

using Menu = Screens;

TEST_F(Menu, TheFirstMenuLeavesDarkGreyAsTheDefaultColourForGood) {
  launchToMenu();
  EXPECT_EQ(screenstest::fillOf(" Play!"), kWhite);
  EXPECT_EQ(screenstest::fillOf(" Answers"), kWhite);
  EXPECT_EQ(eng::defaultFillColor(), kDarkGrey);

  // Any later screen: a text given no colour of its own is dark grey.
  run(tap::kTapPlay);
  run("wait 100");
  eng::Text* later = eng::newText(eng::currentScene()->view, {.text = "plain"});
  EXPECT_EQ(later->fillColor(), kDarkGrey);
  run(tap::kTapBack);
  run("wait 100");
  EXPECT_EQ(eng::currentSceneName(), "menu");
  EXPECT_EQ(eng::defaultFillColor(), kDarkGrey);
}

TEST_F(Menu, TheClipStartsAtTwoSecondsAndPlaysOnce) {
  launchToMenu();
  auto d = dump();
  ASSERT_EQ(screenstest::countKind(d, "video"), 1);

  eng::ui::VideoView* clip = nullptr;
  for (int i = 0; i < eng::overlay().numChildren(); ++i) {
    if (auto* v = dynamic_cast<eng::ui::VideoView*>(eng::overlay().child(i))) clip = v;
  }
  ASSERT_NE(clip, nullptr);
  ASSERT_GT(clip->duration(), 2.5f) << "the promotional clip is in the build";
  EXPECT_TRUE(clip->isPlaying());
  EXPECT_GE(clip->position(), 2.0f);
  EXPECT_LT(clip->position(), 2.5f);

  run("wait " + std::to_string(static_cast<int>(clip->duration() * 1000)));
  EXPECT_FALSE(clip->isPlaying()) << "played once, not looped";
  EXPECT_EQ(screenstest::countKind(dump(), "video"), 1) << "the last frame stays in its frame";
}

TEST_F(Menu, EveryEntryShowsExactlyOneClip) {
  launchToMenu();
  EXPECT_EQ(screenstest::countKind(dump(), "video"), 1);

  // Away to mode selection and back, twice: the clip leaves with the menu and comes back once.
  for (int round = 0; round < 2; ++round) {
    run(tap::kTapPlay);
    run("wait 100");
    EXPECT_EQ(screenstest::countKind(dump(), "video"), 0) << "mode selection shows no clip";
    run(tap::kTapBack);
    run("wait 100");
    EXPECT_EQ(screenstest::countKind(dump(), "video"), 1) << "round " << round;
  }

  // Entered straight from the menu itself (a direct change of scene): still one.
  goTo("menu");
  goTo("menu");
  EXPECT_EQ(screenstest::countKind(dump(), "video"), 1);
  goTo("pregame");
  EXPECT_EQ(screenstest::countKind(dump(), "video"), 0) << "a menu left without its buttons takes its clip along";
}

TEST_F(Menu, TheFrameOpensThePromotedGamesStorePageAndTheMenuStays) {
  struct Case {
    const char* platform;
    const char* storeKey;
  };
  const Case cases[] = {{"Linux", "store.other"}, {"Android", "store.android"}, {"Mac OS X", "store.other"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.platform);
    options.platform = c.platform;
    launchToMenu();
    dump();
    const std::string store = config::text("promotion.json", c.storeKey);
    ASSERT_FALSE(store.empty());

    for (const char* touch : {tap::kTapFrameBorder, tap::kTapClip}) {
      run(touch);
      run("wait 100");
      auto d = dump();
      EXPECT_EQ(d["urls"], nlohmann::json::array({store})) << touch;
      EXPECT_EQ(d["sounds"], nlohmann::json::array({"click"}));
      EXPECT_EQ(d["scene"], "menu");
      EXPECT_EQ(screenstest::countKind(d, "video"), 1);
    }
  }
  EXPECT_NE(config::text("promotion.json", "store.android"), config::text("promotion.json", "store.other"));
}

TEST_F(Menu, TheAnswerSheetIsToldToComeBackHere) {
  launchToMenu();
  goTo("pregame");
  goingToAnswersFrom = "gameover";
  goTo("menu");
  EXPECT_EQ(goingToAnswersFrom, "menu");
}

TEST_F(Menu, PlayLeadsToModeSelectionWithAClick) {
  launchToMenu();
  dump();
  run(tap::kTapPlay);
  run("wait 100");
  auto d = dump();
  EXPECT_EQ(d["scene"], "pregame");
  EXPECT_EQ(d["sounds"], nlohmann::json::array({"click"}));
}

TEST_F(Menu, AnswersLeadsToTheSheetWithoutTheClipAndTheSheetComesBackHere) {
  launchToMenu();
  dump();
  run(tap::kTapAnswers);
  run("wait 100");
  auto d = dump();
  EXPECT_EQ(d["scene"], "answers");
  EXPECT_EQ(d["sounds"], nlohmann::json::array({"click"}));
  EXPECT_EQ(screenstest::countKind(d, "video"), 0) << "the clip leaves with the menu";

  run("tap 423 35");  // the sheet's back arrow
  run("wait 100");
  d = dump();
  EXPECT_EQ(d["scene"], "menu");
  EXPECT_EQ(d["sounds"], nlohmann::json::array({"click"}));
  EXPECT_EQ(screenstest::countKind(d, "video"), 1);
}

}  // namespace
