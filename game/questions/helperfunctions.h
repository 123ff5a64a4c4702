#pragma once
// The visual toolkit shared by the question scenes and the HUD, the draggable extension every image carries,
// and the prize functions.

#include <functional>
#include <optional>
#include <vector>

#include "eng.h"
#include "questions/drag.h"

namespace helperfunctions {

// Pops the object and brightens it for a moment; the completion runs when the pop ends (200 ms). A group has no
// fill of its own: nothing happens and the completion never runs.
void showObjectFlash(eng::DisplayObject* obj, std::function<void()> onComplete = nullptr);
// Shrinks the object by `amount` below its rest scale and springs it back in 200 ms (back-out); a running pop of
// the same object is cancelled (its completion never runs).
void showPop(eng::DisplayObject* obj, std::function<void()> onComplete = nullptr, float amount = 0.2f);
// True when the two objects' screen-space boxes overlap; boxes touching along an edge or a corner overlap.
bool hitTestObjects(const eng::DisplayObject* a, const eng::DisplayObject* b);

// Pieces never rest under a button. A touch on a piece where a button lies over it reaches the button first, and
// a piece wholly under one could never be taken again. The HUD's answer button counts over every piece (it is
// the HUD's, on top of every scene); a button a scene makes counts over the pieces below it.
void keepPiecesClearOf(eng::DisplayObject* button);
// The boxes on screen of the buttons, taking touches now, that count over this piece (every such button when
// piece is nullptr).
std::vector<eng::Bounds> buttonsOver(const eng::DisplayObject* piece);
// A piece let go, or come to rest, where a button counts over it moves the shortest way to a place clear of every
// such button, inside the visible area as far as it was inside before; horizontalOnly keeps its height. True when
// it moved.
bool moveClearOfButtons(eng::DisplayObject& piece, bool horizontalOnly = false);

// Prize records and mode milestones.
void loadPrizes();
int countPrizesOwned();
void setModeUnlocks();

}  // namespace helperfunctions

// What the toolkit keeps on an object.
struct PopState {
  std::optional<float> originalXScale, originalYScale;  // the rest scale, taken at the first pop
  eng::Handle popTrans;                                  // the running pop
};
// Scenes that send a dropped object back keep its start here.
struct HomeState {
  float originalX = 0, originalY = 0;
};

// The draggable extension: the drag with the grip kept, clamped to the visible area (by the image's own unscaled
// size), taken by a touch that slides onto it; the drop callback runs on every release of a grabbed image, a plain
// tap included. Every phase is consumed.
void addDraggable(eng::Image* img, std::function<void(eng::Image&)> onDrop = nullptr);
void removeDraggable(eng::Image* img);
// Installed by start-up so that every image made from then on can be made draggable.
void installDraggableExtension();
