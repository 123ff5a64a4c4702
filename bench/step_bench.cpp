// What one 60 Hz step costs with N timers, transitions, per-frame listeners or physics bodies running, and what a
// change of scene costs. A step has 16.7 ms; the game's busiest scene runs a few dozen of these at once.

#include <benchmark/benchmark.h>

#include "eng.h"
#include "internal.h"

namespace {

using namespace eng;

void BM_StepWithTimers(benchmark::State& state) {
  detail::resetForTests();
  int fired = 0;
  // Half fire every step, half wait for a time far away: both the firing and the looking cost something.
  for (int64_t i = 0; i < state.range(0); ++i) {
    const int ms = i % 2 == 0 ? 16 : 1000000;
    performWithDelay(
        ms, [&] { ++fired; }, kForever);
  }
  for (auto _ : state) step();
  benchmark::DoNotOptimize(fired);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  detail::resetForTests();
}
BENCHMARK(BM_StepWithTimers)->Arg(10)->Arg(100)->Arg(1000);

void BM_StepWithTransitions(benchmark::State& state) {
  detail::resetForTests();
  Group* g = newGroup();
  for (int64_t i = 0; i < state.range(0); ++i) {
    Rect* r = newRect(g, 0, 0, 10, 10);
    transitionTo(r, {.time = 1000000000, .easing = Easing::OutBack, .x = 480, .y = 320, .alpha = 0});
  }
  for (auto _ : state) step();
  state.SetItemsProcessed(state.iterations() * state.range(0));
  detail::resetForTests();
}
BENCHMARK(BM_StepWithTransitions)->Arg(10)->Arg(100)->Arg(1000);

void BM_StepWithFrameListeners(benchmark::State& state) {
  detail::resetForTests();
  Rect* r = newRect(nullptr, 0, 0, 10, 10);
  for (int64_t i = 0; i < state.range(0); ++i) onEnterFrame([r] { r->x += 0.001f; });
  for (auto _ : state) step();
  state.SetItemsProcessed(state.iterations() * state.range(0));
  detail::resetForTests();
}
BENCHMARK(BM_StepWithFrameListeners)->Arg(10)->Arg(100)->Arg(1000);

// Boxes tumbling in a closed room, as the presents of the chimney scene do.
void BM_StepWithBodies(benchmark::State& state) {
  detail::resetForTests();
  physics::start();
  const struct {
    float x, y, w, h;
  } walls[] = {{240, 335, 960, 30}, {240, -15, 960, 30}, {-10, 160, 20, 640}, {490, 160, 20, 640}};
  for (const auto& w : walls)
    physics::addBody(newRect(nullptr, w.x, w.y, w.w, w.h), {.type = physics::BodyType::Static});
  for (int64_t i = 0; i < state.range(0); ++i) {
    Rect* r = newRect(nullptr, 40 + static_cast<float>(i % 10) * 40, 40 + static_cast<float>(i / 10) * 30, 25, 25);
    r->rotation = static_cast<float>(i * 7 % 60) - 30;
    physics::addBody(r, {.density = 0.9f, .friction = 0.3f, .bounce = 0.3f});
  }
  for (auto _ : state) step();
  state.SetItemsProcessed(state.iterations() * state.range(0));
  detail::resetForTests();
}
BENCHMARK(BM_StepWithBodies)->Arg(8)->Arg(40)->Arg(80);

// A scene of 100 objects, each with a transition, and a timer: built, left and destroyed over and over.
class Busy : public Scene {
 public:
  Busy() {
    for (int i = 0; i < 100; ++i) {
      Rect* r = newRect(view, static_cast<float>(i), 10, 10, 10);
      transitionTo(r, {.time = 1000, .x = 400});
    }
    performWithDelay(
        100, [] {}, kForever);
  }
};
ENG_REGISTER_SCENE_AS("BenchBusyA", Busy);

class BusyToo : public Busy {};
ENG_REGISTER_SCENE_AS("BenchBusyB", BusyToo);

void BM_SceneChange(benchmark::State& state) {
  detail::resetForTests();
  bool a = true;
  for (auto _ : state) {
    gotoScene(a ? "BenchBusyA" : "BenchBusyB");
    a = !a;
    for (int i = 0; i < 3; ++i) step();  // the hand-over, after which the old scene is destroyed
  }
  detail::resetForTests();
}
BENCHMARK(BM_SceneChange);

}  // namespace
