#pragma once
// Keeps a vehicle on the rails. On this object's Rigidbody, each of `anchors` (object frame, one
// over each axle or bogie, at the height of the centre of mass: lower or higher anchors roll the
// body in curves) is held on the vertical plane through the nearest enabled rail piece; height,
// travel and every rotation stay free, and the wheels (real bodies on hinges) carry the vehicle on
// the rail tops. While guided, `wheels` have friction only along their rolling direction, so the
// guides alone hold the vehicle sideways.
//
// A guide keeps the piece it is on until it has passed its end, even if that piece is switched
// off meanwhile: a switch cannot be thrown under a vehicle. When it leaves a piece it takes the
// nearest enabled one, which is how a thrown switch sends the vehicle onto the branch.
//
// Release() (a crash) removes the guides and the friction rule, so the vehicle leaves on the
// tangent and tumbles; it stays released until Attach().
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/PhysicsLink.h"
#include "platform/physics/PhysicsWorld.h"

class Collider;
class Rigidbody;

class RailGuide : public PhysicsLink {
 public:
  std::vector<glm::vec3> anchors;
  std::vector<Rigidbody*> wheels;
  float searchRadius = 3.0f;  // farther from every enabled piece, a guide lets go

  void Release();
  void Attach();
  bool released() const { return released_; }
  // Whether any anchor is following a piece.
  bool IsOnRails() const;
  // The rail piece under anchor i (nullptr when off the rails).
  Collider* CurrentPiece(int anchor) const;

  void Connect() override;
  void Disconnect() override;
  bool Stale() const override;

 private:
  std::vector<PhysicsWorld::Id> guides_;
  std::vector<PhysicsWorld::Id> wheelIds_;
  PhysicsWorld::Id body_ = 0;
  bool released_ = false;
};
