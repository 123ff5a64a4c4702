// The snowfall allocates nothing per frame and nothing per flake once it has fallen for a second: neither the game's
// own code nor the engine's tween that moves the flake (the engine keeps records for timers and tweens ready and
// reuses those of finished ones).

#include "allocation_counter.h"
#include "core_game_fixture.h"

namespace {

using SnowAllocations = coretest::Game;

TEST_F(SnowAllocations, NoFrameAllocatesOnceTheSnowHasFallenForASecond) {
  launch();
  goTo("probe_question1");  // a quiet scene: no timers, no listeners of its own
  run("frames 60");

  const long long spawnedBefore = snow::flakesSpawned();
  // Long enough that the pool of flakes fills, every flake lands and falls again.
  for (int frame = 0; frame < 6000; ++frame) {
    const long long before = snow::flakesSpawned();
    const long n = alloctest::allocationsOf([] { eng::step(); });
    ASSERT_EQ(n, 0) << "frame " << frame << ", flakes spawned " << snow::flakesSpawned() - before;
  }
  EXPECT_GT(snow::flakesSpawned() - spawnedBefore, 300);  // the pool of 50 turned over several times while we watched
}

}  // namespace
