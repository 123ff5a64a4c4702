#pragma once
// What the clock gives the layers above it, and what they have it do in its step and its scopes. Each layer sets
// its own hooks as its file is linked into the program (physics/physics.cpp, scene/scene.cpp), so that the clock
// names none of them and a program without physics, say, steps without it. Not for game code.

#include <cstdint>

#include "time/time.h"

namespace eng::detail {

struct ClockHooks {
  // In every step, after the frame listeners: the physics worlds move on by that many seconds.
  void (*stepPhysics)(float seconds) = nullptr;
  // In every step, after the device's reading: a change of scene whose time has come finishes.
  void (*stepScenes)() = nullptr;
  // The scope that a touch, an alert button or a finished transition runs in: the scene on screen's.
  Scope* (*onScreenScope)() = nullptr;
  // A scope has ended: what else it owned (its physics world) goes with it.
  void (*scopeEnded)(const Scope* scope) = nullptr;
};
ClockHooks& clockHooks();

// The scope of the scene on screen (the newest one), or the process scope before the first scene.
Scope* onScreenScope();

// Delivers an accelerometer event to the listeners alive now.
void dispatchAccelerometer(const AccelEvent& e);
// The device gravity sent every step (set by input::setDeviceGravity).
AccelEvent& deviceReading();

// Whoever dispatches a handler (a touch, an alert button) makes the scene on screen the current scope for
// it, so what the handler starts belongs to that scene; the previous current scope comes back afterwards.
//   { detail::CurrentScopeGuard g(detail::onScreenScope()); guarded("...", [&] { ... }); }
struct CurrentScopeGuard {
  explicit CurrentScopeGuard(Scope* s);
  ~CurrentScopeGuard();
  CurrentScopeGuard(const CurrentScopeGuard&) = delete;
  CurrentScopeGuard& operator=(const CurrentScopeGuard&) = delete;
  Scope* saved;
};
// A fresh id in the one id space of timers, transitions and listeners, for Handles of other kinds (alerts),
// so that Handle::cancel() on them never hits a timer that happens to share the number.
uint32_t newHandleId();

// For tests: every timer, transition and listener ends; then the clock starts again from nothing, with a fresh
// process scope and no error hook.
void endClockRecordsForTests();
void resetClockForTests();

}  // namespace eng::detail
