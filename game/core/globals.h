#pragma once
// The shared globals every scene reads, set by start-up. Upper case: screen metrics, the font, platform flags;
// camelCase: the state of the run.

#include <string>

namespace eng {
class Group;
}

inline float WIDTH = 480, HEIGHT = 320;
inline float minVisibleX = 0, minVisibleY = 0, maxVisibleX = 480, maxVisibleY = 320;
inline std::string TEXT = "123Marker";
inline std::string BG_NAME = "Background.png";
inline float BG_WIDTH = 700, BG_HEIGHT = 380;
inline bool ANDROID = false;    // picks Android keys, ids and store links
inline bool SIMULATOR = false;  // the desktop simulator: a rewarded video always counts as available

inline bool wantsMirrorMode = false;
inline std::string playerMode = "normal";  // "normal", "mirror", "suddendeath" or "endurance"
inline int numberOfQuestions = 0;
inline int currentQuestion = 0;
inline int questionTextSize = 20;
inline float questionTitlePosition = 35;
inline float questionTitlePosition2Lines = 50;
inline bool shouldPlaySounds = false;
inline std::string goingToAnswersFrom = "menu";  // where the answer sheet's back button returns

inline long long bestTime = 0, bestTimeMirror = 0, bestTimeSuddenDeath = 0, bestScoreEndurance = 0;

// The HUD group (time, lives, answer button); every scene inserts it as its last child.
inline eng::Group* HUD = nullptr;

// A whole number from low to high, both included, from the stream of the scene being built or on screen
// (core/random.h). Every random draw of the scenes goes through it.
int mRand(int low, int high);
// The game's seed (start-up: the time, or --seed): every stream is made from it afresh.
void seedRandom(unsigned seed);

// Plays the effect of a cue ("click", "incorrect", "splat", "bloop", "lazer", "yay", "crack") once, on any free
// channel, when sounds are on. Unknown cues play nothing.
void playSound(const std::string& cue);
