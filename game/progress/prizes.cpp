// The prize records and the milestones by which owned prizes open the extra modes.

#include "progress/prizes.h"

#include <string>

#include "core/settings.h"
#include "progress/prizesList.h"

namespace helperfunctions {

namespace {

int prizesOwned = 0;  // as counted by the last loadPrizes

// Owning this many prizes opens these modes; a mode that is already open, or whose key holds anything at all,
// is left as it is, so a milestone never closes a mode.
struct Milestone {
  int prizes;
  const char* modeKey;
};
constexpr Milestone kMilestones[] = {
    {7, "ModeSuddenDeath"},
    {14, "ModeEndurance"},
    {21, "ModeMirror"},
};

}  // namespace

void loadPrizes() {
  int owned = 0;
  for (prizesList::Prize& prize : prizesList::prizeArray) {
    const std::string key = "Purchased" + std::string(prize.name);
    if (!settings::loadVar(key)) settings::saveVar(key, 0LL);
    // Only a stored number 1 is an owned prize; any other value (2, the text "1") is not.
    prize.purchased = settings::loadNumber(key) == 1 ? 1 : 0;
    owned += prize.purchased;
  }
  prizesOwned = owned;
}

int countPrizesOwned() { return prizesOwned; }

void setModeUnlocks() {
  for (const Milestone& m : kMilestones) {
    if (prizesOwned >= m.prizes && !settings::loadVar(m.modeKey)) settings::saveVar(m.modeKey, 1LL);
  }
}

}  // namespace helperfunctions
