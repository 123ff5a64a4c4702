#pragma once
// Time: one fixed 60 Hz step running, in order, the timers that are due, the transitions, the per-frame
// listeners and the physics. Per-frame motion is per step, never scaled by elapsed time.
//
// Ownership: every timer and listener belongs to an Owner and ends with it; a transition belongs to the object it
// animates and ends when that object is removed or its scene is left. By default the owner is the scene on
// screen (or being built), so a scene never has to cancel anything by hand. Code that runs for the old scene
// after it asked for a change of scene gets that old scene as owner, so its timers never fire.
//
// A callback runs under the scope that owns it (a scene's timer under its scene, a process timer under the
// process); touch handlers, object-owned callbacks and transition completions run under the scene on screen.

#include <cstdint>
#include <functional>
#include <optional>

#include "display/display.h"

namespace eng {

// What the device's accelerometer tells (input/input.h feeds it; listeners take it with onAccelerometer).
struct AccelEvent {
  // Gravity per device axis in g. Held normally in landscape: xGravity = -1. Turned upside down: xGravity = +1.
  float xGravity = -1, yGravity = 0, zGravity = 0;
  bool isShake = false;
};

// A timer, transition or listener. Copyable; cancel() on something already over is harmless.
class Handle {
 public:
  Handle() = default;
  explicit Handle(uint32_t id) : id_(id) {}
  void cancel();
  bool isActive() const;
  explicit operator bool() const { return isActive(); }
  uint32_t id() const { return id_; }

 private:
  uint32_t id_ = 0;
};

class Scope;  // a scene's lifetime, or the process's

class Owner {
 public:
  static Owner current();                       // the scene on screen, or being built (default)
  static Owner process();                       // lives for the whole process
  static Owner object(const DisplayObject* o);  // ends when the object is removed (or its scene is left)
  Scope* scope() const { return scope_; }
  RefBase object() const { return object_; }

 private:
  Scope* scope_ = nullptr;
  RefBase object_;
};

constexpr int kForever = 0;

// Calls fn after ms milliseconds, `iterations` times in all (kForever: until cancelled), ms apart. A timer started
// at time t fires on the first step whose clock reads t + ms or later, then at t + 2 ms, t + 3 ms and so on
// (multiples of ms), at most once a step. Due timers fire in the order of their due times, then of creation.
Handle performWithDelay(int ms, std::function<void()> fn, int iterations = 1, Owner owner = Owner::current());

enum class Easing {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
  OutBounce,
};
// The easing curve: maps progress t in [0, 1] to an eased fraction (0 at t = 0, 1 at t = 1).
float ease(Easing e, float t);

// A transition of an object's properties. Unset properties are left alone.
struct Tween {
  int time = 500;  // ms
  int delay = 0;   // ms
  Easing easing = Easing::Linear;
  std::optional<float> x, y, xScale, yScale, rotation, alpha, brightness;
  std::function<void()> onComplete;
};
// Animates from the current values to the given ones.
Handle transitionTo(DisplayObject* obj, Tween t);
// Sets the given values at once and animates back to the current ones.
Handle transitionFrom(DisplayObject* obj, Tween t);
void cancelTransitions(const DisplayObject* obj);

Handle onEnterFrame(std::function<void()> fn, Owner owner = Owner::current());
Handle onAccelerometer(std::function<void(const AccelEvent&)> fn, Owner owner = Owner::current());

// Milliseconds since start-up on the game's clock (virtual in headless runs).
double nowMs();
// Number of steps run since start-up.
uint64_t frameCount();

constexpr int kStepsPerSecond = 60;
constexpr double kStepMs = 1000.0 / kStepsPerSecond;

// Runs one step, in this order: due timers, transitions, per-frame listeners, physics, the device's accelerometer
// reading to its listeners, the end of a finished change of scene, then destroys removed objects. What a step
// starts (a timer of 0 ms, a transition) first runs on the next step.
void step();

// Everything that runs a callback goes through here: an exception ends that callback only, the game goes on.
// The hook (the game's unhandled-error handler) is told what kind of callback failed ("touch handler", "timer",
// "transition", "frame listener", "alert", "scene constructor"...) and the exception's message.
void guarded(const char* where, const std::function<void()>& fn);
void setErrorHook(std::function<void(const char* where, const char* what)> hook);

// Scopes (used by the scene manager).
class Scope {
 public:
  Scope();
  ~Scope();    // ends everything it owns
  void end();  // cancels everything it owns now; later registrations under it are born cancelled
  bool ended() const { return ended_; }
  static Scope& processScope();

 private:
  bool ended_ = false;
};
// The scope that Owner::current() means right now (set by the scene manager).
Scope* currentScope();
void setCurrentScope(Scope* s);

}  // namespace eng
