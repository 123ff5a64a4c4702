// The clock, timers, transitions, easings, listeners, owners and the order of one step.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "eng.h"
#include "internal.h"

namespace eng {
namespace {

// Drives the engine's clock by hand and checks which callbacks ran, on which step and with which
// values. A test registers timers, transitions or listeners, advances the clock with step(), then
// compares what its lambdas recorded in local variables. The engine's state is global, so the
// fixture resets it on both sides of a test, and loops over cases reset it again between cases.
// That reset also drops callbacks that still refer to a finished test's locals, so it has to come
// before any further step.
class TimeTest : public ::testing::Test {
 protected:
  void SetUp() override { detail::resetForTests(); }
  void TearDown() override { detail::resetForTests(); }
  // Time moves by whole steps of 1000/60 ms, so a test turns milliseconds into steps: 100 ms is 6
  // steps, 200 ms is 12, 700 ms is 42.
  static void steps(int n) {
    for (int i = 0; i < n; ++i) step();
  }
};

// ---- Timers ----

TEST_F(TimeTest, ATimerFiresOnTheFirstStepAtOrAfterItsDueTime) {
  struct Case {
    int delay;
    uint64_t step;
  };
  // A step is 16.67 ms; 3 steps are exactly 50 ms.
  const Case cases[] = {{0, 1}, {16, 1}, {17, 2}, {50, 3}, {51, 4}, {1000, 60}};
  for (const Case& c : cases) {
    // Puts frameCount() back to 0, so the expected step numbers count from the start of the case
    // and not of the test.
    detail::resetForTests();
    std::vector<uint64_t> firedAt;
    performWithDelay(c.delay, [&] { firedAt.push_back(frameCount()); });
    steps(100);
    EXPECT_EQ(firedAt, std::vector<uint64_t>{c.step}) << "delay " << c.delay;
  }
}

TEST_F(TimeTest, ATimerStartedMidRunCountsFromTheClockThen) {
  steps(10);
  double firedAt = -1;
  performWithDelay(100, [&] { firedAt = nowMs(); });
  // 100 ms is six steps, so the timer is due at step 16. After five of them the -1 set above must
  // still stand.
  steps(5);
  EXPECT_EQ(firedAt, -1);
  steps(1);
  EXPECT_DOUBLE_EQ(firedAt, nowMs());
  // The due time is the clock at the call plus the delay: 166.67 + 100 = 266.67 ms. Counted from
  // zero, the timer would have been due at step 6, before it was even made.
  EXPECT_NEAR(firedAt, 10 * kStepMs + 100, 1e-9);
}

TEST_F(TimeTest, RepeatingTimersFireOnAFixedScheduleTheirNumberOfTimes) {
  struct Case {
    int iterations;
    std::vector<double> times;  // ms, over the first 700 ms
  };
  const Case cases[] = {
      {1, {200}},
      {3, {200, 400, 600}},
      {kForever, {200, 400, 600}},
  };
  for (const Case& c : cases) {
    detail::resetForTests();
    std::vector<double> times;
    // With kForever the timer is still alive when `times` goes out of scope; the reset at the top
    // of the next case or in TearDown removes it before another step could write there.
    Handle h = performWithDelay(
        200, [&] { times.push_back(nowMs()); }, c.iterations);
    steps(42);  // 700 ms
    ASSERT_EQ(times.size(), c.times.size()) << "iterations " << c.iterations;
    for (size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], c.times[i], kStepMs) << i;
    // A counted timer is over after its last firing, well inside the 700 ms; the endless one still
    // has firings to come.
    EXPECT_EQ(h.isActive(), c.iterations == kForever);
  }
}

TEST_F(TimeTest, ARepeatingTimerKeepsItsScheduleWhereStepsDoNotDivideIt) {
  // 70 ms apart: due at 70, 140, 210, 280, 350 ms, each on the first step at or after it (steps of 16.67 ms),
  // not 70 ms after the step that fired the previous one.
  std::vector<uint64_t> firedAt;
  performWithDelay(
      70, [&] { firedAt.push_back(frameCount()); }, 5);
  steps(60);
  // 70 / 16.67 = 4.2 gives step 5, 140 gives 8.4 and so step 9, 210 gives 12.6 and so step 13.
  // Counting from the firing step instead would make the second one due at 83.3 + 70 = 153.3 ms,
  // which is step 10, and the delay would grow with each repeat.
  EXPECT_EQ(firedAt, (std::vector<uint64_t>{5, 9, 13, 17, 21}));
}

TEST_F(TimeTest, AForeverTimerKeepsFiringUntilCancelled) {
  int fired = 0;
  Handle h = performWithDelay(
      100, [&] { ++fired; }, kForever);
  steps(600);  // 10 s
  // The hundredth firing is due at 10,000 ms, exactly on step 600, so a schedule or clock that
  // drifted late would show here as 99.
  EXPECT_EQ(fired, 100);
  h.cancel();
  steps(60);
  EXPECT_EQ(fired, 100);
  EXPECT_FALSE(h.isActive());
}

TEST_F(TimeTest, TimersDueInTheSameStepFireByDueTimeThenByCreation) {
  std::string order;
  performWithDelay(30, [&] { order += 'A'; });
  performWithDelay(20, [&] { order += 'B'; });
  performWithDelay(20, [&] { order += 'C'; });
  performWithDelay(25, [&] { order += 'D'; });
  steps(2);  // 33 ms: all four are due in the second step
  // None is due at 16.67 ms, so one step has to sort them all: B and C tie at 20 ms and keep their
  // creation order, D follows at 25 ms, and A comes last at 30 ms although it was made first.
  EXPECT_EQ(order, "BCDA");
}

TEST_F(TimeTest, CancellingWorksBeforeAndInsideTheCallback) {
  int a = 0, b = 0, c = 0;
  Handle ha = performWithDelay(100, [&] { ++a; });
  ha.cancel();

  // Declared before the timer is made, because the callback captures the handle by reference and
  // must see the value assigned afterwards.
  Handle hb;
  hb = performWithDelay(
      100,
      [&] {
        if (++b == 2) hb.cancel();  // a repeating timer stopping itself
      },
      kForever);

  // A callback cancelling another timer due in the same step: that one does not fire.
  Handle hc = performWithDelay(250, [&] { ++c; });
  // 240 ms and 250 ms both land on step 15 (250 ms). This timer has the earlier due time and so
  // runs first, although it was created second; the cancellation must then hold for a timer
  // already due in the step under way.
  performWithDelay(240, [&] { hc.cancel(); });

  steps(120);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, 0);
  EXPECT_FALSE(ha.isActive());
  EXPECT_FALSE(hb.isActive());
  Handle().cancel();  // an empty handle is harmless
  EXPECT_FALSE(Handle().isActive());
}

TEST_F(TimeTest, AHandleIsActiveUntilItsLastFiring) {
  // Starts as true so that the false expected below also proves that the callback ran.
  bool activeInside = true;
  Handle h;
  h = performWithDelay(100, [&] { activeInside = h.isActive(); });
  EXPECT_TRUE(h.isActive());
  EXPECT_TRUE(static_cast<bool>(h));
  steps(6);
  // A one-shot timer already counts as over while its callback runs, so code in the callback can't
  // use isActive() to learn whether it is being called by that timer.
  EXPECT_FALSE(activeInside);
  EXPECT_FALSE(h.isActive());
  h.cancel();  // over already: harmless
}

TEST_F(TimeTest, ATimerOrTransitionMadeDuringAStepFirstRunsOnTheNextStep) {
  Rect* r = newRect(nullptr, 0, 0, 50, 50);
  std::vector<uint64_t> firedAt;
  // The outer timer fires in step 1. What it creates has no delay and is due at once, and
  // transitions run after timers within a step, yet both must wait for step 2. Without that rule a
  // zero-delay timer that restarts itself could keep one step from ending.
  performWithDelay(0, [&] {
    performWithDelay(0, [&] { firedAt.push_back(frameCount()); });
    transitionTo(r, {.time = 0, .x = 10});
  });
  step();
  EXPECT_TRUE(firedAt.empty());
  EXPECT_FLOAT_EQ(r->x, 0);
  step();
  EXPECT_EQ(firedAt, std::vector<uint64_t>{2});
  EXPECT_FLOAT_EQ(r->x, 10);
}

// ---- Easings ----

TEST_F(TimeTest, EveryEasingRunsFromZeroToOne) {
  const Easing all[] = {Easing::Linear,   Easing::InQuad,     Easing::OutQuad,   Easing::InOutQuad, Easing::InCubic,
                        Easing::OutCubic, Easing::InOutCubic, Easing::InExpo,    Easing::OutExpo,   Easing::InOutExpo,
                        Easing::InBack,   Easing::OutBack,    Easing::InOutBack, Easing::OutBounce};
  for (Easing e : all) {
    // The ends must be exact even where the bare formula is not: 2^(10(t-1)) gives about 0.001 at
    // t = 0, which would make an object jump when its transition starts.
    EXPECT_FLOAT_EQ(ease(e, 0), 0) << static_cast<int>(e);
    EXPECT_FLOAT_EQ(ease(e, 1), 1) << static_cast<int>(e);
    EXPECT_FLOAT_EQ(ease(e, -0.5f), 0) << "progress is clamped";
    EXPECT_FLOAT_EQ(ease(e, 1.5f), 1) << "progress is clamped";
  }
}

TEST_F(TimeTest, EasingsHaveTheirShapes) {
  struct Case {
    Easing e;
    float t, expected, tolerance;
  };
  // The values follow from the usual formulas: InOutQuad at 0.25 is 2 × 0.25² = 0.125, OutCubic at
  // 0.5 is 1 - 0.5³ = 0.875, and InExpo at 0.5 is 2^-5 = 0.03125. InBack goes below zero, so eased
  // progress may leave the range 0 to 1 although its input is clamped.
  const Case cases[] = {
      {Easing::Linear, 0.3f, 0.3f, 1e-6f},         {Easing::InQuad, 0.5f, 0.25f, 1e-6f},
      {Easing::OutQuad, 0.5f, 0.75f, 1e-6f},       {Easing::InOutQuad, 0.25f, 0.125f, 1e-6f},
      {Easing::InOutQuad, 0.5f, 0.5f, 1e-6f},      {Easing::InCubic, 0.5f, 0.125f, 1e-6f},
      {Easing::OutCubic, 0.5f, 0.875f, 1e-6f},     {Easing::InExpo, 0.5f, 0.03125f, 1e-6f},  // a slow start
      {Easing::OutExpo, 0.5f, 0.96875f, 1e-6f},                                              // a fast start
      {Easing::InOutExpo, 0.5f, 0.5f, 1e-6f},      {Easing::InBack, 0.3f, -0.0802f, 1e-3f},  // backs away first
      {Easing::OutBounce, 1 / 2.75f, 1.0f, 1e-5f},  // the first touch of the ground
  };
  for (const Case& c : cases)
    EXPECT_NEAR(ease(c.e, c.t), c.expected, c.tolerance) << static_cast<int>(c.e) << " at " << c.t;
}

TEST_F(TimeTest, OutBackOvershootsByAboutTenPercentThenSettles) {
  float peak = 0, peakAt = 0;
  // Samples the curve at 1001 points instead of solving for its peak; the highest sample must lie
  // near 1.1 and in the second half, before the end.
  for (int i = 0; i <= 1000; ++i) {
    const float t = static_cast<float>(i) / 1000;
    if (ease(Easing::OutBack, t) > peak) {
      peak = ease(Easing::OutBack, t);
      peakAt = t;
    }
  }
  EXPECT_NEAR(peak, 1.1f, 0.005f);
  EXPECT_GT(peakAt, 0.5f);
  EXPECT_LT(peakAt, 1.0f);
}

// ---- Transitions ----

TEST_F(TimeTest, ATransitionReachesItsEndValuesExactly) {
  Rect* r = newRect(nullptr, 10, 20, 50, 50);
  transitionTo(r, {.time = 200,
                   .easing = Easing::OutQuad,
                   .x = 110,
                   .y = -20,
                   .xScale = 2,
                   .yScale = 0.5f,
                   .rotation = 90,
                   .alpha = 0.25f,
                   .brightness = 0.3f});
  // The last step falls exactly on the end time. The comparisons allow only a few units of float
  // rounding, so the end values have to be reached on that step, not one step later.
  steps(12);  // 200 ms
  EXPECT_FLOAT_EQ(r->x, 110);
  EXPECT_FLOAT_EQ(r->y, -20);
  EXPECT_FLOAT_EQ(r->xScale, 2);
  EXPECT_FLOAT_EQ(r->yScale, 0.5f);
  EXPECT_FLOAT_EQ(r->rotation, 90);
  EXPECT_FLOAT_EQ(r->alpha, 0.25f);
  EXPECT_FLOAT_EQ(r->brightness(), 0.3f);
  EXPECT_TRUE(r->hasBrightness());
}

TEST_F(TimeTest, ATransitionFollowsItsEasingAndLeavesOtherPropertiesAlone) {
  Rect* r = newRect(nullptr, 0, 0, 50, 50);
  r->rotation = 45;
  transitionTo(r, {.time = 300, .x = 300});
  steps(9);  // 150 ms
  // Half the time gives half the way, 150 of 300, because a transition with no easing named runs
  // linearly.
  EXPECT_NEAR(r->x, 150, 1e-3);
  EXPECT_FLOAT_EQ(r->rotation, 45);
  EXPECT_FLOAT_EQ(r->y, 0);
  // Fields left out of the parameters are not written at all; a default written for brightness
  // would turn hasBrightness() on.
  EXPECT_FALSE(r->hasBrightness());
}

TEST_F(TimeTest, ADelayedTransitionStartsFromTheValuesAtItsStart) {
  Rect* r = newRect(nullptr, 0, 0, 50, 50);
  transitionTo(r, {.time = 100, .delay = 100, .x = 100});
  steps(3);
  r->x = 50;  // moved by the scene while the transition waits
  steps(3);   // 100 ms: the delay is over, nothing has moved yet
  EXPECT_FLOAT_EQ(r->x, 50);
  steps(3);  // 150 ms: half way from 50 to 100
  // Half of the 100 ms run has passed: 50 + (100 - 50) / 2 = 75. Had the start value been read at
  // the call, when x was 0, this would be 50.
  EXPECT_NEAR(r->x, 75, 1e-3);
  steps(3);
  EXPECT_FLOAT_EQ(r->x, 100);
}

TEST_F(TimeTest, CompletionRunsOnceAfterTheFinalValuesAreSet) {
  Rect* r = newRect(nullptr, 0, 0, 50, 50);
  int completions = 0;
  float seenAlpha = -1;
  Handle h = transitionTo(r, {.time = 100, .alpha = 0, .onComplete = [&] {
                                ++completions;
                                // Records alpha from inside the completion, which shows that the
                                // final value is in place before the callback runs.
                                seenAlpha = r->alpha;
                              }});
  steps(5);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(h.isActive());
  steps(1);
  EXPECT_EQ(completions, 1);
  EXPECT_FLOAT_EQ(seenAlpha, 0);
  EXPECT_FALSE(h.isActive());
  steps(60);
  EXPECT_EQ(completions, 1);
}

TEST_F(TimeTest, ATransitionOfNoTimeSetsItsValuesOnTheNextStep) {
  Rect* r = newRect(nullptr, 0, 0, 50, 50);
  bool done = false;
  transitionTo(r, {.time = 0, .x = 40, .onComplete = [&] { done = true; }});
  EXPECT_FLOAT_EQ(r->x, 0);
  step();
  EXPECT_FLOAT_EQ(r->x, 40);
  EXPECT_TRUE(done);
}

TEST_F(TimeTest, TransitionFromShowsTheGivenValuesAtOnceAndReturns) {
  Rect* r = newRect(nullptr, 100, 0, 50, 50);
  transitionFrom(r, {.time = 100, .x = 0, .alpha = 0});
  // The given values are applied inside the call, with no step needed, and the values the object
  // had before (x 100, alpha 1) become the targets.
  EXPECT_FLOAT_EQ(r->x, 0);
  EXPECT_FLOAT_EQ(r->alpha, 0);
  steps(3);
  EXPECT_NEAR(r->x, 50, 1e-3);
  steps(3);
  EXPECT_FLOAT_EQ(r->x, 100);
  EXPECT_FLOAT_EQ(r->alpha, 1);
}

TEST_F(TimeTest, CancelledTransitionsStopWhereTheyAreWithoutCompletion) {
  Rect* a = newRect(nullptr, 0, 0, 50, 50);
  Rect* b = newRect(nullptr, 0, 0, 50, 50);
  int completions = 0;
  auto count = [&] { ++completions; };
  Handle one = transitionTo(a, {.time = 300, .x = 300, .onComplete = count});
  // Two transitions on the same object, so that cancelTransitions(b) is shown to end both and not
  // just the latest.
  transitionTo(b, {.time = 300, .y = 300, .onComplete = count});
  transitionTo(b, {.time = 300, .alpha = 0, .onComplete = count});
  Rect* other = newRect(nullptr, 0, 0, 50, 50);
  transitionTo(other, {.time = 300, .x = 300, .onComplete = count});
  steps(9);
  one.cancel();
  cancelTransitions(b);
  const float ax = a->x, by = b->y;
  // 500 ms more, far beyond the 150 ms the transitions had left, so one that survived the
  // cancelling would have moved its object and raised the count.
  steps(30);
  EXPECT_FLOAT_EQ(a->x, ax);
  EXPECT_FLOAT_EQ(b->y, by);
  EXPECT_GT(b->alpha, 0);
  EXPECT_FLOAT_EQ(other->x, 300);
  EXPECT_EQ(completions, 1);  // only the untouched object's
}

TEST_F(TimeTest, ATransitionEndsWithItsObject) {
  struct Case {
    const char* what;
    // A plain function pointer is enough, since the lambdas in the table capture nothing and get
    // their objects as arguments.
    void (*end)(Group* parent, Rect* r);
  };
  const Case cases[] = {
      {"removed", [](Group*, Rect* r) { r->removeSelf(); }},
      {"parent removed", [](Group* g, Rect*) { g->removeSelf(); }},
      {"in a stopped tree", [](Group* g, Rect*) { g->setStoppedInternal(); }},
  };
  for (const Case& c : cases) {
    detail::resetForTests();
    Group* g = newGroup();
    Rect* r = newRect(g, 0, 0, 50, 50);
    bool completed = false;
    Handle h = transitionTo(r, {.time = 100, .x = 100, .onComplete = [&] { completed = true; }});
    Handle tick = onEnterFrame([] {}, Owner::object(r));
    steps(2);
    c.end(g, r);
    // Checked before any further step: the handles must report the end as soon as the object goes,
    // not when the next step comes across it.
    EXPECT_FALSE(h.isActive()) << c.what;
    EXPECT_FALSE(tick.isActive()) << c.what;
    steps(10);
    EXPECT_FALSE(completed) << c.what;
  }
}

TEST_F(TimeTest, ATransitionOnARemovedObjectIsBornOver) {
  Rect* r = newRect(nullptr, 0, 0, 50, 50);
  r->removeSelf();
  EXPECT_FALSE(transitionTo(r, {.time = 100, .x = 100}).isActive());
  // A null object is accepted as well and gives a handle that is already over, so callers need no
  // check of their own.
  EXPECT_FALSE(transitionTo(nullptr, {.time = 100, .x = 100}).isActive());
  steps(10);
}

// ---- Listeners ----

TEST_F(TimeTest, AFrameListenerRunsEveryStepUntilCancelled) {
  int calls = 0;
  Handle h = onEnterFrame([&] { ++calls; });
  steps(10);
  EXPECT_EQ(calls, 10);
  h.cancel();
  steps(10);
  EXPECT_EQ(calls, 10);
}

TEST_F(TimeTest, AccelerometerListenersGetTheDeviceReadingEveryStepAndInjectedEvents) {
  std::vector<AccelEvent> seen;
  onAccelerometer([&](const AccelEvent& e) { seen.push_back(e); });
  step();
  detail::deviceReading().xGravity = 1;  // turned upside down
  step();
  // Delivered straight to the listener without a step, which is why two steps and one injected
  // event make three readings.
  detail::dispatchAccelerometer(AccelEvent{.isShake = true});
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_FLOAT_EQ(seen[0].xGravity, -1);
  EXPECT_FLOAT_EQ(seen[1].xGravity, 1);
  EXPECT_FALSE(seen[1].isShake);
  EXPECT_TRUE(seen[2].isShake);
}

TEST_F(TimeTest, OneStepRunsTimersTransitionsFrameAndAccelerometerListenersInThatOrder) {
  Rect* r = newRect(nullptr, 0, 0, 50, 50);
  std::string order;
  // Registered in the reverse order of the step, so only the step can give the order.
  onAccelerometer([&](const AccelEvent&) { order += "accel "; });
  onEnterFrame([&] { order += "frame "; });
  transitionTo(r, {.time = 0, .x = 1, .onComplete = [&] { order += "transition "; }});
  performWithDelay(0, [&] { order += "timer "; });
  step();
  EXPECT_EQ(order, "timer transition frame accel ");
}

// ---- Owners and scopes ----

TEST_F(TimeTest, EndingAScopeCancelsEverythingItOwnsAndWhatComesLater) {
  Scope scene;
  int fired = 0;
  setCurrentScope(&scene);
  Handle t = performWithDelay(100, [&] { ++fired; });
  Handle f = onEnterFrame([&] { ++fired; });
  Handle a = onAccelerometer([&](const AccelEvent&) { ++fired; });
  Handle kept = performWithDelay(
      100, [&] { fired += 100; }, 1, Owner::process());
  // Null selects the process scope, as the next check shows.
  setCurrentScope(nullptr);
  EXPECT_EQ(currentScope(), &Scope::processScope());

  scene.end();
  EXPECT_TRUE(scene.ended());
  EXPECT_FALSE(t.isActive());
  EXPECT_FALSE(f.isActive());
  EXPECT_FALSE(a.isActive());
  EXPECT_TRUE(kept.isActive());

  Handle late;
  {
    detail::CurrentScopeGuard g(&scene);  // code of the scene that has been left
    // An ended scope stays ended: a timer started under it is accepted, but its handle is over
    // from the start and its callback does not run.
    late = performWithDelay(10, [&] { ++fired; });
  }
  EXPECT_FALSE(late.isActive());
  steps(30);
  EXPECT_EQ(fired, 100);
}

TEST_F(TimeTest, ADestroyedScopeTakesItsRecordsWithIt) {
  int fired = 0;
  Handle h;
  {
    Scope scene;
    // Declared after the scope, so it is destroyed first: the current scope goes back to the
    // process scope before `scene` itself is gone.
    detail::CurrentScopeGuard g(&scene);
    h = performWithDelay(50, [&] { ++fired; });
    EXPECT_EQ(currentScope(), &scene);
  }
  EXPECT_EQ(currentScope(), &Scope::processScope());
  EXPECT_FALSE(h.isActive());
  steps(10);
  EXPECT_EQ(fired, 0);
}

TEST_F(TimeTest, AnObjectOwnedTimerEndsWithItsObject) {
  Rect* r = newRect(nullptr, 0, 0, 50, 50);
  int fired = 0;
  Handle h = performWithDelay(
      100, [&] { ++fired; }, kForever, Owner::object(r));
  steps(6);
  EXPECT_EQ(fired, 1);
  r->removeSelf();
  EXPECT_FALSE(h.isActive());
  steps(30);
  EXPECT_EQ(fired, 1);
}

TEST_F(TimeTest, CallbacksRunUnderTheScopeThatOwnsThem) {
  Scope scene;
  Scope* seen = nullptr;
  {
    detail::CurrentScopeGuard g(&scene);
    performWithDelay(0, [&] { seen = currentScope(); });
  }
  // The guard is gone by now and the process scope is current, so the step itself has to switch to
  // the owning scope for the callback and back again afterwards.
  step();
  EXPECT_EQ(seen, &scene);
  EXPECT_EQ(currentScope(), &Scope::processScope());
}

// ---- Errors ----

TEST_F(TimeTest, AnExceptionEndsOnlyTheCallbackThatThrewIt) {
  std::vector<std::string> reported;
  setErrorHook([&](const char* where, const char* what) { reported.push_back(std::string(where) + ": " + what); });
  Rect* r = newRect(nullptr, 0, 0, 50, 50);
  std::string ran;
  performWithDelay(0, [] { throw std::runtime_error("timer broke"); });
  performWithDelay(0, [&] { ran += "timer "; });
  transitionTo(r, {.time = 0, .x = 5, .onComplete = [] { throw std::logic_error("completion broke"); }});
  transitionTo(r, {.time = 0, .y = 5, .onComplete = [&] { ran += "transition "; }});
  // Not a std::exception, so there is no message to pass on and the hook gets "unknown error"
  // instead.
  onEnterFrame([] { throw 42; });
  onEnterFrame([&] { ran += "frame "; });
  onAccelerometer([](const AccelEvent&) { throw std::runtime_error("listener broke"); });
  onAccelerometer([&](const AccelEvent&) { ran += "accel "; });
  step();
  EXPECT_EQ(ran, "timer transition frame accel ");
  // The reports come in the order of the step, and the first argument names the kind of callback
  // that threw.
  EXPECT_EQ(reported,
            (std::vector<std::string>{"timer: timer broke", "transition: completion broke",
                                      "frame listener: unknown error", "accelerometer listener: listener broke"}));
  step();  // the listeners are still there
  // The second step adds just "frame accel": the timer and the transition were one-shot, while the
  // listeners stay registered, including those that throw.
  EXPECT_EQ(ran, "timer transition frame accel frame accel ");
}

TEST_F(TimeTest, GuardedSurvivesAThrowingErrorHook) {
  setErrorHook([](const char*, const char*) { throw std::runtime_error("hook broke"); });
  bool after = false;
  // The callback throws, and then the hook told about it throws too; neither exception may leave
  // guarded(), or the test would end before the next call.
  guarded("timer", [] { throw std::runtime_error("x"); });
  guarded("timer", [&] { after = true; });
  EXPECT_TRUE(after);
}

// ---- Reset ----

TEST_F(TimeTest, ResetStartsTheClockAndTheRecordsAfresh) {
  int fired = 0;
  Handle h = performWithDelay(
      100, [&] { ++fired; }, kForever);
  steps(10);
  ASSERT_EQ(fired, 1);
  detail::resetForTests();
  EXPECT_EQ(frameCount(), 0u);
  EXPECT_DOUBLE_EQ(nowMs(), 0);
  // A handle kept from before the reset can still be asked, and it answers that its timer is over.
  EXPECT_FALSE(h.isActive());
  // 500 ms would have brought five more firings had the old timer survived.
  steps(30);
  EXPECT_EQ(fired, 1);
}

}  // namespace
}  // namespace eng
