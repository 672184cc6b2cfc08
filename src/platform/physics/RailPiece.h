#pragma once
// Marks this object's collider as a piece of rail that rail guides follow while the collider is
// enabled. A switch is thrown by switching pieces off and on (the collider's SetEnabled).
//
// `points` is the centre line at rail height in the object's local frame; left empty, it runs
// along the local z axis of the BoxCollider's top face, from end to end.
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/PhysicsLink.h"
#include "platform/physics/PhysicsWorld.h"

class RailPiece : public PhysicsLink {
 public:
  std::vector<glm::vec3> points;

  void Connect() override;
  void Disconnect() override;
  bool Stale() const override { return false; }
  bool Watched() const override { return false; }
  // Its collider entered or left the world: the piece follows it.
  void ColliderChanged();

 private:
  PhysicsWorld::Id collider_ = 0;
};
