// The toolkit of the question scenes: the pop and its rest scale, the flash, the overlap test, and the draggable
// extension of images (grab offset, clamping to the visible area, drops).

#include <gtest/gtest.h>

#include <string>

#include "core/globals.h"
#include "core/startup.h"
#include "eng.h"
#include "questions/helperfunctions.h"

namespace {

using eng::Phase;

// The engine alone, headless, on a 16:9 screen so that the visible area reaches into bleed bands left and right.
class Toolkit : public testing::Test {
 protected:
  void SetUp() override {
    eng::platform::Options o;
    o.setHeadless();
    o.width = 1920;
    o.height = 1080;
    eng::platform::startHeadless(o, [] {
      readScreenMetrics();
      installDraggableExtension();
    });
  }
  void TearDown() override { eng::platform::shutdown(); }

  static void wait(int ms) { eng::platform::runCommandLine("wait " + std::to_string(ms), 1); }
  static void touch(Phase phase, float x, float y) { eng::injectTouch(phase, x, y); }
  static eng::Image* image(float x, float y, float w, float h) {
    eng::Image* img = eng::newImage(nullptr, "Snowball.png", w, h);
    img->x = x;
    img->y = y;
    return img;
  }
};

// ---- showPop ----

TEST_F(Toolkit, APopSpringsBackToTheScaleOfTheFirstPop) {
  eng::Image* img = image(240, 160, 64, 64);
  img->xScale = 1.3f;
  img->yScale = 0.9f;
  helperfunctions::showPop(img);
  // A subtraction, not a factor.
  EXPECT_FLOAT_EQ(img->xScale, 1.1f);
  EXPECT_FLOAT_EQ(img->yScale, 0.7f);
  wait(250);
  EXPECT_FLOAT_EQ(img->xScale, 1.3f);
  EXPECT_FLOAT_EQ(img->yScale, 0.9f);

  // The scene rescales the object; the next pop still springs back to the first rest scale.
  img->xScale = img->yScale = 2;
  helperfunctions::showPop(img, nullptr, 0.5f);
  EXPECT_FLOAT_EQ(img->xScale, 0.8f);
  EXPECT_FLOAT_EQ(img->yScale, 0.4f);
  wait(250);
  EXPECT_FLOAT_EQ(img->xScale, 1.3f);
  EXPECT_FLOAT_EQ(img->yScale, 0.9f);
}

TEST_F(Toolkit, AMirroredPictureShrinksInAPopAsWell) {
  eng::Image* img = image(240, 160, 64, 64);
  img->xScale = -1;  // a mitten or an arm drawn the other way round
  img->yScale = -1.3f;
  helperfunctions::showPop(img);
  EXPECT_FLOAT_EQ(img->xScale, -0.8f);
  EXPECT_FLOAT_EQ(img->yScale, -1.1f);
  wait(250);
  EXPECT_FLOAT_EQ(img->xScale, -1);
  EXPECT_FLOAT_EQ(img->yScale, -1.3f);
}

TEST_F(Toolkit, APopOvershootsBeforeItSettles) {
  eng::Image* img = image(240, 160, 64, 64);
  helperfunctions::showPop(img);
  float highest = img->xScale;
  for (int i = 0; i < 15; ++i) {
    eng::step();
    highest = std::max(highest, img->xScale);
  }
  EXPECT_GT(highest, 1.0f);
  EXPECT_FLOAT_EQ(img->xScale, 1.0f);
}

TEST_F(Toolkit, ASecondPopCancelsTheFirstAndItsCompletion) {
  eng::Image* img = image(240, 160, 64, 64);
  int first = 0, second = 0;
  helperfunctions::showPop(img, [&] { ++first; });
  wait(100);
  ASSERT_NE(img->xScale, 1.0f);  // mid-pop: this is not a rest scale
  helperfunctions::showPop(img, [&] { ++second; });
  EXPECT_FLOAT_EQ(img->xScale, 0.8f);
  wait(150);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0) << "the second pop has 200 ms of its own";
  wait(100);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_FLOAT_EQ(img->xScale, 1.0f);
  wait(500);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(Toolkit, ARemovedObjectIsNotPopped) {
  eng::Image* img = image(240, 160, 64, 64);
  img->removeSelf();
  int done = 0;
  helperfunctions::showPop(img, [&] { ++done; });  // the object lives until the end of the step
  EXPECT_FLOAT_EQ(img->xScale, 1.0f);
  wait(300);
  EXPECT_EQ(done, 0);
}

// ---- showObjectFlash ----

TEST_F(Toolkit, AFlashCompletesWithThePopWhileTheBrightnessStillFades) {
  eng::Image* img = image(240, 160, 64, 64);
  int done = 0;
  helperfunctions::showObjectFlash(img, [&] { ++done; });
  EXPECT_FLOAT_EQ(img->brightness(), 0.3f);
  EXPECT_FLOAT_EQ(img->xScale, 0.8f);
  wait(184);  // 11 steps
  EXPECT_EQ(done, 0);
  wait(34);  // 13 steps: the 200 ms have passed
  EXPECT_EQ(done, 1);
  EXPECT_GT(img->brightness(), 0.0f);
  EXPECT_LT(img->brightness(), 0.3f);
  wait(100);
  EXPECT_FLOAT_EQ(img->brightness(), 0.0f);
  EXPECT_EQ(done, 1);
}

TEST_F(Toolkit, EverythingWithAFillFlashesAndAGroupDoesNothingAtAll) {
  struct Case {
    const char* kind;
    eng::DisplayObject* obj;
    bool flashes;
  };
  eng::Group* group = eng::newGroup();
  eng::newRect(group, 0, 0, 10, 10);
  const Case cases[] = {
      {"image", image(100, 100, 20, 20), true},
      {"rect", eng::newRect(nullptr, 100, 100, 20, 20), true},
      {"circle", eng::newCircle(nullptr, 100, 100, 10), true},
      {"text", eng::newText(nullptr, {.text = "Ho ho", .x = 100, .y = 100}), true},
      {"group", group, false},
  };
  int done[5] = {};
  for (int i = 0; i < 5; ++i) {
    helperfunctions::showObjectFlash(cases[i].obj, [&done, i] { ++done[i]; });
    EXPECT_EQ(cases[i].obj->hasBrightness(), cases[i].flashes) << cases[i].kind;
    EXPECT_EQ(cases[i].obj->xScale < 1, cases[i].flashes) << cases[i].kind;
  }
  wait(500);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(done[i], cases[i].flashes ? 1 : 0) << cases[i].kind;
    EXPECT_FLOAT_EQ(cases[i].obj->xScale, 1.0f) << cases[i].kind;
  }
  EXPECT_FALSE(group->child(0)->hasBrightness());
  EXPECT_EQ(group->findExt<PopState>(), nullptr) << "a group is not even given a rest scale";
}

// ---- hitTestObjects ----

TEST_F(Toolkit, OverlapCountsSharedEdgesAndCornersButNotAGap) {
  struct Case {
    const char* what;
    float bx, by;
    bool overlap;
  };
  // a: 20 x 20 centred at (100, 100), so from 90 to 110 both ways; b: 20 x 20 centred at (bx, by).
  const Case cases[] = {
      {"same place", 100, 100, true},
      {"sharing the right edge", 120, 100, true},
      {"sharing the left edge", 80, 100, true},
      {"sharing the bottom edge", 100, 120, true},
      {"sharing a corner", 120, 120, true},
      {"1 unit to the right", 121, 100, false},
      {"1 unit below", 100, 121, false},
      {"1 unit off a corner", 121, 121, false},
      {"overlapping in x only", 105, 140, false},
      {"overlapping in y only", 140, 95, false},
  };
  eng::Rect* a = eng::newRect(nullptr, 100, 100, 20, 20);
  for (const Case& c : cases) {
    eng::Rect* b = eng::newRect(nullptr, c.bx, c.by, 20, 20);
    EXPECT_EQ(helperfunctions::hitTestObjects(a, b), c.overlap) << c.what;
    EXPECT_EQ(helperfunctions::hitTestObjects(b, a), c.overlap) << c.what << " (reversed)";
    b->removeSelf();
  }
  // One box inside the other overlaps it, whichever is asked first: the inner box's edges lie in the outer's range.
  eng::Rect* inner = eng::newRect(nullptr, 100, 100, 4, 4);
  EXPECT_TRUE(helperfunctions::hitTestObjects(a, inner));
  EXPECT_TRUE(helperfunctions::hitTestObjects(inner, a));
}

TEST_F(Toolkit, OverlapUsesTheScreenBoxAfterRotationScaleAndGroups) {
  // A 20 x 20 square turned 45 degrees reaches 14.14 from its centre: its screen box does, too.
  eng::Rect* turned = eng::newRect(nullptr, 100, 100, 20, 20);
  eng::Rect* probe = eng::newRect(nullptr, 123, 100, 20, 20);  // from 113 to 133
  EXPECT_FALSE(helperfunctions::hitTestObjects(turned, probe));
  turned->rotation = 45;
  EXPECT_TRUE(helperfunctions::hitTestObjects(turned, probe));

  // A group at (200, 200) at twice the size: its child at (10, 0), 10 wide, covers 210 .. 230 on screen.
  eng::Group* g = eng::newGroup();
  g->x = 200;
  g->y = 200;
  g->xScale = g->yScale = 2;
  eng::Rect* child = eng::newRect(g, 10, 0, 10, 10);
  eng::Rect* touching = eng::newRect(nullptr, 235, 200, 10, 10);  // from 230
  eng::Rect* apart = eng::newRect(nullptr, 236, 200, 10, 10);     // from 231
  EXPECT_TRUE(helperfunctions::hitTestObjects(child, touching));
  EXPECT_FALSE(helperfunctions::hitTestObjects(child, apart));
}

// ---- The draggable extension ----

TEST_F(Toolkit, EveryImageCarriesTheExtensionAndNothingElseDoes) {
  EXPECT_NE(image(10, 10, 10, 10)->findExt<DragState>(), nullptr);
  EXPECT_EQ(eng::newRect(nullptr, 10, 10, 10, 10)->findExt<DragState>(), nullptr);
  EXPECT_EQ(eng::newText(nullptr, {.text = "x"})->findExt<DragState>(), nullptr);
  EXPECT_EQ(eng::newGroup()->findExt<DragState>(), nullptr);
}

TEST_F(Toolkit, ADraggedImageKeepsItsGrabOffsetAfterTheDrop) {
  eng::Image* img = image(200, 150, 60, 40);
  int drops = 0;
  addDraggable(img, [&](eng::Image& dropped) {
    EXPECT_EQ(&dropped, img);
    ++drops;
  });
  touch(Phase::Began, 210, 155);
  touch(Phase::Moved, 300, 200);
  EXPECT_FLOAT_EQ(img->x, 290);
  EXPECT_FLOAT_EQ(img->y, 195);
  EXPECT_EQ(drops, 0);
  touch(Phase::Ended, 300, 200);
  EXPECT_EQ(drops, 1);
  const DragState& drag = *img->findExt<DragState>();
  EXPECT_EQ(drag.x0, 10.0f);
  EXPECT_EQ(drag.y0, 5.0f);
}

TEST_F(Toolkit, ADraggedImageStaysInsideTheVisibleAreaByItsUnscaledSize) {
  ASSERT_LT(minVisibleX, 0) << "the screen should have bleed bands";
  struct Case {
    const char* where;
    float toX, toY;
    float x, y;
  };
  // Image 100 x 60 shown at twice its size: the clamp still uses 50 and 30.
  const Case cases[] = {
      {"far right", 2000, 160, maxVisibleX - 50, 160},
      {"far left", -2000, 160, minVisibleX + 50, 160},
      {"far down", 240, 2000, 240, maxVisibleY - 30},
      {"far up", 240, -2000, 240, minVisibleY + 30},
      {"off a corner", -2000, 2000, minVisibleX + 50, maxVisibleY - 30},
      {"just inside", maxVisibleX - 51, minVisibleY + 31, maxVisibleX - 51, minVisibleY + 31},
  };
  for (const Case& c : cases) {
    eng::Image* img = image(240, 160, 100, 60);
    img->xScale = img->yScale = 2;
    addDraggable(img);
    touch(Phase::Began, 240, 160);
    touch(Phase::Moved, c.toX, c.toY);
    EXPECT_FLOAT_EQ(img->x, c.x) << c.where;
    EXPECT_FLOAT_EQ(img->y, c.y) << c.where;
    touch(Phase::Ended, c.toX, c.toY);
    img->removeSelf();
    eng::step();
  }
}

TEST_F(Toolkit, APlainTapOnADraggableImageDrops) {
  eng::Image* img = image(240, 160, 64, 64);
  int drops = 0;
  addDraggable(img, [&](eng::Image&) { ++drops; });
  eng::platform::runCommandLine("tap 250 170", 1);
  EXPECT_EQ(drops, 1);
  EXPECT_FLOAT_EQ(img->x, 240);
  EXPECT_FLOAT_EQ(img->y, 160);
  EXPECT_EQ(eng::focus(), nullptr) << "the drop releases the touch";
}

TEST_F(Toolkit, ATouchThatSlidesOntoAnImageTakesIt) {
  eng::Image* img = image(240, 160, 64, 64);
  int drops = 0;
  addDraggable(img, [&](eng::Image&) { ++drops; });
  touch(Phase::Began, 100, 160);  // on nothing
  touch(Phase::Moved, 230, 160);  // onto the image, 10 left of its centre: the grab offset from now on
  EXPECT_EQ(eng::focus(), img);
  EXPECT_FLOAT_EQ(img->x, 240);
  touch(Phase::Moved, 130, 100);  // off the image again: it follows, being held
  EXPECT_FLOAT_EQ(img->x, 140);
  EXPECT_FLOAT_EQ(img->y, 100);
  touch(Phase::Ended, 130, 100);
  EXPECT_EQ(drops, 1);

  // Grabbed once, a touch that began elsewhere and only ends on it drops it.
  touch(Phase::Began, 400, 300);
  touch(Phase::Ended, 140, 100);
  EXPECT_EQ(drops, 2);
}

TEST_F(Toolkit, ADraggableImageTakesEveryPhaseFromWhatLiesBelow) {
  eng::Rect* below = eng::newRect(nullptr, 240, 160, 400, 300);
  int reached = 0;
  below->setTouchHandler([&](const eng::Touch&) {
    ++reached;
    return true;
  });
  eng::Image* img = image(240, 160, 64, 64);
  addDraggable(img);  // no drop callback: drops do nothing, touches are still taken
  eng::platform::runCommandLine("drag 240 160 300 200 5", 1);
  eng::platform::runCommandLine("tap 300 200", 2);
  EXPECT_EQ(reached, 0);
  EXPECT_FLOAT_EQ(img->x, 300);

  removeDraggable(img);
  eng::platform::runCommandLine("drag 300 200 100 100 5", 3);
  EXPECT_FLOAT_EQ(img->x, 300) << "a removed drag moves nothing";
  EXPECT_GT(reached, 0) << "touches now reach what lies below";
}

TEST_F(Toolkit, RemovingTheDragStopsItsDrops) {
  eng::Image* img = image(240, 160, 64, 64);
  int drops = 0;
  addDraggable(img, [&](eng::Image&) { ++drops; });
  removeDraggable(img);
  eng::platform::runCommandLine("tap 240 160", 1);
  EXPECT_EQ(drops, 0);
  EXPECT_FALSE(img->hasTouchHandler());
}

TEST_F(Toolkit, ADropCallbackMayRemoveTheDragItRunsIn) {
  eng::Image* img = image(240, 160, 64, 64);
  int drops = 0;
  addDraggable(img, [&](eng::Image& dropped) {
    ++drops;
    removeDraggable(&dropped);
  });
  eng::platform::runCommandLine("tap 240 160", 1);
  eng::platform::runCommandLine("tap 240 160", 2);
  EXPECT_EQ(drops, 1);
}

TEST_F(Toolkit, InAMirroredRunTheDragWorksInTheSceneCoordinates) {
  eng::stage().xScale = -1;
  eng::stage().x = WIDTH;
  eng::Image* img = image(100, 160, 60, 60);  // seen on screen at x = 380
  addDraggable(img);
  touch(Phase::Began, 380, 160);
  EXPECT_EQ(eng::focus(), img);
  touch(Phase::Moved, 2000, 160);  // far right on screen is far left in the scene
  EXPECT_FLOAT_EQ(img->x, minVisibleX + 30);
  EXPECT_NEAR(img->contentBounds().xMax, maxVisibleX, 0.01);
  touch(Phase::Ended, 2000, 160);
}

}  // namespace
