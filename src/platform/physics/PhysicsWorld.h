#pragma once
// The rigid-body world: bodies, colliders, joints, rail guides and the step that moves them.
//
// This is the layer under the physics components (Rigidbody, the colliders, HingeJoint, RailGuide);
// it knows nothing of GameObjects and refers to everything by id. Bullet does the work; no Bullet
// type appears here, so game code and the components never see it.
//
// One Step(dt) is one engine physics step. It runs `substeps` Bullet steps of dt/substeps:
//   before each substep  kinematic bodies move to their interpolated target, rail guides move their
//                        frames to the nearest point of the enabled rail pieces, drag is applied,
//                        and the continuous forces and torques added since the last step act
//                        (as impulses of force x substep, so they add up to force x dt whatever
//                        the substep count);
//   after each substep   angular speeds are clamped to each body's maximum and new contacts are
//                        collected;
//   after the last one   every collider of a body is tested against the trigger volumes at its
//                        final position (an exact shape test, not a bounding-box overlap) and the
//                        set of overlaps is compared with the previous step's.
// The events of the step are then in TriggerEvents() and ContactEvents().
//
// Colliders switched off stay in the world in their place (their pairs are dropped and they are
// skipped by the narrow phase), so switching rails never changes the order of objects and runs
// stay bit-identical. A collider switched off while inside a trigger volume reports no exit, and
// one switched on inside reports an enter at the next step.
//
// Drag follows the engine meaning: velocity is scaled by 1 / (1 + drag x dt) every step. It is
// applied as an exact factor per substep rather than through Bullet's damping, whose single
// precision form cannot express large drags (a wheel held by drag 50 would be stopped dead).
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RailNetwork.h"

class PhysicsWorld {
 public:
  using Id = std::uint32_t;  // 0 = none; ids are never reused within one world

  struct Settings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    // Chosen by the curve stability test (tests/train/CurveStabilityTest.cpp): each of the 20
    // trains at its top speed (22-27 m/s) through the tightest curve of the levels (250 m, 45
    // degrees), held within 5 cm of the centre line and on the rail top, and within 1 degree of
    // upright. Worst figures over all trains, wheelsets and bodies:
    //   3 substeps: lateral 1.9 cm, tilt 0.16 degrees, height 0.8 cm
    //   2 substeps: lateral 2.9 cm, tilt 0.59 degrees, height 2.6 cm (Train18, the fastest)
    // Two stay well inside every bound and save one Bullet step in three. (The rail guides hold
    // the bodies at the height of their centre of mass, so the curve puts no roll on them.)
    // More solver iterations do not help.
    int substeps = 2;            // Bullet steps per engine step
    int solverIterations = 4;
    float sleepLinearSpeed = 0.1f;   // bodies slower than this (m/s and rad/s) for 2 s fall asleep
    float sleepAngularSpeed = 0.1f;
  };

  struct BodyDesc {
    float mass = 1.0f;                 // kg; ignored while kinematic
    float drag = 0.0f;                 // linear drag, 1/s
    float angularDrag = 0.05f;         // angular drag, 1/s
    float maxAngularVelocity = 7.0f;   // rad/s
    bool isKinematic = false;          // moved only by MoveKinematic; pushes, is never pushed
    bool useGravity = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    std::optional<glm::vec3> centerOfMass;  // object-local; empty: the volume-weighted centre of its colliders
    int layer = 0;                     // of the body's object, for the layer collision matrix
    bool exactContacts = false;        // contact-processing threshold 0: no speculative contacts (wheels)
    void* user = nullptr;
  };

  enum class ShapeKind { Box, Sphere, Capsule, Mesh };

  struct ShapeDesc {
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 center{0.0f};            // in the collider object's local frame (before scale)
    glm::vec3 size{1.0f};              // box
    float radius = 0.5f;               // sphere, capsule
    float height = 2.0f;               // capsule, end to end
    int direction = 1;                 // capsule axis: 0 x, 1 y, 2 z
    std::vector<glm::vec3> vertices;   // mesh
    std::vector<int> triangles;        // mesh, three indices per triangle
    bool convex = false;               // mesh: use the convex hull (always so on a moving body)
    bool isTrigger = false;
    bool enabled = true;
    int layer = 0;
    float friction = 0.6f;             // combined with the other collider's by the average
    float bounciness = 0.0f;           // combined by the average
    void* user = nullptr;
  };

  struct TriggerEvent {
    Id collider;  // the collider that entered or left (a collider of a body)
    Id volume;    // the trigger volume
    bool enter;
  };

  struct ContactPointData {
    glm::vec3 point;
    glm::vec3 normal;      // from b towards a
    float separation;      // negative when the shapes overlap
  };

  struct ContactEvent {
    Id a, b;               // the two colliders that came into contact this step
    glm::vec3 relativeVelocity;  // velocity of a's body minus b's
    std::vector<ContactPointData> points;
  };

  struct RayHit {
    Id collider = 0;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
  };

  explicit PhysicsWorld(const Settings& settings);
  PhysicsWorld() : PhysicsWorld(Settings{}) {}
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  const Settings& settings() const;
  void SetGravity(const glm::vec3& g);
  void SetSubsteps(int n);
  // Layers whose colliders pass through each other (default: every pair collides).
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool GetIgnoreLayerCollision(int a, int b) const;

  // --- Bodies ------------------------------------------------------------------------------------
  Id CreateBody(const BodyDesc& desc, const Pose& objectPose);
  void DestroyBody(Id body);
  // Applies changed settings (mass, drag, kinematic, constraints, ...); unchanged ones cost nothing.
  void SetBodyDesc(Id body, const BodyDesc& desc);
  const BodyDesc* GetBodyDesc(Id body) const;
  // The pose of the body's object (its centre of mass is offset from it).
  Pose BodyPose(Id body) const;
  void SetBodyPose(Id body, const Pose& objectPose);  // teleport; velocities are kept
  void MoveKinematic(Id body, const Pose& target);     // reached at the end of the next step
  glm::vec3 Velocity(Id body) const;
  void SetVelocity(Id body, const glm::vec3& v);
  glm::vec3 AngularVelocity(Id body) const;
  void SetAngularVelocity(Id body, const glm::vec3& w);
  glm::vec3 WorldCenterOfMass(Id body) const;
  glm::vec3 LocalCenterOfMass(Id body) const;
  glm::vec3 InertiaTensor(Id body) const;  // diagonal, body axes
  void AddForce(Id body, const glm::vec3& force, ForceMode mode);
  void AddTorque(Id body, const glm::vec3& torque, ForceMode mode);  // world axes
  void AddForceAtPosition(Id body, const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode);
  void AddExplosionForce(Id body, float force, const glm::vec3& center, float radius, float upwardsModifier,
                         ForceMode mode);
  bool IsSleeping(Id body) const;
  void Sleep(Id body);
  void WakeUp(Id body);
  void* BodyUser(Id body) const;

  // --- Colliders ---------------------------------------------------------------------------------
  // `objectPose`: the world pose of the collider's object for a static collider (body 0), or its
  // pose relative to the body's object for a collider of a body. `scale` is the object's scale.
  Id CreateCollider(const ShapeDesc& desc, Id body, const Pose& objectPose, const glm::vec3& scale);
  void DestroyCollider(Id collider);
  // Rebuilds the shape from new settings (size, trigger flag, material...).
  void UpdateCollider(Id collider, const ShapeDesc& desc, const glm::vec3& scale);
  void SetColliderEnabled(Id collider, bool enabled);
  bool IsColliderEnabled(Id collider) const;
  // Moves a static collider (or one of a body, relative to the body's object).
  void SetColliderPose(Id collider, const Pose& objectPose);
  // Moves a collider to another body (0: static, `objectPose` then in world space).
  void AttachCollider(Id collider, Id body, const Pose& objectPose);
  Id ColliderBody(Id collider) const;
  const ShapeDesc* GetColliderDesc(Id collider) const;
  void* ColliderUser(Id collider) const;

  // --- Joints ------------------------------------------------------------------------------------
  // Anchors and axes are in each body's object frame. bodyB 0 joins bodyA to the world.
  Id CreateHinge(Id bodyA, Id bodyB, const glm::vec3& anchorA, const glm::vec3& axisA, const glm::vec3& anchorB,
                 const glm::vec3& axisB);
  Id CreateBallJoint(Id bodyA, Id bodyB, const glm::vec3& anchorA, const glm::vec3& anchorB);
  void DestroyJoint(Id joint);

  // --- Rails -------------------------------------------------------------------------------------
  // Makes a collider a rail piece with a centre line given in its object's local frame (at least
  // two points). The piece is enabled while its collider is.
  void SetRailPiece(Id collider, std::vector<glm::vec3> localPoints);
  void ClearRailPiece(Id collider);
  // A guide holds the point `anchor` (object frame of `body`) on the vertical plane through the
  // nearest enabled rail piece. It keeps the piece it is on, even if that piece is switched off,
  // until it has passed its end (a switch is locked under a vehicle); while it holds a switched-off
  // piece, that piece's collider stays solid. Beyond `searchRadius` of every enabled piece the
  // guide lets go until it comes near one again.
  Id CreateGuide(Id body, const glm::vec3& anchor, float searchRadius = 3.0f);
  void DestroyGuide(Id guide);
  // The collider of the piece the guide follows (0: off the rails).
  Id GuidePiece(Id guide) const;
  // Wheels: friction only along the rolling direction (perpendicular to the body's local x axis),
  // so the guides alone hold the vehicle sideways.
  void SetAlongRailFriction(Id body, bool on);
  const RailNetwork& Rails() const;

  // --- Stepping and queries ----------------------------------------------------------------------
  void Step(float dt);
  const std::vector<TriggerEvent>& TriggerEvents() const;
  const std::vector<ContactEvent>& ContactEvents() const;
  std::optional<RayHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                std::uint32_t layerMask, bool hitTriggers) const;
  // A hash of every body's pose and velocities, bit for bit (determinism checks).
  std::uint64_t StateHash() const;
  std::size_t BodyCount() const;
  std::size_t ColliderCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
