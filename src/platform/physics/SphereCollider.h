#pragma once
// A sphere collider of `radius` around `center` (scaled by the largest axis of the object's scale).
#include "platform/physics/Collider.h"

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

  SphereCollider() = default;
  explicit SphereCollider(float r, const glm::vec3& sphereCenter = glm::vec3(0.0f)) : radius(r) { center = sphereCenter; }

 protected:
  void FillShape(PhysicsWorld::ShapeDesc& desc) const override;
};
