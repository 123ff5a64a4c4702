// The answer sheet and the HUD's answer button.

#include "core_game_fixture.h"
#include "screens/answersList.h"

namespace {

using coretest::Game;

eng::ui::ScrollView* findPage(eng::DisplayObject& o) {
  if (auto* page = dynamic_cast<eng::ui::ScrollView*>(&o)) return page;
  if (auto* g = dynamic_cast<eng::Group*>(&o)) {
    for (int i = 0; i < g->numChildren(); ++i)
      if (auto* p = findPage(*g->child(i))) return p;
  }
  return nullptr;
}

class AnswerSheet : public Game {
 protected:
  eng::ui::ScrollView* openSheet(const std::string& from) {
    launch();
    goTo(from);
    goTo("answers");
    eng::ui::ScrollView* page = findPage(*eng::currentScene()->view);
    EXPECT_NE(page, nullptr);
    return page;
  }
  static eng::Text* entry(eng::ui::ScrollView* page, int n) {
    return dynamic_cast<eng::Text*>(page->content()->child(n - 1));
  }
};

TEST_F(AnswerSheet, TheBackButtonReturnsWhereTheSheetWasOpened) {
  for (const char* from : {"menu", "gameover"}) {
    SCOPED_TRACE(from);
    openSheet(from);
    run("tap 423 35");  // the back arrow, top right
    run("wait 100");
    EXPECT_EQ(eng::currentSceneName(), from);
  }
}

// The page reaches down to the bottom of the visible screen, whatever its shape, and from its top where the back
// arrow is clear of the text's column (wide screens); where the arrow would lie over the column (3:2 and squarer),
// the page starts just below it. The back arrow keeps to the right edge of what is visible, at a fixed height in
// the picture.
TEST_F(AnswerSheet, ThePageFillsTheScreensHeightBelowTheBackArrowThatKeepsToItsRightEdge) {
  struct Case {
    int width, height;
    float pageTop, visibleBottom, visibleRight, firstTop;
  };
  const Case cases[] = {
      {1440, 960, 64.67f, 320, 480, 70.67f},  // the picture's own shape: the arrow over the column
      {1024, 768, 64.67f, 340, 480, 70.67f},  // taller: bands above and below
      {2560, 1080, 0, 320, 619.26f, 50},      // wider: bands left and right, the arrow beside the column
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    options.width = c.width;
    options.height = c.height;
    eng::ui::ScrollView* page = openSheet("menu");
    ASSERT_NE(page, nullptr);
    const eng::Bounds b = page->contentBounds();
    EXPECT_NEAR(b.yMin, c.pageTop, 0.05);
    EXPECT_NEAR(b.yMax, c.visibleBottom, 0.05);
    EXPECT_NEAR(b.xMin, 5, 0.05);
    EXPECT_NEAR(b.xMax, 475, 0.05);
    EXPECT_NEAR(entry(page, 1)->contentBounds().yMin, c.firstTop, 0.05);

    const auto back = objectsShowing(dump(), "BackButton.png");
    ASSERT_EQ(back.size(), 1u);
    EXPECT_NEAR(back[0]["x"].get<float>(), c.visibleRight - 57, 0.05);
    EXPECT_NEAR(back[0]["y"].get<float>(), 34.67, 0.01);
  }
}

TEST_F(AnswerSheet, ListsEveryAnswerInOrderEachBelowTheOneBefore) {
  eng::ui::ScrollView* page = openSheet("menu");
  ASSERT_EQ(page->content()->numChildren(), 45);
  EXPECT_FLOAT_EQ(entry(page, 1)->y, 6);  // just below the top of a page that starts below the back arrow
  // A headless run has no motion sensor: the shakes and turns are told as the desktop's keys.
  const auto& told = answersList::answersText(answersList::Motions::Keys);
  EXPECT_EQ(entry(page, 1)->text(), told[1]);
  for (int n = 2; n <= 45; ++n) {
    SCOPED_TRACE(n);
    eng::Text* before = entry(page, n - 1);
    eng::Text* e = entry(page, n);
    EXPECT_EQ(e->text(), told[static_cast<size_t>(n)]);
    EXPECT_FLOAT_EQ(e->y, before->y + before->height() + 20);
  }
  // Question 22's walk-through wraps over many lines and pushes the rest down by all of them.
  EXPECT_GT(entry(page, 22)->lines().size(), 4u);
}

TEST_F(AnswerSheet, ScrollsToTheLastAnswerWithFiftyToSpare) {
  eng::ui::ScrollView* page = openSheet("menu");
  eng::Text* last = entry(page, 45);
  const float contentBottom = last->y + last->height();
  EXPECT_NEAR(page->maxScrollY(), contentBottom + 50 - page->height(), 0.5);

  // A long swipe upwards reaches the end and stops there.
  for (int i = 0; i < 25; ++i) run("drag 240 300 240 20 10\nwait 50");
  run("wait 2000");
  EXPECT_NEAR(page->scrollY(), page->maxScrollY(), 0.5);
  EXPECT_NEAR(last->contentBounds().yMax, page->contentBounds().yMax - 50, 1);
}

// However far the list is scrolled, by a finger or the mouse wheel, no line of it shows under the back arrow: what
// of an answer is seen lies within the page, and the page lies wholly below the arrow or beside it.
TEST_F(AnswerSheet, NoLineEverShowsUnderTheBackArrow) {
  for (const auto& [w, h] : {std::pair{1440, 960}, std::pair{2048, 1536}, std::pair{2436, 1125}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    options.width = w;
    options.height = h;
    eng::ui::ScrollView* page = openSheet("menu");
    ASSERT_NE(page, nullptr);
    const auto back = objectsShowing(dump(), "BackButton.png");
    ASSERT_EQ(back.size(), 1u);
    const eng::Bounds arrow{back[0]["x"].get<float>() - 26, back[0]["y"].get<float>() - 26,
                            back[0]["x"].get<float>() + 26, back[0]["y"].get<float>() + 26};
    const eng::Bounds shown = page->contentBounds();
    auto overlaps = [](const eng::Bounds& a, const eng::Bounds& b) {
      return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
    };
    auto seenUnderArrow = [&] {
      for (int n = 1; n <= 45; ++n) {
        const eng::Bounds e = entry(page, n)->contentBounds();
        const eng::Bounds seen{std::max(e.xMin, shown.xMin), std::max(e.yMin, shown.yMin), std::min(e.xMax, shown.xMax),
                               std::min(e.yMax, shown.yMax)};
        if (seen.xMin < seen.xMax && seen.yMin < seen.yMax && overlaps(seen, arrow)) return n;
      }
      return 0;
    };
    EXPECT_EQ(seenUnderArrow(), 0) << "at the top";
    // The first answer is whole at the top.
    EXPECT_GE(entry(page, 1)->contentBounds().yMin, shown.yMin);
    for (int turn = 0; turn < 12; ++turn) {
      eng::injectWheel(240, 200, 97);
      EXPECT_EQ(seenUnderArrow(), 0) << "scrolled to " << page->scrollY();
    }
    EXPECT_GT(page->scrollY(), 1000);  // the wheel moved it
    run("drag 240 300 240 120 10\nwait 300");
    EXPECT_EQ(seenUnderArrow(), 0) << "dragged to " << page->scrollY();
    eng::injectWheel(240, 200, -1e5f);
    EXPECT_EQ(page->scrollY(), 0);
  }
}

TEST_F(AnswerSheet, ASidewaysSwipeDoesNotMoveIt) {
  eng::ui::ScrollView* page = openSheet("menu");
  const float x = page->content()->x;
  run("drag 60 160 420 160 10\nwait 500");
  EXPECT_EQ(page->scrollY(), 0);
  EXPECT_EQ(page->content()->x, x);
}

// ---- the answer button, in a question with a miss catcher below it ----

class AnswerButton : public Game {
 protected:
  void SetUp() override {
    Game::SetUp();
    launch();
    shouldPlaySounds = true;
    playerMode = "normal";
    setGameLives(10);
    startMainTimer();
    showHUD();
    goTo("Question5");
    dump();  // drain
  }
  void tapAnswerButton() { run("tap 445 285"); }
  static bool hasAlert(const nlohmann::json& d, const std::string& title) {
    for (const auto& a : d["alerts"])
      if (a["title"] == title) return true;
    return false;
  }
};

TEST_F(AnswerButton, ACompletedVideoShowsTheAnswerOfTheQuestionOnScreen) {
  tapAnswerButton();
  auto d = dump();
  EXPECT_EQ(d["sounds"], nlohmann::json::array({"click"}));
  ASSERT_EQ(d["alerts"].size(), 1u);
  EXPECT_EQ(d["alerts"][0]["title"], "Get Answer?");
  EXPECT_EQ(d["alerts"][0]["buttons"], nlohmann::json::array({"Yes", "No"}));
  run("alert Yes");
  EXPECT_EQ(dump()["video"], "showing");
  run("video completed\nwait 50");
  EXPECT_FALSE(hasAlert(dump(), "Answer"));  // not before 100 ms
  run("wait 100");
  d = dump();
  ASSERT_TRUE(hasAlert(d, "Answer"));
  EXPECT_EQ(d["alerts"].back()["message"], answersList::answersText(answersList::Motions::Keys)[5]);
  EXPECT_EQ(d["lives"], 10);
  EXPECT_EQ(d["scene"], "Question5");
}

TEST_F(AnswerButton, AFailedVideoGivesNothingAndNoVideoSaysSo) {
  tapAnswerButton();
  run("alert Yes\nvideo failed\nwait 500");
  auto d = dump();
  EXPECT_FALSE(hasAlert(d, "Answer"));
  EXPECT_EQ(d["lives"], 10);

  run("ads unavailable");
  tapAnswerButton();
  run("alert Yes");
  d = dump();
  ASSERT_TRUE(hasAlert(d, "Ooops :("));
  EXPECT_EQ(d["alerts"].back()["message"], "Sorry, no videos are available right now.");
  run("alert Dismiss");
  EXPECT_TRUE(dump()["alerts"].empty());
}

TEST_F(AnswerButton, NeverReachesTheSceneBelowNorStopsTheClock) {
  const int before = getTime();
  tapAnswerButton();
  run("alert No\nwait 2000");
  const auto d = dump();
  EXPECT_EQ(d["lives"], 10);  // the miss catcher beneath never felt the touch
  EXPECT_GE(d["time"].get<int>(), before + 2);
  EXPECT_TRUE(d["alerts"].empty());
}

}  // namespace
