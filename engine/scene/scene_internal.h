#pragma once
// For tests, and the platform's look at scenes entering. Not for game code.

#include <functional>

namespace eng::detail {

// The platform's own look at every scene entering, before the game's hook and the scene's constructor run (the
// browser measures the device's turns against the page as it is when a scene begins).
void setPlatformSceneEnteringHook(std::function<void()> hook);

// The scene on screen and any pending change go (registrations stay).
void resetScenesForTests();

}  // namespace eng::detail
