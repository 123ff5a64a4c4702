#pragma once
// The prize records and the milestones by which owned prizes open the extra modes: functions of the module
// helperfunctions, kept here beside the prize table they read.

namespace helperfunctions {

// Reads every prize's "Purchased" key into the table (storing 0 where it is absent) and counts the owned ones.
void loadPrizes();
// The count of the last loadPrizes.
int countPrizesOwned();
// Opens the modes whose milestone the count of the last loadPrizes reaches; an open mode stays open.
void setModeUnlocks();

}  // namespace helperfunctions
