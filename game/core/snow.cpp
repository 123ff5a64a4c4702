// The snowfall: 50 flakes made once and reused for ever. A flake is spawned every 9th frame while it snows; it
// falls on a slanted straight line for 8 to 15 seconds and returns to the pool when its tween ends. Nothing is
// created or destroyed after the pool is made.

#include "core/snow.h"

#include <array>
#include <cmath>

#include "core/globals.h"
#include "core/random.h"
#include "eng.h"

namespace snow {

namespace {

constexpr int kPoolSize = 50;
constexpr int kSpawnThreshold = 10;
constexpr float kFlakeSize = 10;

struct Flake {
  eng::Image* image = nullptr;
  bool inUse = false;
};

std::array<Flake, kPoolSize> pool;
bool snowing = true;
int frameCounter = 1;
long long spawned = 0;

// The flake lives on the stage outside any scene, so nothing but this module ever removes it.
Flake* takeFreeFlake() {
  for (Flake& f : pool) {
    if (f.image && !f.inUse) {
      f.inUse = true;
      f.image->xScale = f.image->yScale = 1;
      f.image->alpha = 1;
      return &f;
    }
  }
  return nullptr;  // all falling: this spawn is skipped
}

// The horizontal range a flake starts and ends in: 50 units beyond the visible area on each side.
int leftmostX() { return static_cast<int>(std::floor(minVisibleX - 50)); }
int rightmostX() { return static_cast<int>(std::ceil(maxVisibleX + 50)); }

void spawnFlake() {
  Flake* flake = takeFreeFlake();
  if (!flake) return;
  ++spawned;
  eng::Image* image = flake->image;
  image->toFront();

  const float scale = randomstreams::snowRand(50, 150) / 100.0f;
  image->xScale = image->yScale = scale;
  image->alpha = randomstreams::snowRand(80, 100) / 100.0f;
  image->x = static_cast<float>(randomstreams::snowRand(leftmostX(), rightmostX()));
  image->y = minVisibleY - 30;

  eng::Tween fall;
  fall.time = randomstreams::snowRand(8000, 15000);
  fall.easing = eng::Easing::Linear;
  fall.x = static_cast<float>(randomstreams::snowRand(leftmostX(), rightmostX()));
  fall.y = maxVisibleY + 50;
  fall.onComplete = [flake] { flake->inUse = false; };
  eng::transitionTo(image, std::move(fall));
}

}  // namespace

void load() {
  snowing = true;
  frameCounter = 1;
  spawned = 0;
  for (Flake& f : pool) {
    f.image = eng::newImage(nullptr, "ParticleSnow.png", kFlakeSize, kFlakeSize);
    f.image->alpha = 0;
    f.image->y = minVisibleY - 30;
    f.image->name = "snowflake";
    f.inUse = false;
  }
}

void startSnow() { snowing = true; }

void stopSnow() {
  snowing = false;
  for (Flake& f : pool) {
    if (f.image) f.image->alpha = 0;
  }
}

void everyFrame(int step) {
  if (!snowing) return;
  frameCounter += step;
  if (frameCounter >= kSpawnThreshold) {
    frameCounter = 1;
    spawnFlake();
  }
}

int flakesInUse() {
  int n = 0;
  for (const Flake& f : pool) n += f.inUse ? 1 : 0;
  return n;
}

bool isSnowing() { return snowing; }

long long flakesSpawned() { return spawned; }

}  // namespace snow
