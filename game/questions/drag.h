#pragma once
// Dragging a piece with one finger: the one drag the scenes make their pieces movable with, and that the draggable
// extension of images is made of.

#include <functional>
#include <memory>
#include <optional>

#include "eng.h"

struct DragOptions {
  // The finger keeps the offset it took the object by; otherwise the object's centre goes onto the finger.
  bool keepGrip = false;
  bool horizontalOnly = false;  // y never changes
  // The centre stays half the object's own (unscaled) size inside the visible area.
  bool clampToVisibleArea = false;
  // A touch that began elsewhere and slides onto the object takes it, and an object once taken answers every touch
  // that reaches it: it follows the finger, and a touch that ends on it drops it. Otherwise only the touch that
  // began on the object moves and drops it.
  bool slideOnto = false;
  std::function<void()> onGrab;  // a touch has taken the object
  std::function<void()> onMove;  // the object has followed the finger
  // The object is let go: judged where it was let go, before it moves clear of any button over it.
  std::function<void(eng::DisplayObject&)> onDrop;
};

// Makes the object draggable; every phase of a touch that reaches it is taken. Replaces its touch handler.
void drag(eng::DisplayObject* obj, DragOptions options);

// What a drag keeps on its object. Every image carries it from its making (the draggable extension).
struct DragState {
  bool hasDrag = false;         // the draggable extension's handler is installed
  std::optional<float> x0, y0;  // grab offset; kept after the drop
  // The drag's options, kept here rather than in the touch handler: the engine runs a copy of the handler for
  // every phase of a touch, and a handler that holds only its object is copied without an allocation.
  std::shared_ptr<const DragOptions> options;
};
