#pragma once
// The base of the collider components: a shape that other colliders touch, or (isTrigger) a
// volume that reports what enters and leaves it.
//
// A collider belongs to the nearest Rigidbody on its object or above it and moves with it (at the
// pose it had relative to the body when it joined); without one it is static and follows its
// object's transform, and its ancestors' moves too. The fields below are read when
// the collider enters the physics world at the next physics step (or the next ray cast); change
// them later with Refresh() or the setters.
//
// Switching the component off (SetEnabled(false)) or deactivating its object takes it out of every
// contact, trigger test and ray cast from the next step on, without removing it from the world,
// so the order of objects (and with it every later result) stays the same. A collider switched off
// while inside a trigger volume reports no OnTriggerExit; switched on again inside, it reports
// OnTriggerEnter.
//
// Trigger and collision callbacks go to every component of the collider's object and, when the
// collider belongs to a body on another object, to that object's components too.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsWorld.h"

class Rigidbody;

class Collider : public Component {
 public:
  bool isTrigger = false;
  float friction = 0.6f;    // combined with the other collider's by the average
  float bounciness = 0.0f;  // 0 = no bounce, 1 = full bounce
  glm::vec3 center{0.0f};   // in the object's local frame

  ~Collider() override;

  // The body this collider moves with (nullptr: static).
  Rigidbody* attachedRigidbody() const;
  // Re-reads every field into the physics world.
  void Refresh();
  void SetTrigger(bool trigger);
  void SetMaterial(float friction, float bounciness);

  // Used by the physics system.
  PhysicsWorld::Id colliderId() const { return id_; }
  bool InWorld() const { return id_ != 0; }
  void EnterWorld();
  void LeaveWorld();
  // Re-parents the collider in the world onto its current body (after a Rigidbody came or went).
  void Reattach();
  // Called by a body that leaves the world: the collider stays, now static.
  void Detach();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  Collider() = default;
  // Fills in the shape: kind and the shape's own fields.
  virtual void FillShape(PhysicsWorld::ShapeDesc& desc) const = 0;

 private:
  PhysicsWorld::ShapeDesc Describe() const;
  PhysicsWorld::Id id_ = 0;
  Rigidbody* body_ = nullptr;
};
