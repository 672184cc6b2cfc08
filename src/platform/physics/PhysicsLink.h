#pragma once
// The base of components that tie bodies together or to the rails (joints, rail guides, rail
// pieces). They are connected in the world after the bodies and colliders of the same load exist,
// and reconnected when a body they use had to be rebuilt (its object was deactivated and
// reactivated, or a Rigidbody was added).
#include "platform/core/Component.h"

class PhysicsLink : public Component {
 public:
  ~PhysicsLink() override;

  // Used by the physics system.
  virtual void Connect() = 0;
  virtual void Disconnect() = 0;
  // True when a body or collider this link was made with is no longer the one in the world.
  virtual bool Stale() const = 0;
  // Whether the system asks Stale() every step (links told of changes directly say no).
  virtual bool Watched() const { return true; }
  bool connected() const { return connected_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  PhysicsLink() = default;
  bool connected_ = false;
};
