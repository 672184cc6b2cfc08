#pragma once
// A ball joint (a coupler): `anchor` (this object's frame) stays on the same point of
// `connectedBody`, or of the world when that is empty; every rotation stays free.
#include <glm/glm.hpp>

#include "platform/physics/PhysicsLink.h"
#include "platform/physics/PhysicsWorld.h"

class Rigidbody;

class BallJoint : public PhysicsLink {
 public:
  Rigidbody* connectedBody = nullptr;
  glm::vec3 anchor{0.0f};

  void Connect() override;
  void Disconnect() override;
  bool Stale() const override;

 private:
  PhysicsWorld::Id joint_ = 0, bodyA_ = 0, bodyB_ = 0;
};
