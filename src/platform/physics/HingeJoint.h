#pragma once
// A hinge: this object's Rigidbody turns about `axis` through `anchor` (both in this object's
// frame) relative to `connectedBody`, or to the world when that is empty. The two bodies do not
// collide with each other.
#include <glm/glm.hpp>

#include "platform/physics/PhysicsLink.h"
#include "platform/physics/PhysicsWorld.h"

class Rigidbody;

class HingeJoint : public PhysicsLink {
 public:
  Rigidbody* connectedBody = nullptr;
  glm::vec3 anchor{0.0f};
  glm::vec3 axis{1.0f, 0.0f, 0.0f};

  void Connect() override;
  void Disconnect() override;
  bool Stale() const override;

 private:
  PhysicsWorld::Id joint_ = 0, bodyA_ = 0, bodyB_ = 0;
};
