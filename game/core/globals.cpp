/*
 * Ties cue names to sound files in a fixed table. load stores the id of each loaded file there,
 * and playSound looks the name up while sounds are on; an id of 0, as before load, stays silent.
 */
#include "core/globals.h"

#include "core/sounds.h"
#include "eng.h"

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
