// The scene manager: a change by name builds the new scene inside the call, stops the old one at once, swallows
// touches and further changes for 50 ms, then destroys the old scene and its group.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "eng.h"
#include "internal.h"

namespace eng {
namespace {

// What the test scenes saw and did.
struct Probe {
  int built = 0, destroyed = 0;
  int ticks = 0;           // fired by the scenes' repeating timers
  int touches = 0;         // began phases on the scenes' boxes
  int lateFired = 0;       // anything an old scene started after it asked to leave
  int ownTimersFired = 0;  // timers that touch handlers of the scene on screen started
  bool whiteOutDone = false;
  bool changeInsideConstructor = true;
  std::string nameSeen;
  std::vector<Scope*> scopesSeen;
};
Probe probe;

// A plain scene: a ticking timer, a moving box that counts touches.
class Plain : public Scene {
 public:
  Plain() {
    ++probe.built;
    probe.nameSeen = sceneName();
    tick = performWithDelay(
        100,
        [] {
          ++probe.ticks;
          probe.scopesSeen.push_back(currentScope());
        },
        kForever);
    box = newRect(view, 240, 160, 100, 100);
    box->setTouchHandler([](const Touch& t) {
      if (t.phase == Phase::Began) {
        ++probe.touches;
        performWithDelay(10, [] { ++probe.ownTimersFired; });
      }
      return true;
    });
    moving = transitionTo(box, {.time = 1000, .x = 400});
  }
  ~Plain() override { ++probe.destroyed; }
  Handle tick, moving;
  Rect* box;
};

// Leaves for "Beta" from a timer, and from a touch on its box; then tries to carry on.
class Leaver : public Scene {
 public:
  Leaver() {
    performWithDelay(100, [] { leave(); });
    Rect* box = newRect(view, 240, 160, 100, 100);
    box->setTouchHandler([](const Touch& t) {
      if (t.phase == Phase::Began) leave();
      return true;
    });
  }
  static void leave() {
    if (!gotoScene("Beta")) return;
    performWithDelay(10, [] { ++probe.lateFired; });
    onEnterFrame([] { ++probe.lateFired; });
    // A white-out over the next scene belongs to the stage and runs to its end.
    Rect* whiteOut = newRect(nullptr, 240, 160, 480, 320);
    transitionTo(whiteOut, {.time = 200, .alpha = 0, .onComplete = [whiteOut] {
                              probe.whiteOutDone = true;
                              whiteOut->removeSelf();
                            }});
  }
};

class Failing : public Scene {
 public:
  Failing() {
    newRect(view, 10, 10, 10, 10);
    performWithDelay(10, [] { ++probe.lateFired; });
    throw std::runtime_error("the scene could not be built");
  }
};

class Eager : public Scene {
 public:
  Eager() { probe.changeInsideConstructor = gotoScene("Alpha"); }
};

class Alpha : public Plain {};
class Beta : public Plain {};

ENG_REGISTER_SCENE(Alpha);
ENG_REGISTER_SCENE(Beta);
ENG_REGISTER_SCENE(Leaver);
ENG_REGISTER_SCENE(Failing);
ENG_REGISTER_SCENE(Eager);

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    detail::resetForTests();
    probe = Probe{};
    stage().insert(&sceneManagerView());
  }
  void TearDown() override { detail::resetForTests(); }
  static void steps(int n) {
    for (int i = 0; i < n; ++i) step();
  }
  static void tap(float x, float y) {
    injectTouch(Phase::Began, x, y);
    injectTouch(Phase::Ended, x, y);
  }
  static Plain* plain() { return dynamic_cast<Plain*>(currentScene()); }
};

TEST_F(SceneTest, ScenesAreFoundByName) {
  EXPECT_TRUE(hasScene("Alpha"));
  EXPECT_FALSE(hasScene("Nowhere"));
  const auto names = sceneNames();
  for (const char* n : {"Alpha", "Beta", "Eager", "Failing", "Leaver"})
    EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

TEST_F(SceneTest, TheNewSceneIsBuiltInsideTheCall) {
  EXPECT_EQ(currentScene(), nullptr);
  EXPECT_EQ(currentSceneName(), "");
  ASSERT_TRUE(gotoScene("Alpha"));
  // The caller sees the new scene's state before it goes on.
  EXPECT_EQ(probe.built, 1);
  EXPECT_EQ(probe.nameSeen, "Alpha");
  EXPECT_EQ(currentSceneName(), "Alpha");
  ASSERT_NE(plain(), nullptr);
  EXPECT_EQ(plain()->sceneName(), "Alpha");
  EXPECT_EQ(plain()->view->parent(), &sceneManagerView());
  EXPECT_TRUE(plain()->view->isVisible);
  // What its constructor started belongs to it, not to whoever asked.
  EXPECT_EQ(currentScope(), &Scope::processScope());
  EXPECT_TRUE(plain()->tick.isActive());
  steps(6);
  ASSERT_EQ(probe.scopesSeen.size(), 1u);
  EXPECT_EQ(probe.scopesSeen[0], detail::onScreenScope());
  EXPECT_NE(probe.scopesSeen[0], &Scope::processScope());
}

TEST_F(SceneTest, TheOldSceneStopsAtOnceAndIsDestroyed50msLater) {
  ASSERT_TRUE(gotoScene("Alpha"));
  steps(6);
  Plain* alpha = plain();
  const Handle tick = alpha->tick, moving = alpha->moving;
  const Ref<Group> oldView(alpha->view);
  const int ticks = probe.ticks;
  EXPECT_EQ(ticks, 1);

  ASSERT_TRUE(gotoScene("Beta"));
  EXPECT_FALSE(tick.isActive());
  EXPECT_FALSE(moving.isActive());
  ASSERT_TRUE(oldView);
  EXPECT_FALSE(oldView->isVisible);
  EXPECT_EQ(probe.destroyed, 0);
  EXPECT_TRUE(isChangingScene());

  steps(2);
  EXPECT_TRUE(oldView) << "kept until 50 ms have passed";
  EXPECT_EQ(probe.destroyed, 0);
  step();
  EXPECT_FALSE(oldView);
  EXPECT_EQ(probe.destroyed, 1);
  EXPECT_FALSE(isChangingScene());
  EXPECT_EQ(sceneManagerView().numChildren(), 1);

  steps(60);
  EXPECT_EQ(probe.ticks, ticks + 10) << "only the new scene's timer ticks";
}

TEST_F(SceneTest, AnObjectKeptAcrossScenesOutlivesTheSceneThatHeldIt) {
  Group* hud = newGroup(nullptr);
  Rect* part = newRect(hud, 10, 10, 5, 5);
  keepAcrossScenes(hud);
  ASSERT_TRUE(gotoScene("Alpha"));
  currentScene()->view->insert(hud);
  steps(4);
  // Beta never takes it in: it must not die with Alpha's group.
  ASSERT_TRUE(gotoScene("Beta"));
  steps(4);
  const Ref<Rect> kept(part);
  ASSERT_TRUE(kept);
  EXPECT_EQ(hud->parent(), &stage());
}

TEST_F(SceneTest, TouchesOnTheScenesAreSwallowedDuringTheChange) {
  ASSERT_TRUE(gotoScene("Alpha"));
  steps(3);
  tap(240, 160);
  EXPECT_EQ(probe.touches, 1);

  ASSERT_TRUE(gotoScene("Beta"));
  tap(240, 160);
  steps(2);
  tap(240, 160);
  EXPECT_EQ(probe.touches, 1);
  step();
  tap(240, 160);
  EXPECT_EQ(probe.touches, 2);
}

TEST_F(SceneTest, AFurtherChangeDuringTheHandOverIsIgnored) {
  ASSERT_TRUE(gotoScene("Alpha"));
  EXPECT_FALSE(gotoScene("Beta"));
  EXPECT_EQ(currentSceneName(), "Alpha");
  EXPECT_EQ(probe.built, 1);
  steps(3);
  EXPECT_TRUE(gotoScene("Beta"));
  EXPECT_EQ(currentSceneName(), "Beta");
}

TEST_F(SceneTest, AChangeAskedForByAConstructorIsIgnored) {
  ASSERT_TRUE(gotoScene("Eager"));
  EXPECT_FALSE(probe.changeInsideConstructor);
  EXPECT_EQ(currentSceneName(), "Eager");
}

TEST_F(SceneTest, AnUnknownNameChangesNothing) {
  ASSERT_TRUE(gotoScene("Alpha"));
  steps(3);
  EXPECT_FALSE(gotoScene("Nowhere"));
  EXPECT_EQ(currentSceneName(), "Alpha");
  EXPECT_FALSE(isChangingScene());
  EXPECT_TRUE(plain()->tick.isActive());
}

TEST_F(SceneTest, AConstructorThatThrowsLeavesTheOldSceneInPlace) {
  std::vector<std::string> reported;
  setErrorHook([&](const char* where, const char* what) { reported.push_back(std::string(where) + ": " + what); });
  ASSERT_TRUE(gotoScene("Alpha"));
  steps(3);
  Plain* alpha = plain();

  EXPECT_FALSE(gotoScene("Failing"));
  EXPECT_EQ(reported, std::vector<std::string>{"scene constructor: the scene could not be built"});
  EXPECT_EQ(currentScene(), alpha);
  EXPECT_EQ(currentSceneName(), "Alpha");
  EXPECT_TRUE(alpha->tick.isActive());
  EXPECT_TRUE(alpha->view->isVisible);
  EXPECT_FALSE(isChangingScene());
  steps(30);
  EXPECT_EQ(probe.lateFired, 0) << "what the failed constructor started never runs";
  EXPECT_EQ(sceneManagerView().numChildren(), 1) << "its half-built group is gone";
  EXPECT_TRUE(gotoScene("Beta"));
}

TEST_F(SceneTest, WhatTheOldSceneStartsAfterLeavingFromATimerNeverRuns) {
  ASSERT_TRUE(gotoScene("Leaver"));
  steps(6);  // its timer leaves for Beta
  EXPECT_EQ(currentSceneName(), "Beta");
  steps(60);
  EXPECT_EQ(probe.lateFired, 0);
  EXPECT_TRUE(probe.whiteOutDone);
  EXPECT_GT(probe.ticks, 0) << "the scene built in that handler runs";
}

TEST_F(SceneTest, TouchHandlersRunUnderTheSceneOnScreen) {
  ASSERT_TRUE(gotoScene("Leaver"));
  steps(3);
  tap(240, 160);  // leaves for Beta from the touch
  EXPECT_EQ(currentSceneName(), "Beta");
  steps(3);
  tap(240, 160);  // Beta's handler starts a timer: it belongs to Beta and fires
  steps(10);
  EXPECT_EQ(probe.lateFired, 0);
  EXPECT_EQ(probe.touches, 1);
  EXPECT_EQ(probe.ownTimersFired, 1);
  EXPECT_TRUE(probe.whiteOutDone);
}

TEST_F(SceneTest, SceneManagerViewStartsWithoutAParent) {
  detail::resetForTests();
  EXPECT_EQ(sceneManagerView().parent(), nullptr);
  ASSERT_TRUE(gotoScene("Alpha"));
  EXPECT_EQ(plain()->view->parent(), &sceneManagerView());
}

}  // namespace
}  // namespace eng
