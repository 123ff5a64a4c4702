// The frame every question scene stands on, through a test scene built on it: the entry count, the layers, the
// next scene, the miss catcher and the last-life guard, the touch shield, hot spots, the white-out, plain drags,
// and pieces that never rest under a button.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/run.h"
#include "core/startup.h"
#include "eng.h"
#include "questions/helperfunctions.h"
#include "questions/question.h"
#include "support/tempfolder.h"

namespace {

constexpr const char* kProbe = "frame_probe";
constexpr const char* kEnd = "frame_end";

// What the next probe is built with.
struct ProbeRecipe {
  QuestionFrame frame;
  std::function<void(class FrameProbe&)> build;
};
ProbeRecipe& recipe() {
  static ProbeRecipe r;
  return r;
}

// A question scene of the frame alone, with the frame's tools opened up to the tests.
class FrameProbe : public QuestionScene {
 public:
  FrameProbe() : QuestionScene(recipe().frame) {
    if (recipe().build) recipe().build(*this);
    finishFrame();
  }
  // The lives at each call of the guard: the loss has not happened yet when it runs.
  std::vector<int> stopsAtLives;
  int spotTouches = 0;

  using QuestionScene::addActionButton;
  using QuestionScene::addHotSpot;
  using QuestionScene::addMissCatcher;
  using QuestionScene::addTouchShield;
  using QuestionScene::background;
  using QuestionScene::flashAndGoNext;
  using QuestionScene::goNext;
  using QuestionScene::goNextAfter;
  using QuestionScene::loseLives;
  using QuestionScene::popAndGoNext;
  using QuestionScene::title;
  using QuestionScene::whiteOut;

 protected:
  void stopMovingParts() override { stopsAtLives.push_back(getLives()); }
};
ENG_REGISTER_SCENE_AS(kProbe, FrameProbe);

// Where a run that has lost goes in these tests. Like every scene, it carries the HUD on.
class EndProbe : public eng::Scene {
 public:
  EndProbe() {
    if (HUD != nullptr) view->insert(HUD);
  }
};
ENG_REGISTER_SCENE_AS(kEnd, EndProbe);

class QuestionFrameTest : public testing::Test {
 protected:
  void SetUp() override {
    eng::platform::Options o;
    o.setHeadless();
    o.seed = 3;
    o.width = 1920;  // 16:9: bleed bands left and right
    o.height = 1080;
    o.documentsDir = documents_.string();
    o.platformName = "Linux";
    eng::platform::startHeadless(o, zorbicStartup);
    continueRoutes() = {.questionPrefix = "Question", .gameover = kEnd, .gamecomplete = kEnd};
    run("ads unavailable");
    recipe() = ProbeRecipe{};
    playerMode = "normal";
    wantsMirrorMode = false;
    setGameLives(10);
    showHUD();
  }
  void TearDown() override {
    continueRoutes() = ContinueRoutes{};
    recipe() = ProbeRecipe{};
    wantsMirrorMode = false;
    playerMode = "normal";
    eng::platform::shutdown();
  }

  static void run(const std::string& line) { eng::platform::runCommandLine(line, 1); }
  static void wait(int ms) { run("wait " + std::to_string(ms)); }
  static void tap(float x, float y) {
    eng::injectTouch(eng::Phase::Began, x, y), eng::injectTouch(eng::Phase::Ended, x, y);
  }

  // Builds the probe with the frame and extras given, once the change under way has finished.
  FrameProbe& enter(QuestionFrame frame, std::function<void(FrameProbe&)> build = nullptr) {
    recipe() = {std::move(frame), std::move(build)};
    wait(100);
    EXPECT_TRUE(eng::gotoScene(kProbe));
    auto* probe = dynamic_cast<FrameProbe*>(eng::currentScene());
    EXPECT_NE(probe, nullptr);
    wait(100);  // the old scene is gone and touches reach the probe
    return *probe;
  }

  // A stand-in for the scene the probe leads to, while that scene is not in the game yet.
  static void ensureScene(const std::string& name) {
    if (!eng::hasScene(name)) eng::registerScene(name, [] { return std::make_unique<EndProbe>(); });
  }

  testsupport::TempFolder documents_{"zorbic-frame"};
};

TEST_F(QuestionFrameTest, EntryIsCountedExceptForTheFirstQuestionOfARun) {
  struct Case {
    int number;
    int clock;  // seconds on the run clock at entry
    int added;
  };
  const Case cases[] = {
      {1, 0, 0},  // the first scene of a run: the clock has not ticked yet
      {1, 2, 1},  // an Endurance lap, or a continue into Question1 after the first second
      {2, 0, 1}, {7, 2, 1}, {45, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("Question" + std::to_string(c.number) + " at " + std::to_string(c.clock) + " s");
    resetGameComponents();
    if (c.clock > 0) {
      startMainTimer();
      wait(1000 * c.clock + 10);
      stopMainTimer();
    }
    ASSERT_EQ(getTime(), c.clock);
    numberOfQuestions = 4;
    enter({.number = c.number, .title = "Count me"});
    EXPECT_EQ(numberOfQuestions, 4 + c.added);
    EXPECT_EQ(currentQuestion, c.number);
  }
}

TEST_F(QuestionFrameTest, TheNextSceneFollowsTheNumberAndTheLastOneWrapsInEndurance) {
  struct Case {
    int number;
    const char* mode;
    const char* next;
  };
  const Case cases[] = {
      {1, "normal", "Question2"},     {9, "endurance", "Question10"}, {44, "normal", "Question45"},
      {45, "normal", "gamecomplete"}, {45, "mirror", "gamecomplete"}, {45, "suddendeath", "gamecomplete"},
      {45, "endurance", "Question1"},
  };
  for (const Case& c : cases) {
    playerMode = c.mode;
    FrameProbe& probe = enter({.number = c.number, .title = "Next"});
    EXPECT_EQ(probe.nextScene(), c.next) << c.number << " in " << c.mode;
  }
}

TEST_F(QuestionFrameTest, TheBackgroundLiesFirstAndTheHUDLast) {
  FrameProbe& probe = enter({.number = 3, .title = "Layers"}, [](FrameProbe& p) {
    eng::newRect(p.view, 240, 160, 20, 20);
    p.addMissCatcher();
  });
  eng::Group* view = probe.view;
  ASSERT_GE(view->numChildren(), 4);
  ASSERT_EQ(view->child(0)->kind(), eng::Kind::Image);
  const auto* bg = static_cast<const eng::Image*>(view->child(0));
  EXPECT_EQ(bg->file(), BG_NAME);
  EXPECT_FLOAT_EQ(bg->width(), 700);
  EXPECT_FLOAT_EQ(bg->height(), 380);
  EXPECT_FLOAT_EQ(bg->x, WIDTH / 2);
  EXPECT_FLOAT_EQ(bg->y, HEIGHT / 2);
  EXPECT_EQ(view->child(1), probe.title);
  EXPECT_EQ(view->child(view->numChildren() - 1), HUD);

  // A scene's own background replaces the standard one.
  FrameProbe& summer = enter({.number = 1, .title = "Summer", .background = "SummerBackground.png"});
  EXPECT_EQ(static_cast<const eng::Image*>(summer.view->child(0))->file(), "SummerBackground.png");
}

TEST_F(QuestionFrameTest, TheTitleIsCentredAtItsPositionInItsWidthAndSize) {
  struct Case {
    QuestionFrame frame;
    float y;
  };
  const Case cases[] = {
      {{.number = 2, .title = "Turn off the lights!", .titleWidth = 400, .titleSize = 20}, questionTitlePosition},
      {{.number = 4,
        .title = "This present is so cool that you should really tap on it to see what is inside!",
        .titleWidth = 360,
        .titleSize = 20,
        .twoLineTitle = true},
       questionTitlePosition2Lines},
      {{.number = 1, .title = "Make it snow!", .titleWidth = 360, .titleColor = {50, 50, 50}}, questionTitlePosition},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame.title);
    const eng::Text& title = *enter(c.frame).title;
    EXPECT_EQ(title.text(), c.frame.title);
    EXPECT_EQ(title.font(), TEXT);
    EXPECT_FLOAT_EQ(title.fontSize(), static_cast<float>(c.frame.titleSize));
    EXPECT_FLOAT_EQ(title.wrapWidth(), c.frame.titleWidth);
    EXPECT_EQ(title.align(), eng::Align::Center);
    EXPECT_EQ(title.fillColor(), c.frame.titleColor);
    // The position is the centre of the whole box, however many lines the title wraps to.
    EXPECT_NEAR(title.contentBounds().centerX(), WIDTH / 2, 0.01);
    EXPECT_NEAR(title.contentBounds().centerY(), c.y, 0.01);
    EXPECT_LE(title.contentBounds().width(), c.frame.titleWidth + 0.01);
    if (c.frame.twoLineTitle) {
      EXPECT_GE(title.lines().size(), 2u);
    }
  }
}

TEST_F(QuestionFrameTest, AMirrorRunFlipsTheStageOnceTheSceneIsBuilt) {
  wantsMirrorMode = true;
  bool flippedWhileBuilding = true;
  enter({.number = 6, .title = "Mirror"}, [&](FrameProbe&) { flippedWhileBuilding = eng::stage().xScale < 0; });
  EXPECT_EQ(eng::stage().xScale, -1);
  EXPECT_EQ(eng::stage().x, WIDTH);
  undoMirrorMode();
  EXPECT_FALSE(flippedWhileBuilding && eng::stage().xScale < 0);
}

TEST_F(QuestionFrameTest, ATouchThatMissesTheSceneObjectsCostsALife) {
  FrameProbe& probe = enter({.number = 5, .title = "Miss"}, [](FrameProbe& p) {
    p.addMissCatcher();
    p.addHotSpot(240, 200, 40, 40, [&p] { ++p.spotTouches; });
  });
  setGameLives(5);
  tap(100, 200);
  EXPECT_EQ(getLives(), 4);
  tap(minVisibleX + 2, maxVisibleY - 2);  // in the bleed band
  EXPECT_EQ(getLives(), 3);
  tap(240, 200);  // on the hot spot
  EXPECT_EQ(getLives(), 3);
  EXPECT_EQ(probe.spotTouches, 1);

  // The HUD's time text takes no touch of its own: the miss catcher beneath it does.
  const eng::Bounds time = HUD->child(0)->contentBounds();
  tap(time.centerX(), time.centerY());
  EXPECT_EQ(getLives(), 2);

  // Only a touch that begins on the catcher costs: one sliding onto it from the hot spot does not.
  eng::injectTouch(eng::Phase::Began, 240, 200);
  eng::injectTouch(eng::Phase::Moved, 100, 100);
  eng::injectTouch(eng::Phase::Ended, 100, 100);
  EXPECT_EQ(getLives(), 2);
  EXPECT_EQ(probe.spotTouches, 2);
  EXPECT_TRUE(probe.stopsAtLives.empty());
}

TEST_F(QuestionFrameTest, TheLastLifeGuardStopsTheMovingPartsBeforeTheLoss) {
  struct Case {
    int lives, loss;
    bool guarded;
  };
  const Case cases[] = {{1, 1, true}, {2, 1, false}, {3, 3, true}, {2, 3, true}, {4, 3, false}, {0, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.loss) + " of " + std::to_string(c.lives) + " lives");
    FrameProbe& probe = enter({.number = 8, .title = "Guard"});
    setGameLives(c.lives);
    probe.loseLives(c.loss);
    if (c.guarded) {
      EXPECT_EQ(probe.stopsAtLives, std::vector<int>{c.lives});
      EXPECT_EQ(eng::currentSceneName(), kEnd) << "no video: the run ends at once";
    } else {
      EXPECT_TRUE(probe.stopsAtLives.empty());
      EXPECT_EQ(getLives(), c.lives - c.loss);
    }
  }
}

TEST_F(QuestionFrameTest, AMissOnTheLastLifeStopsTheMovingPartsFirst) {
  FrameProbe& probe = enter({.number = 9, .title = "Last"}, [](FrameProbe& p) { p.addMissCatcher(); });
  setGameLives(1);
  run("ads available");
  tap(100, 200);
  EXPECT_EQ(probe.stopsAtLives, std::vector<int>{1});
  EXPECT_EQ(getLives(), 0);
  EXPECT_TRUE(isContinueOfferShowing());
}

TEST_F(QuestionFrameTest, TheTouchShieldSwallowsEveryTouch) {
  FrameProbe& probe = enter({.number = 10, .title = "Shield"}, [](FrameProbe& p) {
    p.addMissCatcher();
    p.addHotSpot(240, 200, 40, 40, [&p] { ++p.spotTouches; });
  });
  setGameLives(5);
  eng::Rect* shield = probe.addTouchShield();
  EXPECT_EQ(probe.view->child(probe.view->numChildren() - 1), shield) << "above the HUD";
  EXPECT_FALSE(shield->isVisible);
  for (auto [x, y] : {std::pair{240.f, 200.f}, {100.f, 100.f}, {maxVisibleX - 35, maxVisibleY - 35}}) tap(x, y);
  run("drag 240 200 100 100");
  EXPECT_EQ(probe.spotTouches, 0);
  EXPECT_EQ(getLives(), 5);
}

TEST_F(QuestionFrameTest, AHotSpotWithoutAHandlerIsOnlyADropTarget) {
  eng::Rect* target = nullptr;
  enter({.number = 11, .title = "Target"}, [&](FrameProbe& p) {
    p.addMissCatcher();
    target = p.addHotSpot(240, 200, 40, 40, nullptr);
  });
  setGameLives(5);
  tap(240, 200);
  EXPECT_EQ(getLives(), 4) << "the touch passes through to the miss catcher";
  EXPECT_TRUE(target->isHitTestable);
  EXPECT_FLOAT_EQ(target->contentBounds().width(), 40);
}

TEST_F(QuestionFrameTest, SuccessChangesSceneAtOnceAfterThePopOrAfterADelay) {
  ensureScene("Question5");
  struct Case {
    const char* way;
    std::function<void(FrameProbe&)> succeed;
    int stillHereAt, goneBy;  // ms after the success
  };
  const Case cases[] = {
      {"at once", [](FrameProbe& p) { p.goNext(); }, -1, 0},
      {"after the flash", [](FrameProbe& p) { p.flashAndGoNext(p.background); }, 180, 220},
      {"after the pop", [](FrameProbe& p) { p.popAndGoNext(p.title); }, 180, 220},
      {"from a timer", [](FrameProbe& p) { p.goNextAfter(600); }, 580, 620},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    FrameProbe& probe = enter({.number = 4, .title = "Done"});
    c.succeed(probe);
    if (c.stillHereAt >= 0) {
      wait(c.stillHereAt);
      EXPECT_EQ(eng::currentSceneName(), kProbe);
      wait(c.goneBy - c.stillHereAt);
    }
    EXPECT_EQ(eng::currentSceneName(), "Question5");
  }
}

TEST_F(QuestionFrameTest, AWhiteOutOnTheStageFadesOnOverTheNextScene) {
  ensureScene("Question13");
  FrameProbe& probe = enter({.number = 12, .title = "White"});
  probe.goNext();
  eng::Ref<eng::Rect> flash = probe.whiteOut(nullptr);
  ASSERT_TRUE(flash);
  EXPECT_EQ(flash->parent(), &eng::stage());
  EXPECT_EQ(flash->fillColor(), (eng::Color{255, 255, 255, 255}));
  EXPECT_FLOAT_EQ(flash->alpha, 1);
  EXPECT_FLOAT_EQ(flash->width(), maxVisibleX - minVisibleX);
  EXPECT_FLOAT_EQ(flash->height(), maxVisibleY - minVisibleY);
  wait(500);
  EXPECT_EQ(eng::currentSceneName(), "Question13");
  ASSERT_TRUE(flash) << "the old scene is gone, the white-out is not";
  EXPECT_GT(flash->alpha, 0.3f);
  EXPECT_LT(flash->alpha, 0.7f);
  wait(550);
  EXPECT_FALSE(flash);
}

TEST_F(QuestionFrameTest, AWhiteOutInTheSceneIsRemovedWhenItHasFaded) {
  FrameProbe& probe = enter({.number = 14, .title = "White"});
  eng::Ref<eng::Rect> flash = probe.whiteOut(probe.view);
  EXPECT_EQ(flash->parent(), probe.view);
  wait(950);
  ASSERT_TRUE(flash);
  EXPECT_LT(flash->alpha, 0.1f);
  wait(100);
  EXPECT_FALSE(flash);
}

TEST_F(QuestionFrameTest, APlainDragPutsTheObjectOnTheFingerAndJudgesTheRelease) {
  struct Case {
    bool horizontalOnly;
    float toX, toY;
    float x, y;
  };
  const Case cases[] = {
      {false, 300, 250, 300, 250},
      {true, 300, 250, 300, 160},
      {false, 2000, -900, 2000, -900},  // no clamping to the visible area
  };
  for (const Case& c : cases) {
    eng::Image* piece = nullptr;
    std::vector<eng::Point> releases;
    enter({.number = 15, .title = "Drag"}, [&](FrameProbe& p) {
      p.addMissCatcher();
      piece = eng::newImage(p.view, "Snowball.png", 64, 64);
      piece->x = 200;
      piece->y = 160;
      drag(piece, {.horizontalOnly = c.horizontalOnly, .onDrop = [&](eng::DisplayObject& o) {
                     releases.push_back({o.x, o.y});
                   }});
    });
    setGameLives(5);
    eng::injectTouch(eng::Phase::Began, 215, 170);  // off centre: no grab offset is kept
    eng::injectTouch(eng::Phase::Moved, 250, 200);
    eng::injectTouch(eng::Phase::Moved, c.toX, c.toY);
    EXPECT_FLOAT_EQ(piece->x, c.x);
    EXPECT_FLOAT_EQ(piece->y, c.y);
    EXPECT_TRUE(releases.empty());
    eng::injectTouch(eng::Phase::Ended, c.toX, c.toY);
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_FLOAT_EQ(releases[0].x, c.x);
    EXPECT_EQ(eng::focus(), nullptr);
    EXPECT_EQ(getLives(), 5) << "the drag takes its touch from the miss catcher";
  }
}

TEST_F(QuestionFrameTest, APlainDragIgnoresATouchThatBeganElsewhere) {
  eng::Image* piece = nullptr;
  int releases = 0;
  enter({.number = 16, .title = "Drag"}, [&](FrameProbe& p) {
    piece = eng::newImage(p.view, "Snowball.png", 64, 64);
    piece->x = 200;
    piece->y = 160;
    drag(piece, {.onDrop = [&](eng::DisplayObject&) { ++releases; }});
  });
  eng::injectTouch(eng::Phase::Began, 400, 100);
  eng::injectTouch(eng::Phase::Moved, 205, 165);
  eng::injectTouch(eng::Phase::Ended, 205, 165);
  EXPECT_FLOAT_EQ(piece->x, 200);
  EXPECT_EQ(releases, 0);
}

// ---- pieces clear of the buttons ----

bool overlapping(const eng::Bounds& a, const eng::Bounds& b) {
  return a.xMin <= b.xMax && b.xMin <= a.xMax && a.yMin <= b.yMax && b.yMin <= a.yMax;
}

// The ways a scene lets the player drag a piece: the plain drag, the drag that keeps its grip, and the draggable
// extension of images.
enum class DragKind { Plain, Grab, Draggable };

struct LetGo {
  DragKind kind;
  float x, y;          // where the piece's centre is let go (the grip is on the centre)
  float restX, restY;  // where it comes to rest
};

TEST_F(QuestionFrameTest, APieceLetGoUnderTheAnswerButtonMovesTheShortestWayClearOfIt) {
  // On this 16:9 screen the button is 52 x 52 at (maxVisibleX - 35, maxVisibleY - 35): x 463.4 to 515.4, y 259
  // to 311. The piece is 64 x 64; it stays one unit apart from the button.
  const float left = maxVisibleX - 61, top = maxVisibleY - 61;
  const LetGo cases[] = {
      {DragKind::Plain, left - 20, top + 26, left - 33, top + 26},  // its right edge over the button's left
      {DragKind::Grab, maxVisibleX - 20, top - 25, maxVisibleX - 20, top - 33},  // its bottom edge over the top
      {DragKind::Draggable, left - 30, top - 28, left - 33, top - 28},           // over the corner: sideways is shorter
      {DragKind::Plain, 250, 200, 250, 200},                                     // nowhere near it: it stays
  };
  for (const LetGo& c : cases) {
    SCOPED_TRACE(testing::Message() << "let go at " << c.x << ", " << c.y);
    eng::Image* piece = nullptr;
    std::vector<eng::Point> judged;
    enter({.number = 15, .title = "Drag"}, [&](FrameProbe& p) {
      piece = eng::newImage(p.view, "Snowball.png", 64, 64);
      piece->x = 240;
      piece->y = 160;
      const auto judge = [&judged](eng::DisplayObject& o) { judged.push_back({o.x, o.y}); };
      if (c.kind == DragKind::Plain) drag(piece, {.onDrop = judge});
      if (c.kind == DragKind::Grab) drag(piece, {.keepGrip = true, .onDrop = judge});
      if (c.kind == DragKind::Draggable) addDraggable(piece, [judge](eng::Image& img) { judge(img); });
    });
    const eng::DisplayObject* button = hudAnswerButton();
    ASSERT_NE(button, nullptr);
    eng::injectTouch(eng::Phase::Began, 240, 160);
    eng::injectTouch(eng::Phase::Moved, c.x, c.y);
    eng::injectTouch(eng::Phase::Ended, c.x, c.y);
    ASSERT_EQ(judged.size(), 1u);
    EXPECT_FLOAT_EQ(judged[0].x, c.x) << "the drop is judged where the piece was let go";
    EXPECT_FLOAT_EQ(judged[0].y, c.y);
    EXPECT_NEAR(piece->x, c.restX, 0.01);
    EXPECT_NEAR(piece->y, c.restY, 0.01);
    EXPECT_FALSE(overlapping(piece->contentBounds(), button->contentBounds()));
    EXPECT_TRUE(eng::isTouchable(*piece));
  }
}

TEST_F(QuestionFrameTest, APieceLetGoWhollyUnderTheButtonComesOutWhereItCanBeTakenAgain) {
  // The word "egg" of Question 42 (37 x 32) is smaller than the button: let go on its middle, nothing of it
  // could be touched there.
  eng::Text* word = nullptr;
  int drops = 0;
  enter({.number = 42, .title = "Drink some eggnog!"}, [&](FrameProbe& p) {
    p.addMissCatcher();
    word = eng::newText(p.view, {.text = "egg", .x = 240, .y = 160, .font = TEXT, .fontSize = 22});
    drag(word, {.keepGrip = true, .onDrop = [&drops](eng::DisplayObject&) { ++drops; }});
  });
  const eng::DisplayObject* button = hudAnswerButton();
  ASSERT_NE(button, nullptr);
  const eng::Bounds b = button->contentBounds();
  eng::injectTouch(eng::Phase::Began, 240, 160);
  eng::injectTouch(eng::Phase::Moved, b.centerX(), b.centerY());
  eng::injectTouch(eng::Phase::Ended, b.centerX(), b.centerY());
  const eng::Bounds w = word->contentBounds();
  EXPECT_FALSE(overlapping(w, b));
  EXPECT_GE(w.xMin, minVisibleX);
  EXPECT_LE(w.xMax, maxVisibleX);
  EXPECT_LE(w.yMax, maxVisibleY);
  // Taken again at once, by its middle, and let go elsewhere, at no cost.
  setGameLives(5);
  eng::injectTouch(eng::Phase::Began, w.centerX(), w.centerY());
  eng::injectTouch(eng::Phase::Moved, 200, 150);
  eng::injectTouch(eng::Phase::Ended, 200, 150);
  EXPECT_EQ(drops, 2);
  EXPECT_NEAR(word->x, 200, 0.01);
  EXPECT_EQ(getLives(), 5);
}

TEST_F(QuestionFrameTest, ASideDragMovesClearSidewaysOnly) {
  eng::Image* piece = nullptr;
  enter({.number = 6, .title = "Sideways"}, [&](FrameProbe& p) {
    piece = eng::newImage(p.view, "Snowball.png", 64, 64);
    piece->x = 240;
    piece->y = maxVisibleY - 40;
    drag(piece, {.horizontalOnly = true});
  });
  eng::injectTouch(eng::Phase::Began, 240, maxVisibleY - 40);
  eng::injectTouch(eng::Phase::Moved, maxVisibleX - 45, maxVisibleY - 40);
  eng::injectTouch(eng::Phase::Ended, maxVisibleX - 45, maxVisibleY - 40);
  EXPECT_NEAR(piece->x, maxVisibleX - 61 - 33, 0.01);
  EXPECT_FLOAT_EQ(piece->y, maxVisibleY - 40);
}

TEST_F(QuestionFrameTest, AScenesButtonKeepsOnlyThePiecesBelowItClear) {
  // A Submit-like button at (300, 200), 112 x 60; one piece lies below it, one above it.
  eng::Image* below = nullptr;
  eng::Image* above = nullptr;
  enter({.number = 17, .title = "Buttons"}, [&](FrameProbe& p) {
    below = eng::newImage(p.view, "Snowball.png", 40, 40);
    below->x = 100;
    below->y = 100;
    drag(below, {});
    p.addActionButton(300, 200, "Submit", 24, [] {});
    above = eng::newImage(p.view, "Snowball.png", 40, 40);
    above->x = 100;
    above->y = 250;
    drag(above, {});
  });
  const auto dragTo = [](float fromX, float fromY, float x, float y) {
    eng::injectTouch(eng::Phase::Began, fromX, fromY);
    eng::injectTouch(eng::Phase::Moved, x, y);
    eng::injectTouch(eng::Phase::Ended, x, y);
  };
  dragTo(100, 100, 300, 240);  // its top over the button's lower edge (230): it moves down clear
  EXPECT_FLOAT_EQ(below->x, 300);
  EXPECT_NEAR(below->y, 230 + 1 + 20, 0.01);
  dragTo(100, 250, 300, 200);  // on top of the button it takes its own touches: it stays
  EXPECT_FLOAT_EQ(above->x, 300);
  EXPECT_FLOAT_EQ(above->y, 200);
}

TEST_F(QuestionFrameTest, InAMirrorRunThePieceMovesClearOfTheButtonWhereTheFlipShowsIt) {
  wantsMirrorMode = true;
  eng::Image* piece = nullptr;
  enter({.number = 21, .title = "Mirror"}, [&](FrameProbe& p) {
    piece = eng::newImage(p.view, "Snowball.png", 64, 64);
    piece->x = 240;
    piece->y = 160;
    drag(piece, {});
  });
  const eng::DisplayObject* button = hudAnswerButton();
  ASSERT_NE(button, nullptr);
  const eng::Bounds b = button->contentBounds();
  EXPECT_LT(b.centerX(), WIDTH / 2) << "the flipped HUD shows the button on the left";
  // Let go with its left edge 10 units over the button's right edge, on screen.
  eng::injectTouch(eng::Phase::Began, WIDTH - 240, 160);
  eng::injectTouch(eng::Phase::Moved, b.xMax + 22, b.centerY());
  eng::injectTouch(eng::Phase::Ended, b.xMax + 22, b.centerY());
  const eng::Bounds shown = piece->contentBounds();
  EXPECT_FALSE(overlapping(shown, b));
  EXPECT_NEAR(shown.xMin, b.xMax + 1, 0.01) << "moved right on screen, the short way";
  undoMirrorMode();
}

TEST_F(QuestionFrameTest, WhatThePhysicsMovesComesToRestBesideTheButtonsNotUnderThem) {
  eng::Image* box = nullptr;
  enter({.number = 15, .title = "Falling"}, [&](FrameProbe& p) {
    eng::physics::start(0, 9.8f);
    eng::Rect* floor = eng::newRect(p.view, WIDTH / 2, maxVisibleY + 15, 2000, 30);
    floor->isVisible = false;
    eng::physics::addBody(floor, {.type = eng::physics::BodyType::Static});
    // Dropped straight above the button.
    box = eng::newImage(p.view, "Snowball.png", 30, 30);
    box->x = maxVisibleX - 35;
    box->y = 100;
    eng::physics::addBody(box, {.density = 1, .friction = 0.5f});
  });
  wait(3000);
  const eng::DisplayObject* button = hudAnswerButton();
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(overlapping(box->contentBounds(), button->contentBounds()));
  EXPECT_LT(box->y, button->contentBounds().yMin) << "it lies on the button, not under it";
  EXPECT_GT(box->y, 200) << "it fell";
}

}  // namespace
