#pragma once
// What the display layer asks of touch dispatch. Not for game code.

namespace eng::detail {

// Forgets the touch under way, the focus and the blocked layers.
void resetInputForTests();

}  // namespace eng::detail
