// The snowfall allocates nothing per frame and nothing per flake after start-up: neither the game's own code nor
// the engine's tween that moves the flake (the engine reuses the records of finished timers and tweens).
//
// This file replaces the global operator new for the whole test binary; it counts only while `counting` is set,
// so the other tests are not affected.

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
void* allocateOrNull(std::size_t n) noexcept {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
}  // namespace

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
// The forms that return null instead of throwing come from the same heap, so whatever frees what they gave (the
// graphics driver's shader compiler does) frees it with our delete.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return allocateOrNull(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return allocateOrNull(n); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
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

TEST_F(SnowAllocations, NoFrameAllocatesOnceTheSnowIsFalling) {
  launch();
  goTo("probe_question1");  // a quiet scene: no timers, no listeners of its own
  run("frames 3000");       // the pool is full and flakes land and fall again

  const long long spawnedBefore = snow::flakesSpawned();
  for (int frame = 0; frame < 3000; ++frame) {
    const long long before = snow::flakesSpawned();
    const long n = allocationsOf([] { eng::step(); });
    ASSERT_EQ(n, 0) << "frame " << frame << ", flakes spawned " << snow::flakesSpawned() - before;
  }
  EXPECT_GT(snow::flakesSpawned() - spawnedBefore, 100);  // the pool turned over while we watched
}

}  // namespace
