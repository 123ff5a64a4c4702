#pragma once
// What "owned by an object" means, shared by the timers, transitions, listeners and physics bodies: the thing
// lives while its object exists, none of its ancestors has been removed, and it is not in a scene that has been
// left (a stopped tree).

#include "display/display.h"

namespace eng::detail {

inline DisplayObject* liveObject(const RefBase& ref) { return ref.getLiveObject(); }

}  // namespace eng::detail
