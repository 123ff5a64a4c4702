// The clock, the timers, the transitions and the listeners, and the step that runs them.
//
// Every timer, transition and listener is a record in one id space. A record never disappears while a loop is
// walking over it: cancelling, the end of its owner or its last firing only marks it dead, and the records are
// swept at the end of the step. Owners are checked each time a record is looked at, so a record whose scene was
// left or whose object was removed is dead from that moment on, swept or not.

#include "time/time.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/owner_thread.h"
#include "display/display_internal.h"
#include "time/lifetime.h"
#include "time/time_internal.h"

namespace eng {
namespace {

enum class Prop { X, Y, XScale, YScale, Rotation, Alpha, Brightness };

float getProp(const DisplayObject& o, Prop p) {
  switch (p) {
    case Prop::X: return o.x;
    case Prop::Y: return o.y;
    case Prop::XScale: return o.xScale;
    case Prop::YScale: return o.yScale;
    case Prop::Rotation: return o.rotation;
    case Prop::Alpha: return o.alpha;
    case Prop::Brightness: return o.brightness();
  }
  return 0;
}

void setProp(DisplayObject& o, Prop p, float v) {
  switch (p) {
    case Prop::X: o.x = v; break;
    case Prop::Y: o.y = v; break;
    case Prop::XScale: o.xScale = v; break;
    case Prop::YScale: o.yScale = v; break;
    case Prop::Rotation: o.rotation = v; break;
    case Prop::Alpha: o.alpha = v; break;
    case Prop::Brightness: o.setBrightness(v); break;
  }
}

struct Channel {
  Prop prop;
  float to;
  float from = 0;
};
// The properties a tween can move, each at most once.
constexpr size_t kChannelCount = 7;

// The properties a tween names, with their target values, into `c` (whose storage is reused).
void fillChannels(const Tween& t, std::vector<Channel>& c) {
  c.clear();
  auto add = [&](Prop p, const std::optional<float>& v) {
    if (v) c.push_back({p, *v});
  };
  add(Prop::X, t.x);
  add(Prop::Y, t.y);
  add(Prop::XScale, t.xScale);
  add(Prop::YScale, t.yScale);
  add(Prop::Rotation, t.rotation);
  add(Prop::Alpha, t.alpha);
  add(Prop::Brightness, t.brightness);
}

std::vector<Channel> channelsOf(const Tween& t) {
  std::vector<Channel> c;
  fillChannels(t, c);
  return c;
}

struct Record {
  uint32_t id = 0;
  bool dead = false;
  // Owned by a scope (scene or process), or by an object when scope is null.
  Scope* scope = nullptr;
  RefBase object;
  bool objectOwned = false;

  // Timer.
  double due = 0, period = 0;
  int iterations = 1, fired = 0;
  std::function<void()> fn;

  // Transition.
  double created = 0;
  uint64_t createdFrame = 0;
  int time = 0, delay = 0;
  Easing easing = Easing::Linear;
  bool started = false;
  std::vector<Channel> channels;
  std::function<void()> onComplete;

  // Accelerometer listener.
  std::function<void(const AccelEvent&)> accelFn;
};

using RecordList = std::vector<std::unique_ptr<Record>>;

struct TimeState {
  uint64_t frame = 0;
  uint32_t nextId = 1;
  Scope* process = nullptr;
  Scope* current = nullptr;
  std::unordered_map<uint32_t, Record*> byId;
  RecordList timers, transitions, frameListeners, accelListeners;
  // Swept records and id-table entries, kept for reuse: once the game has warmed up, starting a timer or a tween
  // allocates nothing (the snowfall starts one every 9 frames for as long as the game runs).
  RecordList spareRecords;
  std::vector<std::unordered_map<uint32_t, Record*>::node_type> spareIds;
  std::vector<Record*> dueScratch;
  AccelEvent reading;
};

// Records made ready before the first one is asked for: more than the busiest scene, the HUD and the snowfall run
// at once, so that no timer or tween started at rest allocates, not even the first time a scene reaches its high.
constexpr size_t kReservedRecords = 256;

void reserveRecords(TimeState& t) {
  for (auto* list : {&t.timers, &t.transitions, &t.frameListeners, &t.accelListeners}) list->reserve(kReservedRecords);
  t.spareRecords.reserve(kReservedRecords);
  t.spareIds.reserve(kReservedRecords);
  t.dueScratch.reserve(kReservedRecords);
  t.byId.reserve(kReservedRecords);
  for (size_t i = 0; i < kReservedRecords; ++i) {
    auto r = std::make_unique<Record>();
    r->channels.reserve(kChannelCount);
    t.spareRecords.push_back(std::move(r));
    // An id-table entry under a placeholder key: the key is set when the entry is taken for a record.
    t.byId.emplace(static_cast<uint32_t>(i), nullptr);
    t.spareIds.push_back(t.byId.extract(static_cast<uint32_t>(i)));
  }
}

TimeState& st() {
  static TimeState* s = [] {
    auto* t = new TimeState;
    reserveRecords(*t);
    t->process = new Scope;
    t->current = t->process;
    return t;
  }();
  return *s;
}

bool alive(Record& r) {
  if (r.dead) return false;
  if (r.objectOwned) {
    if (!detail::liveObject(r.object)) r.dead = true;
  } else if (!r.scope || r.scope->ended()) {
    r.dead = true;
  }
  return !r.dead;
}

// The scope a record's callback runs under: its own scope, or for object-owned records the scene on screen.
Scope* dispatchScope(const Record& r) { return r.objectOwned || !r.scope ? detail::onScreenScope() : r.scope; }

Record* find(uint32_t id) {
  auto it = st().byId.find(id);
  return it == st().byId.end() ? nullptr : it->second;
}

// Makes a record for the owner. Under an ended scope or a dead object it is born dead: its handle is a fresh id
// that is never active.
Record* newRecord(RecordList& list, const Owner& owner) {
  detail::checkOwnerThread("a timer, transition or listener made");
  auto& s = st();
  std::unique_ptr<Record> r;
  if (s.spareRecords.empty()) {
    r = std::make_unique<Record>();
  } else {
    r = std::move(s.spareRecords.back());
    s.spareRecords.pop_back();
  }
  r->id = s.nextId++;
  if (owner.scope()) {
    r->scope = owner.scope();
    if (r->scope->ended()) return nullptr;
  } else {
    r->objectOwned = true;
    r->object = owner.object();
    if (!detail::liveObject(r->object)) return nullptr;
  }
  Record* raw = r.get();
  if (s.spareIds.empty()) {
    s.byId[raw->id] = raw;
  } else {
    auto entry = std::move(s.spareIds.back());
    s.spareIds.pop_back();
    entry.key() = raw->id;
    entry.mapped() = raw;
    s.byId.insert(std::move(entry));
  }
  list.push_back(std::move(r));
  return raw;
}

// A swept record goes back to the spares, its callbacks dropped (with what they hold) but its storage kept.
void retire(std::unique_ptr<Record> r) {
  auto& s = st();
  if (auto entry = s.byId.extract(r->id)) s.spareIds.push_back(std::move(entry));
  r->dead = false;
  r->scope = nullptr;
  r->object = RefBase();
  r->objectOwned = false;
  r->due = r->period = 0;
  r->iterations = 1;
  r->fired = 0;
  r->fn = nullptr;
  r->created = 0;
  r->createdFrame = 0;
  r->time = r->delay = 0;
  r->easing = Easing::Linear;
  r->started = false;
  r->channels.clear();
  r->onComplete = nullptr;
  r->accelFn = nullptr;
  s.spareRecords.push_back(std::move(r));
}

void sweep(RecordList& list) {
  auto kept = list.begin();
  for (auto it = list.begin(); it != list.end(); ++it) {
    if ((*it)->dead) {
      retire(std::move(*it));
    } else {
      if (kept != it) *kept = std::move(*it);
      ++kept;
    }
  }
  list.erase(kept, list.end());
}

void runTimers(double now) {
  auto& s = st();
  std::vector<Record*> due;
  due.swap(s.dueScratch);  // reused storage (a nested step would simply start with an empty one)
  due.clear();
  for (auto& r : s.timers)
    if (alive(*r) && r->due <= now + 1e-6) due.push_back(r.get());
  std::sort(due.begin(), due.end(),
            [](const Record* a, const Record* b) { return a->due != b->due ? a->due < b->due : a->id < b->id; });
  for (Record* r : due) {
    if (!alive(*r)) continue;  // cancelled by an earlier callback of this step
    ++r->fired;
    if (r->iterations != kForever && r->fired >= r->iterations)
      r->dead = true;  // the last firing: the callback may still look at or cancel its handle
    else
      r->due += r->period;  // a fixed schedule: ms, 2 ms, 3 ms... after the start
    detail::CurrentScopeGuard g(dispatchScope(*r));
    guarded("timer", r->fn);
  }
  due.clear();
  s.dueScratch.swap(due);
}

void runTransitions(double now) {
  auto& s = st();
  // Transitions made during this step start on the next one; only those already there are advanced.
  const size_t n = s.transitions.size();
  for (size_t i = 0; i < n; ++i) {
    Record* r = s.transitions[i].get();
    if (r->createdFrame >= s.frame || r->dead) continue;
    // A transition is owned by the object it moves (alive while that object is): found once for both.
    DisplayObject* o = detail::liveObject(r->object);
    if (o == nullptr) {
      r->dead = true;
      continue;
    }
    const double elapsed = now - r->created - r->delay;
    if (elapsed < -1e-6) continue;
    if (!r->started) {
      r->started = true;
      for (auto& c : r->channels) c.from = getProp(*o, c.prop);
    }
    const bool done = r->time <= 0 || elapsed >= r->time - 1e-6;
    if (done) {
      for (auto& c : r->channels) setProp(*o, c.prop, c.to);
      r->dead = true;
      if (r->onComplete) {
        detail::CurrentScopeGuard g(detail::onScreenScope());
        guarded("transition", r->onComplete);
      }
    } else {
      // A linear tween part way through is its progress itself (what ease gives it), without the call.
      const float t = static_cast<float>(elapsed / r->time);
      const float k = r->easing == Easing::Linear && t > 0 && t < 1 ? t : ease(r->easing, t);
      for (auto& c : r->channels) setProp(*o, c.prop, c.from + (c.to - c.from) * k);
    }
  }
}

void runFrameListeners() {
  auto& s = st();
  const size_t n = s.frameListeners.size();
  for (size_t i = 0; i < n; ++i) {
    Record* r = s.frameListeners[i].get();
    if (!alive(*r)) continue;
    detail::CurrentScopeGuard g(dispatchScope(*r));
    guarded("frame listener", r->fn);
  }
}

void markAllDead(RecordList& list) {
  for (auto& r : list) r->dead = true;
  sweep(list);
}

Handle startTransition(DisplayObject* obj, Tween t) {
  if (!obj) return Handle();
  Record* r = newRecord(st().transitions, Owner::object(obj));
  if (!r) return Handle(detail::newHandleId());
  r->created = nowMs();
  r->createdFrame = st().frame;
  r->time = t.time;
  r->delay = std::max(0, t.delay);
  r->easing = t.easing;
  fillChannels(t, r->channels);
  r->onComplete = std::move(t.onComplete);
  return Handle(r->id);
}

}  // namespace

// ---- Handles and owners ----

void Handle::cancel() {
  if (Record* r = find(id_)) r->dead = true;
}

bool Handle::isActive() const {
  Record* r = find(id_);
  return r && alive(*r);
}

Owner Owner::current() {
  Owner o;
  o.scope_ = currentScope();
  return o;
}

Owner Owner::process() {
  Owner o;
  o.scope_ = &Scope::processScope();
  return o;
}

Owner Owner::object(const DisplayObject* obj) {
  Owner o;
  o.object_ = RefBase(obj);
  return o;
}

// ---- Scopes ----

Scope::Scope() = default;

Scope::~Scope() {
  end();
  auto& s = st();
  for (auto* list : {&s.timers, &s.transitions, &s.frameListeners, &s.accelListeners})
    for (auto& r : *list)
      if (r->scope == this) r->scope = nullptr;
  if (s.current == this) s.current = s.process;
}

void Scope::end() {
  ended_ = true;
  auto& s = st();
  for (auto* list : {&s.timers, &s.frameListeners, &s.accelListeners})
    for (auto& r : *list)
      if (r->scope == this) r->dead = true;
  if (detail::clockHooks().scopeEnded != nullptr) detail::clockHooks().scopeEnded(this);
}

Scope& Scope::processScope() { return *st().process; }

Scope* currentScope() { return st().current; }

void setCurrentScope(Scope* s) { st().current = s ? s : st().process; }

// ---- Timers, transitions, listeners ----

Handle performWithDelay(int ms, std::function<void()> fn, int iterations, Owner owner) {
  if (!fn) return Handle();
  Record* r = newRecord(st().timers, owner);
  if (!r) return Handle(detail::newHandleId());
  r->period = std::max(0, ms);
  r->due = nowMs() + r->period;
  r->iterations = iterations < 0 ? kForever : iterations;
  r->fn = std::move(fn);
  return Handle(r->id);
}

Handle transitionTo(DisplayObject* obj, Tween t) { return startTransition(obj, std::move(t)); }

Handle transitionFrom(DisplayObject* obj, Tween t) {
  if (!obj) return Handle();
  // The given values are shown at once; the tween then runs back to the values the object has now.
  Tween back = t;
  for (const Channel& c : channelsOf(t)) {
    const float now = getProp(*obj, c.prop);
    setProp(*obj, c.prop, c.to);
    switch (c.prop) {
      case Prop::X: back.x = now; break;
      case Prop::Y: back.y = now; break;
      case Prop::XScale: back.xScale = now; break;
      case Prop::YScale: back.yScale = now; break;
      case Prop::Rotation: back.rotation = now; break;
      case Prop::Alpha: back.alpha = now; break;
      case Prop::Brightness: back.brightness = now; break;
    }
  }
  return startTransition(obj, std::move(back));
}

namespace {

// An object leaving its tree stops its transitions.
[[maybe_unused]] const bool gRemovalHooked = [] {
  detail::removalHooks().removingObject = [](const DisplayObject& o) { cancelTransitions(&o); };
  return true;
}();

}  // namespace

void cancelTransitions(const DisplayObject* obj) {
  if (!obj) return;
  for (auto& r : st().transitions)
    if (!r->dead && r->object.getObject() == obj) r->dead = true;
}

Handle onEnterFrame(std::function<void()> fn, Owner owner) {
  if (!fn) return Handle();
  Record* r = newRecord(st().frameListeners, owner);
  if (!r) return Handle(detail::newHandleId());
  r->fn = std::move(fn);
  return Handle(r->id);
}

Handle onAccelerometer(std::function<void(const AccelEvent&)> fn, Owner owner) {
  if (!fn) return Handle();
  Record* r = newRecord(st().accelListeners, owner);
  if (!r) return Handle(detail::newHandleId());
  r->accelFn = std::move(fn);
  return Handle(r->id);
}

// ---- The clock and the step ----

// Whole steps times the step length: exact at every multiple of 3 steps (50 ms), so timers of whole
// milliseconds land on the step the player expects.
double nowMs() { return static_cast<double>(st().frame) * 1000.0 / kStepsPerSecond; }

uint64_t frameCount() { return st().frame; }

void step() {
  detail::checkOwnerThread("a step");
  auto& s = st();
  ++s.frame;
  const double now = nowMs();
  runTimers(now);
  runTransitions(now);
  runFrameListeners();
  const detail::ClockHooks& hooks = detail::clockHooks();
  if (hooks.stepPhysics != nullptr) hooks.stepPhysics(1.0f / kStepsPerSecond);
  // The device is read every step, as a real sensor streams: listeners always know how it is being held.
  detail::dispatchAccelerometer(s.reading);
  if (hooks.stepScenes != nullptr) hooks.stepScenes();
  sweep(s.timers);
  sweep(s.transitions);
  sweep(s.frameListeners);
  sweep(s.accelListeners);
  detail::flushRemoved();
}

namespace detail {

CurrentScopeGuard::CurrentScopeGuard(Scope* s) : saved(currentScope()) { setCurrentScope(s); }
CurrentScopeGuard::~CurrentScopeGuard() { setCurrentScope(saved); }

uint32_t newHandleId() { return st().nextId++; }

void dispatchAccelerometer(const AccelEvent& e) {
  auto& s = st();
  const AccelEvent event = e;  // a listener may change the device reading while the others still read this one
  const size_t n = s.accelListeners.size();
  for (size_t i = 0; i < n; ++i) {
    Record* r = s.accelListeners[i].get();
    if (!alive(*r)) continue;
    CurrentScopeGuard g(dispatchScope(*r));
    guarded("accelerometer listener", [&] { r->accelFn(event); });
  }
}

AccelEvent& deviceReading() { return st().reading; }

ClockHooks& clockHooks() {
  static ClockHooks hooks;
  return hooks;
}

Scope* onScreenScope() {
  return clockHooks().onScreenScope != nullptr ? clockHooks().onScreenScope() : &Scope::processScope();
}

void endClockRecordsForTests() {
  auto& s = st();
  for (auto* list : {&s.timers, &s.transitions, &s.frameListeners, &s.accelListeners}) markAllDead(*list);
}

void resetClockForTests() {
  auto& s = st();
  endClockRecordsForTests();
  // A fresh process scope, in case a test ended the old one. Ids keep counting, so a handle from an earlier
  // test never names a record of this one.
  delete s.process;
  s.process = new Scope;
  s.current = s.process;
  s.frame = 0;
  setErrorHook(nullptr);
  s.reading = AccelEvent{};
}

}  // namespace detail
}  // namespace eng
