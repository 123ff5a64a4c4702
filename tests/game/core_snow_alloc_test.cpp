// The snowfall allocates nothing per frame and nothing per flake of its own after start-up.
//
// This file replaces the global operator new for the whole test binary; it counts only while `counting` is set,
// so the other tests are not affected. The engine's timers and transitions are records it allocates when one is
// started (the record, its entry in the id table, its list of animated properties): the test measures that cost
// on a plain object and checks that a frame that spawns a flake costs exactly one transition, and any other frame
// nothing.

#include <atomic>
#include <cstdlib>
#include <new>

#include "core_game_fixture.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* allocate(std::size_t n) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

template <class F>
long allocationsOf(F&& f) {
  allocations = 0;
  counting = true;
  f();
  counting = false;
  return allocations.load();
}

using SnowAllocations = coretest::Game;

TEST_F(SnowAllocations, AFlakeCostsNoMoreThanTheEngineTweenThatMovesIt) {
  launch();
  goTo("probe_question1");  // a quiet scene: no timers, no listeners of its own
  run("frames 3000");       // the pool is full and flakes land and fall again

  // What the engine allocates to start one tween like a flake's (two properties and a completion).
  eng::Image* dummy = eng::newImage(nullptr, "ParticleSnow.png", 10, 10);
  dummy->alpha = 0;
  long perTween = -1;
  for (int i = 0; i < 20; ++i) {
    const long n = allocationsOf([&] {
      eng::Tween t;
      t.time = 9000;
      t.x = 1.0f;
      t.y = 2.0f;
      t.onComplete = [dummy] { dummy->alpha = 0; };
      eng::transitionTo(dummy, std::move(t));
    });
    eng::cancelTransitions(dummy);
    eng::step();
    if (i > 0) EXPECT_EQ(n, perTween) << "the engine's cost of a tween varies";
    perTween = n;
  }
  dummy->removeSelf();
  eng::step();
  RecordProperty("engineAllocationsPerTween", static_cast<int>(perTween));

  long spawnFrames = 0, quietFrames = 0;
  for (int frame = 0; frame < 3000; ++frame) {
    const long long before = snow::flakesSpawned();
    const long n = allocationsOf([] { eng::step(); });
    const long long spawned = snow::flakesSpawned() - before;
    ASSERT_EQ(n, spawned * perTween) << "frame " << frame << ", flakes spawned " << spawned;
    (spawned ? spawnFrames : quietFrames) += 1;
  }
  EXPECT_GT(spawnFrames, 100);  // the pool turned over while we watched
  EXPECT_GT(quietFrames, 2000);
}

}  // namespace
