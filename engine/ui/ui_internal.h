#pragma once
// For tests. Not for game code.

namespace eng::detail {

// Forgets the open alert boxes and the clip descriptions read.
void resetUiForTests();

}  // namespace eng::detail

namespace eng::ui {
// Forgets the clip descriptions the video views have read (the next load reads its clip.json anew).
void forgetClipDescriptions();
}  // namespace eng::ui
