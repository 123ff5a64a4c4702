// Touch dispatch: hit order, consumed and passed-down touches, hit-testable unseen objects, focus, the blocked
// layer, exact hits on turned and mirrored objects; and the accelerometer's way in.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "eng.h"
#include "internal.h"

namespace eng {
namespace {

// Runs touches made up by injectTouch through the engine's real dispatch and checks who heard of
// them, and in what order. Tests place objects, mostly with target(), whose handlers write to the
// shared log; the injected phases are then compared with the whole expected log, so an extra,
// missing or misplaced call fails. The latest touch is kept as well, for checks on its
// coordinates. Engine state is global, so it is reset before and after each test, and again inside
// loops that build a fresh scene for each case.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { detail::resetForTests(); }
  void TearDown() override { detail::resetForTests(); }

  // A rectangle whose handler records "name:phase" and consumes the touch when `consumes` says so.
  Rect* target(Group* parent, const std::string& name, float x, float y, float w, float h, bool consumes = true) {
    Rect* r = newRect(parent, x, y, w, h);
    r->name = name;
    r->setTouchHandler([this, name, consumes](const Touch& t) {
      // Logged before the answer is given, so a handler that declines the touch still shows up;
      // that is how passing down becomes visible.
      log.push_back(name + ":" + phaseName(t.phase));
      last = t;
      return consumes;
    });
    return r;
  }
  void tap(float x, float y) {
    injectTouch(Phase::Began, x, y);
    injectTouch(Phase::Ended, x, y);
  }
  // Gives the text used after the colon in the log; the expected logs spell these words out, so
  // changing one breaks the comparisons.
  static std::string phaseName(Phase p) {
    switch (p) {
      case Phase::Began: return "began";
      case Phase::Moved: return "moved";
      case Phase::Ended: return "ended";
      case Phase::Cancelled: return "cancelled";
    }
    return "?";
  }

  std::vector<std::string> log;
  // Overwritten by whichever target ran last, so after a Began and a Moved it holds the Moved.
  Touch last;
};

using Log = std::vector<std::string>;

TEST_F(InputTest, TheTopmostObjectUnderTheTouchHasItFirst) {
  target(nullptr, "below", 100, 100, 100, 100);
  target(nullptr, "above", 120, 100, 100, 100);
  // Positions are centres: "below" spans x 50 to 150 and "above" 70 to 170, so 110 lies in both
  // and 60 in the first alone.
  injectTouch(Phase::Began, 110, 100);  // both
  injectTouch(Phase::Began, 60, 100);   // below only
  injectTouch(Phase::Began, 300, 300);  // nothing
  EXPECT_EQ(log, (Log{"above:began", "below:began"}));
}

TEST_F(InputTest, AnUnconsumedTouchPassesToTheNextObjectBelowThatHasAHandler) {
  target(nullptr, "catcher", 240, 160, 480, 320);
  newRect(nullptr, 240, 160, 50, 50);  // no handler: no say in it
  target(nullptr, "hudText", 240, 160, 50, 50, false);
  injectTouch(Phase::Began, 240, 160);
  EXPECT_EQ(log, (Log{"hudText:began", "catcher:began"}));
}

TEST_F(InputTest, TheOverlayLiesAboveTheStage) {
  target(nullptr, "scene", 240, 160, 100, 100);
  target(&overlay(), "alert", 240, 160, 100, 100);
  tap(240, 160);
  // One entry per phase: the alert consumes both, so the scene object at the same spot hears of
  // neither.
  EXPECT_EQ(log, (Log{"alert:began", "alert:ended"}));
}

TEST_F(InputTest, UnseenObjectsTakeTouchesOnlyWhenHitTestable) {
  struct Case {
    bool visible;
    float alpha;
    bool hitTestable;
    bool hit;
  };
  // Only an alpha of exactly 0 counts as unseen, since 0.01 still hits. isHitTestable overrides
  // both a zero alpha and isVisible being false, even together.
  const Case cases[] = {
      {true, 1, false, true}, {true, 0.01f, false, true}, {true, 0, false, false}, {false, 1, false, false},
      {true, 0, true, true},  {false, 1, true, true},     {false, 0, true, true},
  };
  for (const Case& c : cases) {
    // SetUp runs once for the whole test, not once per case; without this the spots of earlier
    // cases would still lie at the same place. The log belongs to the fixture and has to be
    // cleared separately.
    detail::resetForTests();
    log.clear();
    Rect* r = target(nullptr, "spot", 100, 100, 40, 40);
    r->isVisible = c.visible;
    r->alpha = c.alpha;
    r->isHitTestable = c.hitTestable;
    injectTouch(Phase::Began, 100, 100);
    EXPECT_EQ(log.size(), c.hit ? 1u : 0u)
        << "visible " << c.visible << " alpha " << c.alpha << " hit-testable " << c.hitTestable;
  }
}

TEST_F(InputTest, AHiddenGroupsChildrenTakeNoTouchesEvenWhenHitTestable) {
  target(nullptr, "catcher", 240, 160, 480, 320);
  Group* hud = newGroup();
  hud->isVisible = false;
  Rect* button = target(hud, "answerButton", 400, 20, 60, 30);
  // The flag speaks for the button alone: it cannot bring back an object whose parent group is
  // hidden, so the touch falls to the catcher.
  button->isHitTestable = true;
  injectTouch(Phase::Began, 400, 20);
  EXPECT_EQ(log, (Log{"catcher:began"}));

  log.clear();
  hud->isVisible = true;
  hud->alpha = 0;  // a transparent group still lets its own objects be touched
  injectTouch(Phase::Began, 400, 20);
  EXPECT_EQ(log, (Log{"answerButton:began"}));
}

TEST_F(InputTest, HitsFollowTheObjectsExactShape) {
  struct Case {
    float x, y;
    bool hit;
  };
  // A 100 x 10 bar laid along the diagonal: points near the diagonal hit, the empty corners of its square don't.
  const Case cases[] = {{240, 160, true},  {270, 190, true},  {212, 132, true},
                        {270, 130, false}, {210, 190, false}, {280, 200, false}};
  for (const Case& c : cases) {
    detail::resetForTests();
    log.clear();
    Rect* bar = target(nullptr, "bar", 240, 160, 100, 10);
    // The turned bar reaches 50 along the diagonal and 5 to either side. (270,190) is 30,30 from
    // the centre: 42.4 along, 0 across, a hit. (270,130) is 42.4 across, a miss, though it lies
    // inside the upright box around the bar, which reaches about 38.9 each way. (280,200) is 56.6
    // along, past the end.
    bar->rotation = 45;
    injectTouch(Phase::Began, c.x, c.y);
    EXPECT_EQ(log.size(), c.hit ? 1u : 0u) << c.x << "," << c.y;
  }
}

TEST_F(InputTest, OnTheMirroredStageTouchesArriveInTheStagesOwnCoordinates) {
  // With this scale and shift a stage x appears at 480 minus x on screen, so the touch at 380
  // lands on stage x 100, the centre of "left", and the one at 390 on 90.
  stage().xScale = -1;
  stage().x = 480;
  target(nullptr, "left", 100, 160, 40, 40);
  injectTouch(Phase::Began, 380, 170);  // seen on the right of the screen
  injectTouch(Phase::Moved, 390, 150);
  ASSERT_EQ(log, (Log{"left:began", "left:moved"}));
  EXPECT_FLOAT_EQ(last.x, 90);
  EXPECT_FLOAT_EQ(last.y, 150);
  // The start stays that of the Began while x and y follow the move, and it too is in stage
  // coordinates: 480 - 380 = 100.
  EXPECT_FLOAT_EQ(last.xStart, 100);
  EXPECT_FLOAT_EQ(last.yStart, 170);

  log.clear();
  target(&overlay(), "alert", 100, 160, 40, 40);  // the overlay is never flipped
  injectTouch(Phase::Began, 100, 160);
  EXPECT_EQ(log, (Log{"alert:began"}));
  EXPECT_FLOAT_EQ(last.x, 100);
}

TEST_F(InputTest, AGroupWithAHandlerIsHitWhereItsChildrenAre) {
  Group* button = newGroup();
  button->x = 100;
  button->y = 100;
  newRect(button, -30, 0, 20, 20);
  newRect(button, 30, 0, 20, 20);
  // Child positions are relative to the group at 100,100: the side pieces cover x 60 to 80 and 120
  // to 140, and this spot is centred on 100,140.
  Rect* hotSpot = newRect(button, 0, 40, 10, 10);
  hotSpot->isVisible = false;
  hotSpot->isHitTestable = true;
  std::vector<Phase> got;
  button->setTouchHandler([&](const Touch& t) {
    got.push_back(t.phase);
    return true;
  });
  injectTouch(Phase::Began, 70, 100);   // the left child
  injectTouch(Phase::Began, 100, 100);  // between them: inside the group's box, on none of its children
  injectTouch(Phase::Began, 100, 140);  // the unseen hot spot
  // Two of the three touches count. The middle one, at 100,100, falls between the side pieces and
  // above the hot spot, which starts at y 135.
  EXPECT_EQ(got.size(), 2u);
}

TEST_F(InputTest, ChildrenHaveTheTouchBeforeTheirGroup) {
  Group* g = newGroup();
  g->setTouchHandler([this](const Touch&) {
    log.push_back("group");
    return true;
  });
  target(g, "child", 100, 100, 20, 20, false);
  injectTouch(Phase::Began, 100, 100);
  EXPECT_EQ(log, (Log{"child:began", "group"}));
}

TEST_F(InputTest, TheFocusHasEveryPhaseWhereverTheTouchGoesUntilReleased) {
  Rect* piece = target(nullptr, "piece", 100, 100, 40, 40);
  target(nullptr, "other", 300, 100, 40, 40);
  // Replaces the handler target() installed, since this one needs the piece itself to take and
  // release the focus; each phase is therefore logged once.
  piece->setTouchHandler([&](const Touch& t) {
    log.push_back("piece:" + phaseName(t.phase));
    if (t.phase == Phase::Began) setFocus(piece);
    if (t.phase == Phase::Ended) setFocus(nullptr);
    return true;
  });
  injectTouch(Phase::Began, 100, 100);
  EXPECT_EQ(focus(), piece);
  injectTouch(Phase::Moved, 300, 100);  // over the other object
  injectTouch(Phase::Moved, 900, 900);  // off the screen
  injectTouch(Phase::Ended, 300, 100);
  EXPECT_EQ(focus(), nullptr);
  // Shows that the release took effect: with the focus still held, the piece would get this tap
  // too.
  tap(300, 100);
  EXPECT_EQ(log, (Log{"piece:began", "piece:moved", "piece:moved", "piece:ended", "other:began", "other:ended"}));
}

TEST_F(InputTest, ARemovedObjectLosesTheFocusAndIsNeverHit) {
  target(nullptr, "catcher", 240, 160, 480, 320);
  Rect* piece = target(nullptr, "piece", 100, 100, 40, 40);
  injectTouch(Phase::Began, 100, 100);
  setFocus(piece);
  piece->removeSelf();
  // No setFocus(nullptr) was called; removal alone ended the focus. The Moved is then hit-tested
  // like any other touch and reaches the catcher, although the catcher never had a Began.
  injectTouch(Phase::Moved, 100, 100);
  EXPECT_EQ(log, (Log{"piece:began", "catcher:moved"}));
}

TEST_F(InputTest, AnObjectRemovedByAHandlerAboveItIsNotOfferedTheTouch) {
  Rect* below = target(nullptr, "below", 100, 100, 40, 40);
  Rect* above = newRect(nullptr, 100, 100, 40, 40);
  above->setTouchHandler([&](const Touch&) {
    below->removeSelf();
    // Declining sends the touch on downwards, so only the removal a moment earlier keeps it from
    // "below". Dispatch has to notice objects that go away while it is under way.
    return false;
  });
  injectTouch(Phase::Began, 100, 100);
  EXPECT_TRUE(log.empty());
}

TEST_F(InputTest, AHandlerThatThrowsStopsTheTouchAndTheGameGoesOn) {
  target(nullptr, "catcher", 240, 160, 480, 320);
  Rect* faulty = newRect(nullptr, 100, 100, 40, 40);
  // The return type is spelled out because a body that only throws would be deduced as void.
  faulty->setTouchHandler([](const Touch&) -> bool { throw std::runtime_error("broken button"); });
  std::vector<std::string> errors;
  setErrorHook([&](const char* where, const char* what) { errors.push_back(std::string(where) + ": " + what); });
  injectTouch(Phase::Began, 100, 100);
  EXPECT_TRUE(log.empty()) << "the failing handler's touch does not fall through to the miss catcher";
  EXPECT_EQ(errors, (std::vector<std::string>{"touch handler: broken button"}));
  // A touch clear of the faulty object shows that dispatch still works after the exception.
  injectTouch(Phase::Began, 300, 300);
  EXPECT_EQ(log, (Log{"catcher:began"}));
}

TEST_F(InputTest, ABlockedLayerSwallowsTouchesMeantForItOnly) {
  Group* scenes = newGroup();
  target(nullptr, "outsideBelow", 240, 160, 480, 320, false);
  // The scenes group was made first and would lie under "outsideBelow"; it must be in front for
  // the blocked layer to have something beneath it to shield.
  scenes->toFront();
  target(scenes, "question", 100, 100, 40, 40, false);
  target(&overlay(), "alert", 300, 100, 40, 40);
  setTouchBlockedLayer(scenes, true);
  injectTouch(Phase::Began, 100, 100);  // reaches the scenes first: swallowed, nothing below hears of it
  injectTouch(Phase::Began, 300, 100);  // the alert above still works
  injectTouch(Phase::Began, 400, 300);  // outside the layer
  EXPECT_EQ(log, (Log{"alert:began", "outsideBelow:began"}));

  log.clear();
  setTouchBlockedLayer(scenes, false);
  injectTouch(Phase::Began, 100, 100);
  // Both targets decline, so once unblocked the same touch passes through the layer to the object
  // below, which it did not reach before.
  EXPECT_EQ(log, (Log{"question:began", "outsideBelow:began"}));
}

TEST_F(InputTest, TouchableTellsWhetherATouchWouldReachAHandler) {
  Rect* catcher = target(nullptr, "catcher", 240, 160, 480, 320);  // under everything, as a miss catcher lies
  catcher->isVisible = false;
  catcher->isHitTestable = true;
  Rect* plain = newRect(nullptr, 10, 10, 10, 10);
  Rect* button = target(nullptr, "button", 50, 50, 10, 10);
  // Lies exactly over the button and has a handler, yet at alpha 0 it cannot be hit, so it does
  // not cover the button either.
  Rect* unseen = target(nullptr, "unseen", 50, 50, 10, 10);
  unseen->alpha = 0;
  Group* g = newGroup();
  g->setTouchHandler([](const Touch&) { return true; });
  Rect* part = newRect(g, 100, 100, 10, 10);
  Group* blocked = newGroup();
  Rect* blockedButton = target(blocked, "blocked", 150, 50, 10, 10);
  setTouchBlockedLayer(blocked, true);
  // A touch here does reach the catcher underneath, but the question is whether this object or a
  // group around it would hear of it.
  EXPECT_FALSE(isTouchable(*plain));
  EXPECT_TRUE(isTouchable(*button));
  EXPECT_TRUE(isTouchable(*catcher));
  EXPECT_FALSE(isTouchable(*unseen));
  EXPECT_TRUE(isTouchable(*part)) << "a touch on it reaches its group's handler";
  EXPECT_FALSE(isTouchable(*blockedButton));

  // Covered: a handler above takes the touch first, whatever it then does with it.
  Rect* lid = target(nullptr, "lid", 52, 52, 10, 10);
  // The lid spans 47 to 57 both ways and so contains the button's centre at 50,50.
  EXPECT_FALSE(isTouchable(*button)) << "the lid lies over its centre";
  EXPECT_TRUE(isTouchable(*lid));
  lid->clearTouchHandler();
  EXPECT_TRUE(isTouchable(*button)) << "a lid without a handler is seen through";
  // A held touch goes to the object holding the focus, wherever it lands.
  setFocus(catcher);
  EXPECT_FALSE(isTouchable(*button));
  EXPECT_TRUE(isTouchable(*catcher));
  setFocus(nullptr);
}

TEST_F(InputTest, AScrollViewsContentIsTouchedOnlyWhereItShows) {
  target(nullptr, "catcher", 240, 160, 480, 320);
  // The view shows x 100 to 300 and y 100 to 150 on the stage. Content coordinates start at its
  // top left corner, so "shown" is centred on 200,125 and "hidden" on 200,170, with its top edge
  // at 160, wholly outside.
  ui::ScrollView* view = ui::newScrollView(nullptr, {.left = 100, .top = 100, .width = 200, .height = 50});
  Rect* shown = target(view->content(), "shown", 100, 25, 200, 20);
  Rect* hidden = target(view->content(), "hidden", 100, 70, 200, 20);  // below the view's bottom edge
  injectTouch(Phase::Began, 200, 125);
  injectTouch(Phase::Began, 200, 170);
  EXPECT_EQ(log, (Log{"shown:began", "catcher:began"}));
  EXPECT_TRUE(isTouchable(*shown));
  EXPECT_FALSE(isTouchable(*hidden));
}

TEST_F(InputTest, AccelerometerEventsAndTheHeldGravityReachTheTimeLayer) {
  std::vector<AccelEvent> got;
  onAccelerometer([&](const AccelEvent& e) { got.push_back(e); });
  injectAccelerometer({.xGravity = -1, .isShake = true});
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(got[0].isShake);
  // Sets a reading that is held and can be asked for, rather than sending an event as the
  // injection above does.
  setDeviceGravity(1, 0.5f, -0.25f);
  const AccelEvent& held = detail::deviceReading();
  EXPECT_FLOAT_EQ(held.xGravity, 1);
  EXPECT_FLOAT_EQ(held.yGravity, 0.5f);
  EXPECT_FLOAT_EQ(held.zGravity, -0.25f);
  // The shake injected earlier belonged to that one event and does not linger in the held reading.
  EXPECT_FALSE(held.isShake);
}

}  // namespace
}  // namespace eng
