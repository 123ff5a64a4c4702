#pragma once
// Seams between the engine's own modules. Not for game code.

#include <string>

#include "display/display.h"
#include "input/input.h"

struct SDL_Renderer;

namespace eng::detail {

// display/: draws the stage then the overlay, letterboxed, into the renderer's current target
// (clears to black first, then fills the content). Loads textures lazily from platform::assetPath.
void renderFrame(SDL_Renderer* renderer);
// Drops every cached texture (the renderer is going away).
void releaseRenderResources();
// Called by the loop before start-up; nullptr means no renderer (pure unit tests): texts are then measured
// from the font file only, and images are not loaded.
void setRenderer(SDL_Renderer* renderer);

// display/: objects removed during the step are destroyed here (called at the end of every step).
void flushRemoved();
// display/: resolve a weak reference slot.
DisplayObject* resolveSlot(uint32_t slot, uint32_t generation);

// time/: deliver an accelerometer event to the listeners alive now.
void dispatchAccelerometer(const AccelEvent& e);
// time/: the device gravity sent every step (set by input::setDeviceGravity).
AccelEvent& deviceReading();

// scene/: called from step(): finishes a pending change when its 50 ms have passed.
void sceneManagerStep();

// Resets the whole engine state (stage, timers, scenes, alerts...) for unit tests. It calls the two below.
void resetForTests();
// platform/: forgets the opened addresses, the protocol's clock carry, suspension, the help overlay and the
// app-event handlers (registered commands and dump fields stay: the game registers them once per process).
void resetPlatformForTests();
// ui/: forgets the open alert boxes.
void resetUiForTests();

}  // namespace eng::detail
