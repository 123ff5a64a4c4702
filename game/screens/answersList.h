#pragma once
#include <array>
#include <string>
namespace answersList {
// How the device the sheet is read on makes the motions some riddles ask for: shaken and turned over for real (a
// phone, a tablet), or with the keys that stand in for them on a desktop.
enum class Motions { Device, Keys };
// answersText(m)[n] is the answer shown for Question n (1 to 45), its motions told for such a device; entry 0 is
// unused and empty. Made once and never changed.
const std::array<std::string, 46>& answersText(Motions motions);
// The answers told for the device the game runs on: one with a motion sensor shakes and turns, others press keys.
const std::array<std::string, 46>& answersText();
}  // namespace answersList
