#include "core/globals.h"

#include <cstdint>
#include <random>

#include "core/sounds.h"
#include "eng.h"

namespace {

// One generator for the whole game, seeded once at start-up. std::mt19937's output is fixed by the standard; the
// mapping onto low..high is our own (the library's distributions differ between standard libraries), so a seeded
// run repeats draw for draw everywhere.
std::mt19937& generator() {
  static std::mt19937 g(5489u);
  return g;
}

}  // namespace

void seedRandom(unsigned seed) { generator().seed(seed); }

int mRand(int low, int high) {
  if (high <= low) return low;
  const uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(high) - low) + 1;  // 1 .. 2^32
  // Reject the top sliver of draws so that every value of the range is equally likely.
  const uint64_t draws = uint64_t{1} << 32;
  const uint64_t limit = draws - draws % range;
  uint64_t r;
  do {
    r = generator()();
  } while (r >= limit);
  return static_cast<int>(static_cast<int64_t>(low) + static_cast<int64_t>(r % range));
}

namespace sounds {

namespace {
struct Cue {
  const char* name;
  const char* file;
  eng::audio::SoundId id;
};
Cue cues[] = {
    {"click", "ButtonClick.wav", 0},   {"incorrect", "Incorrect.wav", 0}, {"splat", "QuickClap.wav", 0},
    {"bloop", "SoundBloop.wav", 0},    {"lazer", "SoundLazer.wav", 0},    {"yay", "SoundYay.wav", 0},
    {"crack", "SoundIceCrack.wav", 0},
};
}  // namespace

void load() {
  for (Cue& cue : cues) cue.id = eng::audio::loadSound(cue.file, cue.name);
}

}  // namespace sounds

void playSound(const std::string& cue) {
  if (!shouldPlaySounds) return;
  for (const auto& c : sounds::cues) {
    if (cue == c.name) {
      if (c.id != 0) eng::audio::play(c.id);
      return;
    }
  }
}
