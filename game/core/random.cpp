// The random streams: std::mt19937, whose outputs the standard fixes, seeded through std::seed_seq, whose mixing
// the standard fixes too, and mapped onto low..high by our own rule (the library's distributions differ between
// standard libraries), so a seeded run repeats draw for draw everywhere.

#include "core/random.h"

#include <cstdint>
#include <map>
#include <random>

#include "core/globals.h"

namespace {

struct Streams {
  uint32_t seed = 5489u;
  uint32_t run = 0;                         // runs started since the seed was set
  std::map<std::string, uint32_t> entries;  // entries of each scene in this run
  std::mt19937 scene{5489u};                // the stream of the scene being built or on screen
  std::mt19937 snow{5489u};
};

Streams& streams() {
  static Streams s;
  return s;
}

// FNV-1a: a scene's name as a number that is the same on every platform.
uint32_t nameHash(const std::string& name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

// Tells the snowfall's stream apart from every scene's.
constexpr uint32_t kSnowStream = 0x536e6f77u;

int draw(std::mt19937& g, int low, int high) {
  if (high <= low) return low;
  const uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(high) - low) + 1;  // 1 .. 2^32
  // Reject the top sliver of draws so that every value of the range is equally likely.
  const uint64_t draws = uint64_t{1} << 32;
  const uint64_t limit = draws - draws % range;
  uint64_t r;
  do {
    r = g();
  } while (r >= limit);
  return static_cast<int>(static_cast<int64_t>(low) + static_cast<int64_t>(r % range));
}

}  // namespace

// Until the first scene is entered, draws come straight from the seed.
void seedRandom(unsigned seed) {
  Streams& s = streams();
  s.seed = seed;
  s.run = 0;
  s.entries.clear();
  s.scene.seed(seed);
  std::seed_seq snowSeed{seed, kSnowStream};
  s.snow.seed(snowSeed);
}

int mRand(int low, int high) { return draw(streams().scene, low, high); }

namespace randomstreams {

void beginRun() {
  Streams& s = streams();
  ++s.run;
  s.entries.clear();
}

void enterScene(const std::string& sceneName) {
  Streams& s = streams();
  const uint32_t entry = ++s.entries[sceneName];
  std::seed_seq entrySeed{s.seed, s.run, nameHash(sceneName), entry};
  s.scene.seed(entrySeed);
}

int snowRand(int low, int high) { return draw(streams().snow, low, high); }

}  // namespace randomstreams
