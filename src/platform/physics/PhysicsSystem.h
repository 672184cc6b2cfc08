#pragma once
// The engine's physics step: keeps the world in step with the components and delivers the
// contact and trigger callbacks.
//
// Per engine physics step (after every FixedUpdate of the step):
//   1. bodies, colliders and links created or re-enabled since the last step enter the world, in
//      the order they were enabled;
//   2. bodies take their settings and any transform moved by game code; static colliders follow
//      their objects;
//   3. the world steps (PhysicsWorld::Step);
//   4. the transforms of moving bodies are set from the bodies;
//   5. OnTriggerExit / OnTriggerEnter, then OnCollisionEnter, are delivered in a fixed order
//      (by the order in which the colliders entered the world).
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Object.h"

#include "platform/core/EngineSystem.h"
#include "platform/physics/PhysicsWorld.h"

class Collider;
class GameObject;
class Rigidbody;
class PhysicsLink;
class Transform;

class PhysicsSystem final : public EngineSystem {
 public:
  static PhysicsSystem& Get();

  PhysicsWorld& world();
  // Creates everything pending now (a query or a setter needs it before the next step).
  void Flush();

  void OnFixedStep(float dt) override;
  void OnEngineReset() override;

  // Bookkeeping by the components.
  void AddPending(Rigidbody* body);
  void AddPending(Collider* collider);
  void AddPending(PhysicsLink* link);
  void Forget(Rigidbody* body);
  void Forget(Collider* collider);
  void Forget(PhysicsLink* link);
  void AddBody(Rigidbody* body);
  // Static colliders follow their objects: the system notices moves of the object or of any
  // ancestor. AddStatic on a collider already listed places it again at the next step.
  void AddStatic(Collider* collider);
  void RemoveStatic(Collider* collider);
  bool IsPending(const Rigidbody* body) const;
  Collider* ColliderOf(PhysicsWorld::Id id) const;

 private:
  PhysicsSystem();
  void SyncStatics();
  void Deliver();

  // Where a static collider's object was last placed. Ancestors shared by many colliders (the
  // track root above every rail piece) are looked at once per step, as nodes.
  struct Placed {
    const Transform* transform;
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
    const Transform* parent;
  };
  struct StaticEntry {
    Collider* collider;
    Placed placed;
    int node;  // of its parent; -1 at the root
    bool force;
  };
  struct Node {
    Handle<GameObject> object;
    Placed placed;
    int parentNode;
    bool changed;
  };
  void RebuildNodes();
  int NodeFor(const Transform* t, std::vector<std::pair<const Transform*, int>>& index);

  std::unique_ptr<PhysicsWorld> world_;
  std::vector<Rigidbody*> pendingBodies_, bodies_;
  std::vector<Collider*> pendingColliders_;
  std::vector<StaticEntry> statics_;
  std::vector<Node> nodes_;
  bool nodesDirty_ = true;
  std::vector<PhysicsLink*> pendingLinks_, links_;
  bool flushing_ = false;
};
