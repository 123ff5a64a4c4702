#pragma once
// Freed heap given back to the system. Not for game code.

namespace eng::detail {

// Hands the pages of freed heap back to the system (where the C library can): after a scene's pictures
// went and when the engine shuts down. Counted when the pages really went back, for tests.
void giveBackFreedMemory();
long freedMemoryGivenBack();

}  // namespace eng::detail
