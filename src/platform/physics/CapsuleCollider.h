#pragma once
// A capsule collider: a cylinder with round ends, `height` from end to end along the local axis
// chosen by `direction` (0 x, 1 y, 2 z).
#include "platform/physics/Collider.h"

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

 protected:
  void FillShape(PhysicsWorld::ShapeDesc& desc) const override;
};
