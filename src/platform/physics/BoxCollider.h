#pragma once
// A box collider: `size` is the full extent along the object's local axes, centred on `center`.
#include "platform/physics/Collider.h"

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.0f};

  BoxCollider() = default;
  explicit BoxCollider(const glm::vec3& boxSize, const glm::vec3& boxCenter = glm::vec3(0.0f)) : size(boxSize) {
    center = boxCenter;
  }

 protected:
  void FillShape(PhysicsWorld::ShapeDesc& desc) const override;
};
