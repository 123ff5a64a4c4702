// Box2D worlds, one per scope (the scene that started it), with bodies bound to display objects.
//
// Box2D works in metres; content units divide by kUnitsPerMetre on the way in and multiply on the way out.
// Box2D's y axis points where ours does (down) and its angles turn the same way as our rotation, so only the
// units change. Body positions are stage coordinates; an object nested in groups is placed through its parent.

#include "physics/physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "display/transform.h"
#include "physics/physics_internal.h"
#include "time/lifetime.h"
#include "time/time.h"
#include "time/time_internal.h"

namespace eng::physics {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kStandardGravity = 9.8f;  // the weight of a touch joint's maxForce in a world without gravity

struct World {
  const Scope* scope = nullptr;
  std::unique_ptr<b2World> world;
  b2Body* ground = nullptr;  // the static anchor of touch joints
};

struct BodyRec {
  RefBase object;
  b2Body* body = nullptr;
  World* world = nullptr;
  DisplayObject* live = nullptr;  // the object, as found alive at the start of the step that is running
};

struct JointRec {
  b2Joint* joint = nullptr;
  World* world = nullptr;
};

struct PhysicsState {
  std::vector<std::unique_ptr<World>> worlds;
  std::unordered_map<uint64_t, BodyRec> bodies;  // by the object's slot and generation
  std::unordered_map<uint32_t, JointRec> joints;
  uint32_t nextJoint = 1;
};

PhysicsState& ps() {
  static auto* s = new PhysicsState;
  return *s;
}

uint64_t keyOf(const DisplayObject* o) { return (uint64_t{o->slot()} << 32) | o->generation(); }

b2Vec2 toMetres(Point p) { return {p.x / kUnitsPerMetre, p.y / kUnitsPerMetre}; }
Point toUnits(const b2Vec2& v) { return {v.x * kUnitsPerMetre, v.y * kUnitsPerMetre}; }

World* worldOf(const Scope* s) {
  for (auto& w : ps().worlds)
    if (w->scope == s) return w.get();
  return nullptr;
}

// The world code means right now: the current scope's, or else the scene on screen's (a handler dispatched
// without a scene scope still reaches the scene's world).
World* currentWorld() {
  if (World* w = worldOf(currentScope())) return w;
  return worldOf(detail::onScreenScope());
}

// The angle, in degrees clockwise, of the x axis that a transform to the stage gives.
float rotationOf(const detail::Affine& toStage) {
  const Point a = toStage.apply({0, 0}), b = toStage.apply({1, 0});
  return std::atan2(b.y - a.y, b.x - a.x) * 180 / kPi;
}

// The angle, in degrees clockwise, of a group's x axis on the stage.
float stageRotationOf(const Group* g) { return g ? rotationOf(detail::toRootTransform(*g)) : 0; }

Point stagePositionOf(const DisplayObject& o) {
  return o.parent() ? o.parent()->localToStage({o.x, o.y}) : Point{o.x, o.y};
}

float stageAngleOf(const DisplayObject& o) { return (o.rotation + stageRotationOf(o.parent())) * kPi / 180; }

BodyRec* recOf(const DisplayObject* o) {
  if (!o) return nullptr;
  auto it = ps().bodies.find(keyOf(o));
  if (it == ps().bodies.end()) return nullptr;
  return detail::liveObject(it->second.object) ? &it->second : nullptr;
}

void forgetJointsOf(b2Body* body) {
  for (b2JointEdge* e = body->GetJointList(); e; e = e->next)
    ps().joints.erase(static_cast<uint32_t>(e->joint->GetUserData().pointer));
}

void destroyBody(BodyRec& r) {
  forgetJointsOf(r.body);
  r.world->world->DestroyBody(r.body);
  r.body = nullptr;
}

void destroyWorld(World* w) {
  auto& s = ps();
  std::erase_if(s.bodies, [&](const auto& kv) { return kv.second.world == w; });
  std::erase_if(s.joints, [&](const auto& kv) { return kv.second.world == w; });
  std::erase_if(s.worlds, [&](const std::unique_ptr<World>& p) { return p.get() == w; });
}

void makeFixtures(b2Body* body, const DisplayObject& obj, const BodyDef& def) {
  b2FixtureDef fd;
  fd.density = def.density;
  fd.friction = def.friction;
  fd.restitution = def.bounce;
  fd.isSensor = def.isSensor;
  fd.filter.categoryBits = def.categoryBits;
  fd.filter.maskBits = def.maskBits;
  b2PolygonShape shape;
  fd.shape = &shape;
  if (def.polygons.empty()) {
    const float w = def.boxWidth > 0 ? def.boxWidth : obj.width() * std::fabs(obj.xScale);
    const float h = def.boxHeight > 0 ? def.boxHeight : obj.height() * std::fabs(obj.yScale);
    shape.SetAsBox(std::max(w, 1.0f) / 2 / kUnitsPerMetre, std::max(h, 1.0f) / 2 / kUnitsPerMetre);
    body->CreateFixture(&fd);
    return;
  }
  for (const auto& polygon : def.polygons) {
    const int n = static_cast<int>(polygon.size());
    if (n < 3 || n > b2_maxPolygonVertices) continue;  // Box2D takes convex polygons of 3 to 8 corners
    b2Vec2 v[b2_maxPolygonVertices];
    for (int i = 0; i < n; ++i) v[i] = toMetres(polygon[static_cast<size_t>(i)]);
    shape.Set(v, n);
    body->CreateFixture(&fd);
  }
}

}  // namespace

void start(float gravityX, float gravityY) {
  Scope* scope = currentScope();
  if (scope->ended()) return;  // a scene that has been left starts nothing
  if (World* old = worldOf(scope)) destroyWorld(old);
  auto w = std::make_unique<World>();
  w->scope = scope;
  w->world = std::make_unique<b2World>(b2Vec2(gravityX, gravityY));
  // Nobody listens for contacts: without a listener Box2D does not gather every contact's impulses at each step
  // to report them to one that does nothing.
  w->world->SetContactListener(nullptr);
  b2BodyDef gd;
  w->ground = w->world->CreateBody(&gd);
  ps().worlds.push_back(std::move(w));
}

void stop() {
  if (World* w = currentWorld()) destroyWorld(w);
}

bool isStarted() { return currentWorld() != nullptr; }

void setGravity(float gx, float gy) {
  if (World* w = currentWorld()) w->world->SetGravity(b2Vec2(gx, gy));
}

bool addBody(DisplayObject* obj, const BodyDef& def) {
  World* w = currentWorld();
  if (!w || !obj || !detail::liveObject(RefBase(obj))) return false;
  removeBody(obj);
  b2BodyDef bd;
  switch (def.type) {
    case BodyType::Static: bd.type = b2_staticBody; break;
    case BodyType::Dynamic: bd.type = b2_dynamicBody; break;
    case BodyType::Kinematic: bd.type = b2_kinematicBody; break;
  }
  bd.position = toMetres(stagePositionOf(*obj));
  bd.angle = stageAngleOf(*obj);
  bd.fixedRotation = def.isFixedRotation;
  b2Body* body = w->world->CreateBody(&bd);
  makeFixtures(body, *obj, def);
  if (!body->GetFixtureList()) {
    w->world->DestroyBody(body);
    return false;
  }
  ps().bodies[keyOf(obj)] = BodyRec{RefBase(obj), body, w};
  return true;
}

void removeBody(DisplayObject* obj) {
  if (!obj) return;
  auto it = ps().bodies.find(keyOf(obj));
  if (it == ps().bodies.end()) return;
  destroyBody(it->second);
  ps().bodies.erase(it);
}

bool hasBody(const DisplayObject* obj) { return recOf(obj) != nullptr; }

void applyLinearImpulse(DisplayObject* obj, float ix, float iy, float atX, float atY) {
  if (BodyRec* r = recOf(obj)) r->body->ApplyLinearImpulse(b2Vec2(ix, iy), toMetres({atX, atY}), true);
}

void setLinearVelocity(DisplayObject* obj, float vx, float vy) {
  if (BodyRec* r = recOf(obj)) r->body->SetLinearVelocity(toMetres({vx, vy}));
}

Point linearVelocity(const DisplayObject* obj) {
  const BodyRec* r = recOf(obj);
  return r ? toUnits(r->body->GetLinearVelocity()) : Point{};
}

void setAngularVelocity(DisplayObject* obj, float degreesPerSecond) {
  if (BodyRec* r = recOf(obj)) r->body->SetAngularVelocity(degreesPerSecond * kPi / 180);
}

void setAwake(DisplayObject* obj, bool awake) {
  if (BodyRec* r = recOf(obj)) r->body->SetAwake(awake);
}

void syncBodyFromObject(DisplayObject* obj) {
  if (BodyRec* r = recOf(obj)) {
    r->body->SetTransform(toMetres(stagePositionOf(*obj)), stageAngleOf(*obj));
    r->body->SetAwake(true);
  }
}

// ---- Joints ----

void Joint::setTarget(float x, float y) {
  auto it = ps().joints.find(id_);
  if (it == ps().joints.end() || it->second.joint->GetType() != e_mouseJoint) return;
  static_cast<b2MouseJoint*>(it->second.joint)->SetTarget(toMetres({x, y}));
}

void Joint::remove() {
  auto it = ps().joints.find(id_);
  if (it == ps().joints.end()) return;
  it->second.world->world->DestroyJoint(it->second.joint);
  ps().joints.erase(it);
}

bool Joint::isValid() const { return ps().joints.count(id_) > 0; }

namespace {
Joint keep(World* w, b2Joint* j) {
  const uint32_t id = ps().nextJoint++;
  j->GetUserData().pointer = id;
  ps().joints[id] = JointRec{j, w};
  return Joint(id);
}
}  // namespace

Joint newTouchJoint(DisplayObject* obj, float x, float y, const TouchJointOptions& o) {
  BodyRec* r = recOf(obj);
  if (!r || r->body->GetType() != b2_dynamicBody) return Joint();
  World* w = r->world;
  b2MouseJointDef jd;
  jd.bodyA = w->ground;
  jd.bodyB = r->body;
  jd.target = toMetres({x, y});
  const float g = w->world->GetGravity().Length();
  jd.maxForce = o.maxForce * r->body->GetMass() * (g > 0 ? g : kStandardGravity);
  b2LinearStiffness(jd.stiffness, jd.damping, o.frequency, o.dampingRatio, jd.bodyA, jd.bodyB);
  r->body->SetAwake(true);
  return keep(w, w->world->CreateJoint(&jd));
}

Joint newPivotJoint(DisplayObject* a, DisplayObject* b, float anchorX, float anchorY) {
  BodyRec* ra = recOf(a);
  BodyRec* rb = recOf(b);
  if (!ra || !rb || ra == rb || ra->world != rb->world) return Joint();
  b2RevoluteJointDef jd;
  jd.Initialize(ra->body, rb->body, toMetres({anchorX, anchorY}));
  return keep(ra->world, ra->world->world->CreateJoint(&jd));
}

// ---- The step ----

void stepWorlds(float seconds) {
  auto& s = ps();
  // A body dies with its object (removed, destroyed, or in a scene that has been left). The living ones keep the
  // object found here for after the step: Box2D calls none of our code while it steps, so nothing dies meanwhile.
  for (auto it = s.bodies.begin(); it != s.bodies.end();) {
    if (DisplayObject* o = detail::liveObject(it->second.object)) {
      it->second.live = o;
      ++it;
    } else {
      destroyBody(it->second);
      it = s.bodies.erase(it);
    }
  }
  for (auto& w : s.worlds) w->world->Step(seconds, 8, 3);
  // The parent's transform to the stage (and back, and its angle), worked out once for the bodies it holds (the
  // presents of a scene are siblings), again after a body moves a group (which may be another one's parent).
  const Group* parent = nullptr;
  bool invertible = false;
  detail::Affine fromStage;
  float parentRotation = 0;
  for (auto& [key, r] : s.bodies) {
    if (r.body->GetType() == b2_staticBody) continue;
    DisplayObject* o = r.live;
    const Point p = toUnits(r.body->GetPosition());
    const float degrees = r.body->GetAngle() * 180 / kPi;
    if (o->parent() == nullptr) {
      o->x = p.x;
      o->y = p.y;
      o->rotation = degrees;
    } else {
      if (o->parent() != parent) {
        parent = o->parent();
        const detail::Affine toStage = detail::toRootTransform(*parent);
        invertible = toStage.invert(fromStage);
        parentRotation = rotationOf(toStage);
      }
      const Point local = invertible ? fromStage.apply(p) : Point{0, 0};
      o->x = local.x;
      o->y = local.y;
      o->rotation = degrees - parentRotation;
    }
    if (o->kind() == Kind::Group) parent = nullptr;
  }
}

}  // namespace eng::physics

namespace eng::physics {
namespace {

// The clock steps the worlds, and a scope's world ends with the scope.
[[maybe_unused]] const bool gClockHooked = [] {
  detail::clockHooks().stepPhysics = stepWorlds;
  detail::clockHooks().scopeEnded = [](const Scope* s) {
    if (World* w = worldOf(s)) destroyWorld(w);
  };
  return true;
}();

}  // namespace
}  // namespace eng::physics

namespace eng::detail {

void resetPhysicsForTests() {
  auto& s = physics::ps();
  s.joints.clear();
  s.bodies.clear();
  s.worlds.clear();
}

}  // namespace eng::detail

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// Box2D times the phases of every step for b2World::GetProfile, reading the clock (gettimeofday) some forty times
// a step with eight presents tumbling: more than a tenth of such a step. Nothing here reads that profile, so the
// engine gives Box2D's timer a clock that stands still; the library calls its timer through the dynamic linker,
// so these take the place of its own. (Box2D's web build has a timer that reads no clock already.)
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0; }
#endif
