#pragma once
// For tests. Not for game code.

namespace eng::detail {

// The loaded sounds, the music and the played labels go.
void resetAudioForTests();

}  // namespace eng::detail
