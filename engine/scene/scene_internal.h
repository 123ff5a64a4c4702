#pragma once
// For tests. Not for game code.

namespace eng::detail {

// The scene on screen and any pending change go (registrations stay).
void resetScenesForTests();

}  // namespace eng::detail
