#pragma once
// Where the game's random draws come from. Every entry of a scene draws from a stream of its own, made from the
// game's seed, the run, the scene's name and how many times this run has entered that scene; the snowfall has a
// stream of its own. So a seed gives the same layouts however long the player takes, windowed or headless, and a
// scene entered again (a continue, an Endurance lap) still makes fresh choices. mRand (core/globals.h) draws from
// the stream of the scene being built or on screen.

#include <string>

namespace randomstreams {

// A run starts (mode selection): its scene entries are counted afresh, under the next run number.
void beginRun();
// The scene manager is about to build this scene: mRand draws from this entry's stream from now on.
void enterScene(const std::string& sceneName);
// The snowfall's own draws, a whole number from low to high, both included.
int snowRand(int low, int high);

}  // namespace randomstreams
