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
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Object.h"

#include "platform/core/EngineSystem.h"
#include "platform/core/Transform.h"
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
  // Static colliders follow their objects: the system watches the object and its ancestors and
  // looks only at those written since the last step. AddStatic on a collider already listed
  // places it again at the next step.
  void AddStatic(Collider* collider);
  void RemoveStatic(Collider* collider);
  bool IsPending(const Rigidbody* body) const;
  Collider* ColliderOf(PhysicsWorld::Id id) const;

 private:
  PhysicsSystem();
  void SyncStatics();
  void Deliver();

  // Where a static collider's object was last placed. Ancestors shared by many colliders (the
  // track root above every rail piece) are looked at once, as nodes. Only transforms written
  // since the last step are compared with where they were placed; a level of thousands of static
  // colliders that stand still costs nothing per step.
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
    std::vector<int> childNodes, entries;  // directly below it
  };
  // What a watched transform stands for: a node, and the entries of the colliders on it.
  struct Watched {
    int node = -1;
    std::vector<int> entries;
  };
  class StaticWatcher final : public Transform::Watcher {
   public:
    explicit StaticWatcher(PhysicsSystem& s) : system_(s) {}
    void TransformWritten(const Transform& t) override { system_.written_.push_back(&t); }

   private:
    PhysicsSystem& system_;
  };
  using NodeIndex = std::unordered_map<const Transform*, int>;
  void RebuildNodes();
  int NodeFor(const Transform* t, NodeIndex& index, const NodeIndex& before);

  std::unique_ptr<PhysicsWorld> world_;
  std::vector<Rigidbody*> pendingBodies_, bodies_;
  std::vector<Collider*> pendingColliders_;
  std::vector<StaticEntry> statics_;
  std::vector<Node> nodes_, fresh_;  // fresh_: the list being rebuilt
  bool nodesDirty_ = true;
  StaticWatcher watcher_{*this};
  std::unordered_map<const Transform*, Watched> watched_;
  // Written since the last step (only looked up, never followed: a transform may be gone).
  std::vector<const Transform*> written_;
  std::vector<int> forced_;                      // entries placed again whatever their transform
  std::vector<int> nodeQueue_, entryQueue_;      // this step's work, kept to reuse their memory
  std::vector<int> changedNodes_;
  std::vector<PhysicsLink*> pendingLinks_, links_;
  // The links looked at in this step and its events as they are delivered (kept for their memory).
  std::vector<PhysicsLink*> linksNow_;
  std::vector<PhysicsWorld::TriggerEvent> triggersNow_;
  std::vector<PhysicsWorld::ContactEvent> contactsNow_;
  bool flushing_ = false;
};
