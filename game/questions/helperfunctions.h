#pragma once
// The visual toolkit shared by the question scenes and the HUD, and the draggable extension every image carries.
// (The prize functions of helperfunctions are declared with the prize table, in progress/prizes.h.)

#include <functional>
#include <optional>

#include "eng.h"
#include "questions/clearofbuttons.h"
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

}  // namespace helperfunctions

// What the toolkit keeps on an object.
struct PopState {
  std::optional<float> originalXScale, originalYScale;  // the rest scale, taken at the first pop
  eng::Handle popTrans;                                 // the running pop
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
