#pragma once
// The state of a run that outlives the scenes: the clock, the lives, the HUD, and the continue offer.

#include <functional>
#include <optional>
#include <string>

namespace eng {
class DisplayObject;
class Group;
}  // namespace eng

void startMainTimer();  // a second start while running does nothing
void stopMainTimer();   // the clock keeps its value
int getTime();          // whole seconds on the run clock
int getLives();
void setGameLives(int lives);
void resetGameComponents();  // clock 0, lives 10, numberOfQuestions 0 (the clock is not stopped)
void showHUD();
void hideHUD();
// Takes n lives, plays "incorrect", updates the HUD; at zero or less stops the clock and offers a continue.
void loseLife(int n);
// Flips the whole stage left to right in a Mirror run; otherwise nothing.
void doMirrorMode();
// Sets the stage back to unflipped (the end screens).
void undoMirrorMode();

void startSnowfall();
void showSnowfall();
void stopSnowfall();
void hideSnowfall();

// A run is under way from its start on mode selection until the end screen that records it. That screen, once it
// has paid the coins and kept the records and ranks, writes the save: a crash, a kill or a power cut afterwards
// cannot take the finished run away. Rebuilt later (back from the answer sheet), it writes nothing.
void markRunUnderWay();
void saveFinishedRun();

// The run clock 0 and the lives 5, with no clock running: the state before the first run (start-up).
void initRunState();
// Builds the HUD (hidden) on the stage. Start-up only.
void buildHUD();
// What a touch on the HUD's answer button does (on the touch phase began; the button consumes every phase).
void setAnswerButtonHandler(std::function<void()> onTouch);
// The HUD's answer button; nullptr before the HUD is built or once a scene destroyed it.
eng::DisplayObject* hudAnswerButton();
// What the HUD shows (the protocol's dump); nothing before it is built or once a scene destroyed it.
struct HUDState {
  bool visible = false;  // all three children opaque
  std::string time, lives;
};
std::optional<HUDState> hudState();
// True while the continue offer is on screen.
bool isContinueOfferShowing();

namespace continuescreen {
// Builds the continue offer on top of everything and returns its group. The decision receives "yes" after a
// completed video, or "no" when the player closes the offer.
eng::Group* create(std::function<void(const std::string& decision)> decide);
}  // namespace continuescreen

// The continue decision: "yes" continues the run in the current question; "no" ends it on its end screen.
void decideContinue(const std::string& decision);

// The scenes the continue decision changes to: "Question" followed by currentQuestion, "gameover",
// "gamecomplete". Tests point them at scenes of their own.
struct ContinueRoutes {
  std::string questionPrefix = "Question";
  std::string gameover = "gameover";
  std::string gamecomplete = "gamecomplete";
};
ContinueRoutes& continueRoutes();
