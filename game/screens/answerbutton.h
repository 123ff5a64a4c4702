#pragma once
// The HUD's answer button: after a rewarded video, the answer of the question on screen.
namespace answerbutton {
// Gives the HUD's button its behaviour (start-up, once the HUD is built).
void install();
}  // namespace answerbutton
