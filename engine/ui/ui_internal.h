#pragma once
// For tests. Not for game code.

namespace eng::detail {

// Forgets the open alert boxes, the clip descriptions read, the objects anchored to the screen's edges and the
// listeners of its changes.
void resetUiForTests();
void resetScreenAnchorsForTests();

}  // namespace eng::detail

namespace eng::ui {
// Forgets the clip descriptions the video views have read (the next load reads its clip.json anew).
void forgetClipDescriptions();
}  // namespace eng::ui
