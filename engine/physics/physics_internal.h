#pragma once
// For tests. Not for game code.

namespace eng::detail {

// Every world, body and joint goes.
void resetPhysicsForTests();

}  // namespace eng::detail
