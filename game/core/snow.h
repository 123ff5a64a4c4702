#pragma once
// The snowfall over every screen: a fixed pool of 50 flakes, reused for ever, spawned every 9th frame.

namespace snow {
void load();       // makes the pool (start-up)
void startSnow();  // sets the snowing flag; flakes hidden by a stop are not shown again
void stopSnow();   // clears the flag and makes every flake transparent at once
void everyFrame(int step);
// For tests and the protocol: flakes falling now, and whether it is snowing.
int flakesInUse();
bool isSnowing();
long long flakesSpawned();  // since the pool was made
}  // namespace snow
