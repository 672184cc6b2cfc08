#pragma once
// Inside the physics world (not for components): the records behind the ids and the Bullet worlds
// they live in, shared by the files that implement PhysicsWorld:
//   PhysicsWorld.cpp           the worlds, the settings, the step and its order, ray casts, the hash
//   PhysicsWorldBodies.cpp     body records (mass, inertia, constraints, kinematics) and joints
//   PhysicsWorldColliders.cpp  collider records: their shapes and where they sit in the worlds
//   PhysicsWorldRails.cpp      rail pieces and the guides that follow them
//   PhysicsWorldContacts.cpp   contact materials, friction directions and collision events
//   PhysicsWorldTriggers.cpp   trigger volumes, the exact overlap tests and trigger events
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RailGuideConstraint.h"
#include "platform/physics/TriggerVolumeGrid.h"

namespace physics_impl {

inline btVector3 V(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 G(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion Q(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::quat G(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform T(const Pose& p) { return btTransform(Q(glm::normalize(p.rotation)), V(p.position)); }
inline btTransform Translation(const glm::vec3& v) { return btTransform(btQuaternion::getIdentity(), V(v)); }
inline Pose P(const btTransform& t) { return {G(t.getOrigin()), G(t.getRotation())}; }

// What a btCollisionObject stands for (its user index).
enum ObjectKind { kStaticSolid = 1, kBody = 2, kGhost = 3 };

// The trigger world holds only volumes, which never pair with each other.
constexpr int kVolumeGroup = 2;

// Contact points closer than this count as touching for collision events.
constexpr btScalar kTouchDistance = 0.01f;

}  // namespace physics_impl

struct PhysicsWorld::Impl {
  struct ShapeRec {
    Id id = 0;
    ShapeDesc desc;
    glm::vec3 scale{1.0f};
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    btTransform offset = btTransform::getIdentity();  // the shape in its object's frame
    float volume = 0.0f;
    Id body = 0;
    btTransform objectPose = btTransform::getIdentity();  // world, or relative to the body's object
    std::unique_ptr<btCollisionObject> solid;  // static, not a trigger: in the dynamics world
    std::unique_ptr<btCollisionObject> ghost;  // a trigger: its volume in the trigger world
    std::unique_ptr<btCollisionObject> probe;  // a collider of a body: tested against the volumes
    bool isProbe = false, isVolume = false;
    int locks = 0;      // rail guides holding this piece
    bool live = false;  // effective state applied to the world
    RailNetwork::PieceId piece = 0;
    std::vector<glm::vec3> pieceLocal;
    std::uint32_t stamp = 0;  // last volume query that met it
    bool Effective() const { return desc.enabled || locks > 0; }
  };

  struct BodyRec {
    Id id = 0;
    BodyDesc desc;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rb;
    glm::vec3 com{0.0f};
    btVector3 inertia{1, 1, 1};
    std::vector<Id> colliders;        // attached, in id order
    std::vector<Id> childToCollider;  // compound child index -> collider
    glm::vec3 force{0.0f}, torque{0.0f};
    btVector3 velocityBefore{0, 0, 0};  // at the start of the current substep: the speed of impact
    bool alongRail = false;
    bool hasTarget = false;
    btTransform kinematicFrom, kinematicTo;
    double linScale = 1.0, angScale = 1.0;
    float scaleDt = -1.0f, scaleDrag = -1.0f, scaleAngularDrag = -1.0f;
    int scaleSubsteps = 0;
    std::vector<Id> joints, guides;
  };

  enum class JointKind { Hinge, Ball };
  struct JointRec {
    Id id = 0;
    JointKind kind;
    Id a = 0, b = 0;
    glm::vec3 anchorA{0.0f}, axisA{1, 0, 0}, anchorB{0.0f}, axisB{1, 0, 0};
    std::unique_ptr<btTypedConstraint> c;
  };

  struct GuideRec {
    Id id = 0;
    Id body = 0;
    glm::vec3 anchor{0.0f};
    float searchRadius = 3.0f;
    std::unique_ptr<RailGuideConstraint> c;
    RailNetwork::PieceId piece = 0;
    Id pieceCollider = 0;
  };

  class Dispatcher : public btCollisionDispatcher {
   public:
    Dispatcher(btCollisionConfiguration* cfg, Impl* w) : btCollisionDispatcher(cfg), w_(w) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
      return w_->Pass(a, b) && btCollisionDispatcher::needsCollision(a, b);
    }
    bool needsResponse(const btCollisionObject* a, const btCollisionObject* b) override {
      return w_->Pass(a, b) && btCollisionDispatcher::needsResponse(a, b);
    }

   private:
    Impl* w_;
  };

  class DynamicsWorld : public btDiscreteDynamicsWorld {
   public:
    DynamicsWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s, btCollisionConfiguration* c,
                  Impl* w)
        : btDiscreteDynamicsWorld(d, b, s, c), w_(w) {}
    // Runs before every solve: the place to set each contact's material and friction direction.
    void performDiscreteCollisionDetection() override {
      btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
      w_->PrepareContacts();
    }

    // Static colliders (every rail piece of a level) join the broad phase only, not the object
    // list that the island builder and the bounding-box update walk at every substep: they never
    // move by themselves and never belong to an island.
    void AddStatic(btCollisionObject* o, int group, int mask);
    void RemoveStatic(btCollisionObject* o);

   private:
    Impl* w_;
  };

  Settings settings;
  bool ignoreLayers[32][32] = {};

  btDefaultCollisionConfiguration config;
  std::unique_ptr<Dispatcher> dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  std::unique_ptr<DynamicsWorld> dyn;

  std::unique_ptr<btCollisionDispatcher> triggerDispatcher;
  btDbvtBroadphase triggerBroadphase;
  std::unique_ptr<btCollisionWorld> triggers;

  std::vector<std::unique_ptr<ShapeRec>> shapes{1};  // index = id; [0] unused
  std::vector<std::unique_ptr<BodyRec>> bodies{1};
  std::vector<std::unique_ptr<JointRec>> joints{1};
  std::vector<std::unique_ptr<GuideRec>> guides{1};
  std::size_t liveShapes = 0, liveBodies = 0;

  TriggerVolumeGrid volumes;
  std::uint32_t queryStamp = 0;

  RailNetwork rails;
  std::unordered_map<RailNetwork::PieceId, Id> pieceToCollider;

  std::vector<TriggerEvent> triggerEvents;
  std::vector<ContactEvent> contactEvents;
  std::vector<std::pair<Id, Id>> triggerPairs;  // (collider, volume), sorted
  std::vector<std::pair<Id, Id>> contactPairs;  // (lower, higher), sorted
  // The pairs touching in this step, sorted, each with the index of its event in stepEvents.
  std::vector<std::pair<std::pair<Id, Id>, std::size_t>> stepContacts;
  // This step's candidate events: the first stepEventCount are in use. The vectors (and each
  // event's points) keep their memory from step to step, so a step of wheels rolling over rail
  // pieces allocates nothing.
  std::vector<ContactEvent> stepEvents;
  std::size_t stepEventCount = 0;
  std::vector<int> contactSubstep;  // substep in which each pair first touched
  std::vector<std::pair<Id, Id>> pairScratch;  // the pairs being found, swapped in when done

  // Wheels are spheres rolling on boxes: the direct sphere-box test instead of GJK with EPA.
  btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;

  explicit Impl(const Settings& s);
  ~Impl();

  // --- look-ups (PhysicsWorld.cpp) ---------------------------------------------------------------
  ShapeRec* Shape(Id id) const { return id < shapes.size() ? shapes[id].get() : nullptr; }
  BodyRec* Body(Id id) const { return id < bodies.size() ? bodies[id].get() : nullptr; }
  // The collider behind one side of a contact or ray hit (child index for bodies).
  ShapeRec* ColliderOf(const btCollisionObject* o, int index) const;
  int LayerOf(const btCollisionObject* o) const;
  // Whether the layer matrix and the colliders' switches let two objects meet.
  bool Pass(const btCollisionObject* a, const btCollisionObject* b) const;
  btTransform BodyObjectTransform(const BodyRec& b) const;
  btTransform ColliderWorld(const ShapeRec& s) const;

  // --- colliders (PhysicsWorldColliders.cpp) -----------------------------------------------------
  void BuildShape(ShapeRec& s);
  // Puts the collider's Bullet objects in place for its current body / trigger flag.
  void Place(ShapeRec& s);
  void Unplace(ShapeRec& s);
  void ForgetPairs(Id id);
  // Wakes every body whose bounding box overlaps `o`, and optionally drops their contacts with it.
  void Disturb(btCollisionObject* o, bool dropContacts);
  void ApplyEffective(ShapeRec& s);

  // --- bodies and joints (PhysicsWorldBodies.cpp) ------------------------------------------------
  bool InCompound(const ShapeRec& s) const { return s.live && !s.desc.isTrigger; }
  void RebuildBody(BodyRec& b);
  void ApplyMass(BodyRec& b);
  void ApplyFactors(BodyRec& b);
  void ApplyKinematic(BodyRec& b);
  void ApplyGravity(BodyRec& b);
  void SyncGhosts(const BodyRec& b);
  void RebuildJoint(JointRec& j);
  void DestroyJointRec(Id id);

  // --- rails (PhysicsWorldRails.cpp) -------------------------------------------------------------
  std::vector<glm::vec3> PieceWorldPoints(const ShapeRec& s) const;
  void Lock(GuideRec& g, RailNetwork::PieceId piece);
  void UpdateGuides();

  // --- contacts (PhysicsWorldContacts.cpp) -------------------------------------------------------
  void PrepareContacts();
  void CollectContacts(int substep);
  bool StillTouching(const std::pair<Id, Id>& pair);
  void FinishContacts();

  // --- trigger volumes (PhysicsWorldTriggers.cpp) ------------------------------------------------
  void IndexVolume(ShapeRec& s);
  bool Overlap(btCollisionObject& a, btCollisionObject& b);
  void FindTriggers();

  // --- stepping (PhysicsWorld.cpp) ---------------------------------------------------------------
  void Step(float dt);
  void PrepareStep(float dt, int substeps);
  void BeginSubstep(btScalar fraction);
  void ClampAngularSpeeds();
  void EndStep();
};
