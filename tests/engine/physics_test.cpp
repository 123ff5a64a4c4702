// Physics bound to display objects: gravity, landing, polygons, filters, joints, impulses and the world's lifetime.

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "eng.h"
#include "internal.h"

namespace eng {
namespace {

using physics::BodyDef;
using physics::BodyType;

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override { detail::resetForTests(); }
  void TearDown() override { detail::resetForTests(); }
  static void steps(int n) {
    for (int i = 0; i < n; ++i) step();
  }
  // A static floor whose top edge is at y = top.
  static Rect* floorAt(float top, Group* parent = nullptr) {
    Rect* r = newRect(parent, 240, top + 10, 480, 20);
    EXPECT_TRUE(physics::addBody(r, {.type = BodyType::Static}));
    return r;
  }
  static Rect* box(float x, float y, float size = 30, BodyDef def = {}) {
    Rect* r = newRect(nullptr, x, y, size, size);
    EXPECT_TRUE(physics::addBody(r, def));
    return r;
  }
};

TEST_F(PhysicsTest, ADynamicBoxFallsUnderGravityAndLandsOnAStaticOne) {
  physics::start();
  floorAt(300);
  Rect* b = box(240, 100);
  steps(30);
  // Half a second of free fall at 9.8 m/s^2 and 30 units a metre: about 37 units (38 with Box2D's integration).
  EXPECT_NEAR(b->y - 100, 38, 1.5);
  steps(150);
  EXPECT_NEAR(b->y, 285, 1);
  EXPECT_NEAR(b->x, 240, 0.01);
  EXPECT_NEAR(b->rotation, 0, 0.5);
  EXPECT_NEAR(physics::linearVelocity(b).y, 0, 1);
}

TEST_F(PhysicsTest, ObjectsInsideGroupsFollowTheirBodiesInTheirParentsSpace) {
  physics::start();
  Group* g = newGroup();
  g->x = 100;
  g->y = 50;
  Rect* ground = newRect(g, 0, 200, 200, 20);  // top edge at local y = 190
  ASSERT_TRUE(physics::addBody(ground, {.type = BodyType::Static}));
  Rect* b = newRect(g, 0, 0, 30, 30);
  ASSERT_TRUE(physics::addBody(b, {}));
  steps(180);
  EXPECT_NEAR(b->x, 0, 0.01);
  EXPECT_NEAR(b->y, 175, 1);
  EXPECT_FLOAT_EQ(ground->y, 200);
}

// Each object takes its body's place in its own parent's space, whatever the parents of the bodies synced before
// it: siblings, groups placed, turned and scaled differently, a group inside another, and a group that has a body
// of its own (as a bell and its number swing together). They fall through one another side by side, so each
// stays level with a lone box falling beside them, unturned on the stage.
TEST_F(PhysicsTest, EveryObjectFollowsItsBodyThroughItsOwnParents) {
  physics::start();
  const BodyDef ghost{.maskBits = 0, .boxWidth = 10, .boxHeight = 10};
  Rect* lone = box(20, 100, 30, ghost);

  auto group = [](Group* parent, float x, float y, float rotation, float scale) {
    Group* g = newGroup(parent);
    g->x = x;
    g->y = y;
    g->rotation = rotation;
    g->xScale = g->yScale = scale;
    return g;
  };
  Group* placed = group(nullptr, 100, 50, 0, 1);
  Group* turned = group(nullptr, 300, 20, 90, 1);
  Group* scaled = group(nullptr, -40, 60, -30, 2);
  Group* inner = group(turned, 25, -10, 45, 0.5f);
  Group* swinging = group(nullptr, 460, 100, 0, 1);
  newRect(swinging, 0, 0, 10, 10);
  ASSERT_TRUE(physics::addBody(swinging, ghost));

  struct Placed {
    Group* parent;
    float x;  // on the stage, at y = 100, unturned
    DisplayObject* object = nullptr;
  };
  std::vector<Placed> boxes = {{placed, 60},  {placed, 100}, {turned, 140}, {scaled, 180}, {inner, 220},
                               {turned, 260}, {placed, 300}, {scaled, 340}, {inner, 380},  {nullptr, 420}};
  auto stageAngle = [](const DisplayObject& o) {
    const Point a = o.localToStage({0, 0}), b = o.localToStage({1, 0});
    return std::atan2(b.y - a.y, b.x - a.x) * 180 / 3.14159265f;
  };
  for (Placed& p : boxes) {
    const Point local = p.parent ? p.parent->stageToLocal({p.x, 100}) : Point{p.x, 100};
    Rect* r = newRect(p.parent, local.x, local.y, 10, 10);
    r->rotation = p.parent ? -stageAngle(*p.parent) : 0;
    ASSERT_TRUE(physics::addBody(r, ghost));
    p.object = r;
  }
  boxes.push_back({nullptr, 460, swinging});
  for (int i = 0; i < 40; ++i) {
    step();
    for (const Placed& p : boxes) {
      const Point at = p.object->localToStage({0, 0});
      EXPECT_NEAR(at.x, p.x, 0.01) << "the box from x " << p.x << ", step " << i;
      EXPECT_NEAR(at.y, lone->y, 0.01) << "the box from x " << p.x << ", step " << i;
      EXPECT_NEAR(stageAngle(*p.object), 0, 0.01) << "the box from x " << p.x << ", step " << i;
    }
  }
  EXPECT_GT(lone->y, 120) << "they fell";
}

// Box2D times each step's phases for a profile that nothing reads, reading the system clock dozens of times a step;
// the engine's timer stands in for that clock. Should the library's calls stop reaching the stand-in (a link
// that binds them inside the library), the profile of a busy step reads its real milliseconds again.
TEST_F(PhysicsTest, Box2dReadsNoClockForItsProfile) {
  b2World world(b2Vec2(0, 9.8f));
  b2BodyDef ground;
  b2PolygonShape floor;
  floor.SetAsBox(20, 0.5f, b2Vec2(0, 10), 0);
  world.CreateBody(&ground)->CreateFixture(&floor, 0);
  b2PolygonShape box;
  box.SetAsBox(0.5f, 0.5f);
  for (int i = 0; i < 200; ++i) {
    b2BodyDef d;
    d.type = b2_dynamicBody;
    d.position.Set(static_cast<float>(i % 20) - 10, 9 - static_cast<float>(i / 20));
    world.CreateBody(&d)->CreateFixture(&box, 1);
  }
  for (int i = 0; i < 60; ++i) {
    world.Step(1.0f / 60, 8, 3);
    const b2Profile& p = world.GetProfile();
    ASSERT_EQ(p.step, 0) << "step " << i;
    ASSERT_EQ(p.collide + p.solve + p.solveInit + p.solveVelocity + p.solvePosition + p.broadphase + p.solveTOI, 0)
        << "step " << i;
  }
}

TEST_F(PhysicsTest, APolygonIsInContentUnitsAroundTheObjectsCentre) {
  physics::start();
  floorAt(300);
  Image* bell = newImage(nullptr, "Bell.png", 90, 90);
  bell->x = 240;
  bell->y = 150;
  ASSERT_TRUE(physics::addBody(
      bell, {.density = 0.8f,
             .friction = 0.4f,
             .bounce = 0.1f,
             .polygons = {{{-42.5f, 40.5f}, {-27.5f, -18.5f}, {-2.5f, -45.5f}, {23.5f, -27.5f}, {41.5f, 40.5f}}}}));
  steps(240);
  // It rests on its flat rim, 40.5 units below its centre.
  EXPECT_NEAR(bell->y, 300 - 40.5, 1);
  EXPECT_NEAR(bell->rotation, 0, 1);
}

TEST_F(PhysicsTest, CollisionFiltersDecideWhatMeets) {
  struct Case {
    uint16_t floorMask;
    bool lands;
  };
  const Case cases[] = {{0xFFFF, true}, {static_cast<uint16_t>(0xFFFF & ~2), false}};
  for (const Case& c : cases) {
    detail::resetForTests();
    physics::start();
    Rect* f = newRect(nullptr, 240, 310, 480, 20);
    ASSERT_TRUE(physics::addBody(f, {.type = BodyType::Static, .maskBits = c.floorMask}));
    Rect* b = box(240, 100, 30, {.categoryBits = 2});
    steps(120);
    EXPECT_EQ(b->y < 300, c.lands) << "mask " << c.floorMask << ", y " << b->y;
  }
}

TEST_F(PhysicsTest, AnImpulseInKilogramMetresPerSecondMovesABody) {
  struct Case {
    float density, width, height, impulse, speed;  // speed in units per second
  };
  const Case cases[] = {
      {1, 30, 30, 2, 60},  // 1 kg: 2 m/s
      {2, 30, 30, 2, 30},  // 2 kg: 1 m/s
      {1, 60, 30, 3, 45},  // 2 kg: 1.5 m/s
  };
  for (const Case& c : cases) {
    detail::resetForTests();
    physics::start(0, 0);
    Rect* r = newRect(nullptr, 100, 100, c.width, c.height);
    ASSERT_TRUE(physics::addBody(r, {.density = c.density}));
    physics::applyLinearImpulse(r, c.impulse, 0, r->x, r->y);
    EXPECT_NEAR(physics::linearVelocity(r).x, c.speed, 0.01) << c.density << " " << c.width;
    steps(60);
    EXPECT_NEAR(r->x, 100 + c.speed, 0.5);
    EXPECT_NEAR(r->rotation, 0, 0.01) << "pushed at its centre, it does not turn";
  }
}

TEST_F(PhysicsTest, VelocitiesAndHandMovesAreInContentUnits) {
  physics::start(0, 0);
  Rect* r = box(100, 100);
  physics::setLinearVelocity(r, 0, 90);
  EXPECT_NEAR(physics::linearVelocity(r).y, 90, 0.01);
  steps(60);
  EXPECT_NEAR(r->y, 190, 0.5);

  physics::setLinearVelocity(r, 0, 0);
  r->x = 300;
  r->y = 50;
  r->rotation = 30;
  physics::syncBodyFromObject(r);
  physics::setAngularVelocity(r, 90);
  steps(60);
  EXPECT_NEAR(r->x, 300, 0.01);
  EXPECT_NEAR(r->y, 50, 0.01);
  EXPECT_NEAR(r->rotation, 120, 0.5);
}

TEST_F(PhysicsTest, APivotJointHoldsABodyAtItsAnchor) {
  physics::start();
  Rect* hook = newRect(nullptr, 100, 100, 20, 20);
  ASSERT_TRUE(physics::addBody(hook, {.type = BodyType::Static}));
  Rect* bell = box(100, 140);
  physics::Joint pin = physics::newPivotJoint(hook, bell, 100, 100);
  ASSERT_TRUE(pin.isValid());
  physics::applyLinearImpulse(bell, 3, 0, bell->x, bell->y);
  float widest = 0;
  for (int i = 0; i < 180; ++i) {
    step();
    EXPECT_NEAR(std::hypot(bell->x - 100, bell->y - 100), 40, 0.5) << "step " << i;
    widest = std::max(widest, std::fabs(bell->x - 100));
  }
  EXPECT_GT(widest, 10) << "it swings";
}

TEST_F(PhysicsTest, ATouchJointPullsTheBodyToItsTarget) {
  physics::start(0, 0);
  Rect* r = box(100, 100);
  physics::Joint drag = physics::newTouchJoint(r, 100, 100);
  ASSERT_TRUE(drag.isValid());
  drag.setTarget(200, 150);
  steps(120);
  EXPECT_NEAR(r->x, 200, 2);
  EXPECT_NEAR(r->y, 150, 2);
  drag.remove();
  EXPECT_FALSE(drag.isValid());
  drag.remove();  // harmless on a removed joint
  drag.setTarget(0, 0);
  EXPECT_FALSE(physics::Joint().isValid());
}

TEST_F(PhysicsTest, ATouchJointHoldsAgainstGravityWithinItsForce) {
  physics::start();
  Rect* r = box(100, 100);
  physics::Joint drag = physics::newTouchJoint(r, 100, 100, {.maxForce = 0.5f});  // half its weight
  steps(60);
  EXPECT_GT(r->y, 110) << "too weak to hold it";
  drag.remove();

  Rect* held = box(300, 100);
  physics::newTouchJoint(held, 300, 100);
  steps(60);
  EXPECT_NEAR(held->y, 100, 2);
}

TEST_F(PhysicsTest, ABodyAndItsJointsDieWithTheObject) {
  physics::start(0, 0);
  Rect* r = box(100, 100);
  physics::Joint drag = physics::newTouchJoint(r, 100, 100);
  r->removeSelf();
  EXPECT_FALSE(physics::hasBody(r));
  step();
  EXPECT_FALSE(drag.isValid());
  drag.setTarget(1, 1);
  drag.remove();

  Rect* other = box(200, 100);
  physics::removeBody(other);
  EXPECT_FALSE(physics::hasBody(other));
  steps(2);
}

TEST_F(PhysicsTest, WithoutAWorldNothingIsAdded) {
  EXPECT_FALSE(physics::isStarted());
  Rect* r = newRect(nullptr, 0, 0, 10, 10);
  EXPECT_FALSE(physics::addBody(r, {}));
  physics::start();
  EXPECT_TRUE(physics::isStarted());
  physics::stop();
  EXPECT_FALSE(physics::isStarted());
  EXPECT_FALSE(physics::hasBody(r));
}

// A scene with a falling box, and one without physics.
Rect* gFallingBox = nullptr;
class Physical : public Scene {
 public:
  Physical() {
    physics::start();
    gFallingBox = newRect(view, 240, 100, 30, 30);
    physics::addBody(gFallingBox, {});
  }
};
class Quiet : public Scene {};
ENG_REGISTER_SCENE(Physical);
ENG_REGISTER_SCENE(Quiet);

TEST_F(PhysicsTest, TheWorldIsDestroyedWithItsScene) {
  ASSERT_TRUE(gotoScene("Physical"));
  EXPECT_TRUE(physics::isStarted());
  Ref<Rect> falling(gFallingBox);
  steps(10);
  EXPECT_TRUE(physics::hasBody(gFallingBox));
  EXPECT_GT(gFallingBox->y, 100);

  ASSERT_TRUE(gotoScene("Quiet"));
  EXPECT_FALSE(physics::isStarted());
  ASSERT_TRUE(falling);
  EXPECT_FALSE(physics::hasBody(gFallingBox));
  const float y = falling->y;
  steps(2);
  ASSERT_TRUE(falling) << "its group stays until the hand-over ends";
  EXPECT_FLOAT_EQ(falling->y, y) << "it stopped with its scene";
  steps(10);
  EXPECT_FALSE(falling);
}

}  // namespace
}  // namespace eng
