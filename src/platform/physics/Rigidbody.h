#pragma once
// A rigid body: its object moves under forces, gravity, contacts and joints.
//
// The settings (RigidbodyDef) are plain fields, read again before every physics step, so that
// `wheel->drag = 3` takes effect at the next step. Drag has the engine meaning: every step the
// velocity is scaled by 1 / (1 + drag x step). Forces and torques in the continuous modes (Force,
// Acceleration) act during the next physics step and are then cleared; Impulse and VelocityChange
// act at once.
//
// The body owns the colliders on its object and on children without a Rigidbody of their own.
// After every step the object's transform is set from the body; a transform moved by game code
// teleports a dynamic body (velocities kept), and a kinematic body travels to it during the next
// step, pushing what is in the way.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"

struct RigidbodyDef {
  float mass = 1.0f;                 // kg
  float drag = 0.0f;                 // linear drag, 1/s
  float angularDrag = 0.05f;         // angular drag, 1/s
  float maxAngularVelocity = 7.0f;   // rad/s; faster spins are clamped after every substep
  bool useGravity = true;
  bool isKinematic = false;          // moved by its transform (or MovePosition) only
  RigidbodyConstraints constraints = RigidbodyConstraints::None;  // frozen world axes
  bool automaticCenterOfMass = true; // the volume-weighted centre of its colliders
  glm::vec3 centerOfMass{0.0f};      // object-local; used when automaticCenterOfMass is false
  bool exactContacts = false;        // no speculative contacts (wheels rolling over rail joints)
};

class Rigidbody : public Component, public RigidbodyDef {
 public:
  Rigidbody() = default;
  explicit Rigidbody(const RigidbodyDef& def) : RigidbodyDef(def) {}
  ~Rigidbody() override;

  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& v);
  glm::vec3 angularVelocity() const;   // rad/s, world axes
  void SetAngularVelocity(const glm::vec3& w);
  // The body's pose (its object's transform after the last step).
  glm::vec3 position() const;
  glm::quat rotation() const;
  // Kinematic: travel there during the next step. Dynamic: teleport.
  void MovePosition(const glm::vec3& p);
  void MoveRotation(const glm::quat& q);
  void SetCenterOfMass(const glm::vec3& local);
  glm::vec3 worldCenterOfMass() const;
  glm::vec3 inertiaTensor() const;  // diagonal, body axes

  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
  // Torque about the body's own axes (a wheel turns forwards under +x).
  void AddRelativeTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);
  // A push away from `explosionPosition`, fading linearly to nothing at `radius` (0: no fading);
  // `upwardsModifier` moves the apparent centre down, so the push also lifts.
  void AddExplosionForce(float force, const glm::vec3& explosionPosition, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  // Used by the physics system.
  PhysicsWorld::Id bodyId() const { return id_; }
  void EnterWorld();
  void LeaveWorld();
  // Before a step: settings, and moves of the transform by game code.
  void PushToWorld();
  // After a step: the transform follows the body.
  void PullFromWorld();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  PhysicsWorld::BodyDesc Describe() const;
  Pose ObjectPose() const;
  PhysicsWorld::Id id_ = 0;
  glm::vec3 writtenPosition_{0.0f};
  glm::quat writtenRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  const Transform* writtenParent_ = nullptr;
};
