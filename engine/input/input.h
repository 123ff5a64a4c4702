#pragma once
// Touch dispatch and the accelerometer.
//
// One touch at a time. Each phase is offered to the topmost object under the point that has a touch handler and
// can be hit (visible, or hit-testable; parents visible); a handler returning true consumes it, false passes it
// to the next such object below. An object holding the focus receives every phase wherever the point is, until
// the focus is released (or the object is removed). A group with a handler is hit where any descendant is hit.
// Hit tests use each object's own box, transformed exactly (rotated and flipped objects included).

#include <concepts>
#include <functional>
#include <utility>

#include "display/display.h"
#include "time/time.h"

namespace eng {

// Touch focus (capture). nullptr releases it.
void setFocus(DisplayObject* obj);
DisplayObject* focus();

// A tap: `onBegan` runs when a touch begins on the object, and every phase of the touch is the object's, so none
// reaches what lies beneath it. The callable is kept as it is given (not wrapped in a function of its own), so a
// small one costs the handler no allocation.
template <std::invocable<> F>
void onTap(DisplayObject* obj, F onBegan) {
  obj->setTouchHandler([onBegan = std::move(onBegan)](const Touch& t) {
    if (t.phase == Phase::Began) onBegan();
    return true;
  });
}

// Feed one touch phase at a point in content coordinates as seen on screen (the engine converts it into the
// stage's own coordinates for handlers). Used by the window's mouse/finger events and by the command protocol.
void injectTouch(Phase phase, float screenX, float screenY);

// While blocked, touches that would reach objects inside `layer` are swallowed (the scene manager blocks the
// scenes for the moment of a change). Objects outside it (overlays, alerts) still receive touches.
void setTouchBlockedLayer(const Group* layer, bool blocked);

// The mouse wheel, or a touchpad's two-finger scroll, over a point in content coordinates as seen on screen: `dy`
// units, positive to bring what lies further down into view. It goes to the wheel handler of the topmost object
// that a touch there would reach first, or of a group it belongs to (a scrolling view); an object above it that
// takes touches (an alert's veil, the help) keeps it from what lies beneath. Nothing scrolls while a touch holds
// the focus.
using WheelHandler = std::function<void(float dy)>;
void setWheelHandler(DisplayObject& obj, WheelHandler handler);
void injectWheel(float screenX, float screenY, float dy);

// Would a touch at this screen point reach a handler of `obj` (ignoring what lies above it)?
bool isTouchable(const DisplayObject& obj);

// Visits every object that is drawn or touchable (visible, or hit-testable), bottom to top, stage then overlay.
void forEachListed(const std::function<void(const DisplayObject&, bool touchable)>& fn);

// Deliver one accelerometer event to the listeners (time/time.h: onAccelerometer).
void injectAccelerometer(const AccelEvent& e);

// How the device is being held. The engine sends a reading of this every step (as a real sensor streams).
void setDeviceGravity(float gx, float gy, float gz);

}  // namespace eng
