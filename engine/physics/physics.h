#pragma once
// 2D physics over Box2D, bound to display objects: each step the objects follow their bodies.
// Scale: kUnitsPerMetre content units to one metre (gravity 9.8 is in metres per second squared). The world
// belongs to the scene that started it and is destroyed with it; a body dies with its object.

#include <cstdint>
#include <vector>

#include "display/display.h"

namespace eng::physics {

constexpr float kUnitsPerMetre = 30.0f;

// Starts a world for the current scene (replacing any earlier one of that scene).
void start(float gravityX = 0, float gravityY = 9.8f);
void stop();
bool isStarted();
void setGravity(float gx, float gy);

enum class BodyType { Static, Dynamic, Kinematic };

struct BodyDef {
  BodyType type = BodyType::Dynamic;
  float density = 1, friction = 0.3f, bounce = 0;
  uint16_t categoryBits = 1, maskBits = 0xFFFF;
  // Convex polygons in content units relative to the object's centre (y down). Empty: a box of the object's
  // own size times its scale, or of boxWidth x boxHeight when they are set.
  std::vector<std::vector<Point>> polygons;
  float boxWidth = 0, boxHeight = 0;
  bool isSensor = false;
  bool isFixedRotation = false;
};

bool addBody(DisplayObject* obj, const BodyDef& def);
void removeBody(DisplayObject* obj);
bool hasBody(const DisplayObject* obj);

// Units, as a typical mobile engine has them: density in kg per square metre of shape (a 30 x 30 box of density 1
// weighs 1 kg), impulses in kg m/s (newton-seconds) as given, applied at a point in stage coordinates.
void applyLinearImpulse(DisplayObject* obj, float ix, float iy, float atX, float atY);
void setLinearVelocity(DisplayObject* obj, float vx, float vy);  // content units per second
Point linearVelocity(const DisplayObject* obj);
void setAngularVelocity(DisplayObject* obj, float degreesPerSecond);
void setAwake(DisplayObject* obj, bool awake);
// After moving a body's object by hand (x, y, rotation), push that into the body.
void syncBodyFromObject(DisplayObject* obj);

class Joint {
 public:
  Joint() = default;
  explicit Joint(uint32_t id) : id_(id) {}
  // Touch joints: move the point the joint pulls towards (content units, stage coordinates).
  void setTarget(float x, float y);
  void remove();
  bool isValid() const;

 private:
  uint32_t id_ = 0;
};

struct TouchJointOptions {
  float maxForce = 1000;  // in units of the body's weight (mass x gravity)
  float frequency = 5;    // Hz
  float dampingRatio = 0.7f;
};
// Attaches the body's point (x, y), in stage coordinates, to a target that starts there.
Joint newTouchJoint(DisplayObject* obj, float x, float y, const TouchJointOptions& o = {});
// Pins a and b together at the anchor (stage coordinates); they rotate freely about it.
Joint newPivotJoint(DisplayObject* a, DisplayObject* b, float anchorX, float anchorY);

// Engine internals: advance the current scene's world one step and move the objects.
void stepWorlds(float seconds);

}  // namespace eng::physics
