#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsLink.h"
#include "platform/physics/Rigidbody.h"

namespace {

template <class T>
void Erase(std::vector<T*>& v, const T* x) {
  v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

template <class T>
void AddOnce(std::vector<T*>& v, T* x) {
  if (std::find(v.begin(), v.end(), x) == v.end()) v.push_back(x);
}

// The objects whose components hear about a collider's events: its own, and its body's if that
// sits on another object.
template <class F>
void ForEachListener(Collider& c, F&& f) {
  std::vector<Component*> targets;
  GameObject& own = c.gameObject();
  if (own.activeInHierarchy())
    for (const auto& comp : own.Components()) targets.push_back(comp.get());
  if (Rigidbody* rb = c.attachedRigidbody(); rb && &rb->gameObject() != &own && rb->gameObject().activeInHierarchy())
    for (const auto& comp : rb->gameObject().Components()) targets.push_back(comp.get());
  for (Component* t : targets)
    if (!t->IsDestroying()) f(*t);
}

}  // namespace

PhysicsSystem& PhysicsSystem::Get() {
  // Never destroyed: components may still call in while the process winds down.
  static PhysicsSystem* instance = [] {
    auto* s = new PhysicsSystem();
    Engine::Get().AddSystem(s);
    return s;
  }();
  return *instance;
}

PhysicsSystem::PhysicsSystem() : world_(std::make_unique<PhysicsWorld>()) {}

PhysicsWorld& PhysicsSystem::world() { return *world_; }

void PhysicsSystem::AddPending(Rigidbody* b) { AddOnce(pendingBodies_, b); }
void PhysicsSystem::AddPending(Collider* c) { AddOnce(pendingColliders_, c); }
void PhysicsSystem::AddPending(PhysicsLink* l) { AddOnce(pendingLinks_, l); }

void PhysicsSystem::Forget(Rigidbody* b) {
  Erase(pendingBodies_, b);
  Erase(bodies_, b);
}

void PhysicsSystem::Forget(Collider* c) {
  Erase(pendingColliders_, c);
  RemoveStatic(c);
}

void PhysicsSystem::Forget(PhysicsLink* l) {
  Erase(pendingLinks_, l);
  Erase(links_, l);
}

void PhysicsSystem::AddBody(Rigidbody* b) {
  Erase(pendingBodies_, b);
  AddOnce(bodies_, b);
}

namespace {
template <class P>
P Place(const Transform& t) {
  return {&t, t.LocalPosition(), t.LocalRotation(), t.LocalScale(), t.Parent()};
}
}  // namespace

void PhysicsSystem::AddStatic(Collider* c) {
  for (StaticEntry& e : statics_)
    if (e.collider == c) {
      e.force = true;
      return;
    }
  statics_.push_back({c, Place<Placed>(c->transform()), -1, false});
  nodesDirty_ = true;
}

void PhysicsSystem::RemoveStatic(Collider* c) {
  const auto before = statics_.size();
  std::erase_if(statics_, [c](const StaticEntry& e) { return e.collider == c; });
  if (statics_.size() != before) nodesDirty_ = true;
}

int PhysicsSystem::NodeFor(const Transform* t, std::vector<std::pair<const Transform*, int>>& index) {
  if (!t) return -1;
  for (const auto& [tr, i] : index)
    if (tr == t) return i;
  const int parent = NodeFor(t->Parent(), index);
  nodes_.push_back({Handle<GameObject>(&t->gameObject()), Place<Placed>(*t), parent, false});
  const int id = static_cast<int>(nodes_.size()) - 1;
  index.emplace_back(t, id);
  return id;
}

void PhysicsSystem::RebuildNodes() {
  nodes_.clear();
  std::vector<std::pair<const Transform*, int>> index;
  for (StaticEntry& e : statics_) {
    e.placed.parent = e.collider->transform().Parent();
    e.node = NodeFor(e.placed.parent, index);
  }
  nodesDirty_ = false;
}

bool PhysicsSystem::IsPending(const Rigidbody* b) const {
  return std::find(pendingBodies_.begin(), pendingBodies_.end(), b) != pendingBodies_.end();
}

Collider* PhysicsSystem::ColliderOf(PhysicsWorld::Id id) const {
  return static_cast<Collider*>(world_->ColliderUser(id));
}

void PhysicsSystem::Flush() {
  if (flushing_) return;
  flushing_ = true;
  while (!pendingBodies_.empty()) pendingBodies_.front()->EnterWorld();
  while (!pendingColliders_.empty()) pendingColliders_.front()->EnterWorld();
  while (!pendingLinks_.empty()) {
    PhysicsLink* l = pendingLinks_.front();
    pendingLinks_.erase(pendingLinks_.begin());
    l->Connect();
    if (l->Watched()) AddOnce(links_, l);
  }
  flushing_ = false;
}

void PhysicsSystem::SyncStatics() {
  if (nodesDirty_) RebuildNodes();
  // Bit for bit: any write to the transform counts, and the compare is a few loads.
  auto moved = [](Placed& p, const Transform& t) {
    if (std::memcmp(&p.position, &t.LocalPosition(), sizeof p.position) == 0 &&
        std::memcmp(&p.rotation, &t.LocalRotation(), sizeof p.rotation) == 0 &&
        std::memcmp(&p.scale, &t.LocalScale(), sizeof p.scale) == 0 && p.parent == t.Parent())
      return false;
    p.position = t.LocalPosition();
    p.rotation = t.LocalRotation();
    p.scale = t.LocalScale();
    p.parent = t.Parent();
    return true;
  };
  for (Node& n : nodes_) {
    if (!n.object.get()) {  // gone with its colliders; the list is rebuilt next step
      n.changed = true;
      nodesDirty_ = true;
      continue;
    }
    const Transform* before = n.placed.parent;
    n.changed = moved(n.placed, *n.placed.transform) || (n.parentNode >= 0 && nodes_[n.parentNode].changed);
    if (n.placed.parent != before) nodesDirty_ = true;
  }
  for (StaticEntry& e : statics_) {
    const Transform& t = *e.placed.transform;
    const Transform* before = e.placed.parent;
    const bool changed = moved(e.placed, t) || e.force || (e.node >= 0 && nodes_[e.node].changed);
    if (e.placed.parent != before) nodesDirty_ = true;
    if (!changed || !e.collider->InWorld()) continue;
    e.force = false;
    world_->SetColliderPose(e.collider->colliderId(), {t.Position(), t.Rotation()});
  }
}

void PhysicsSystem::OnFixedStep(float dt) {
  Flush();
  for (PhysicsLink* l : std::vector<PhysicsLink*>(links_))
    if (l->Stale()) {
      l->Disconnect();
      l->Connect();
    }
  for (Rigidbody* b : bodies_) b->PushToWorld();
  SyncStatics();
  world_->Step(dt);
  for (Rigidbody* b : bodies_) b->PullFromWorld();
  Deliver();
}

void PhysicsSystem::Deliver() {
  // Callbacks may switch colliders or add bodies; they work on copies of this step's events.
  const std::vector<PhysicsWorld::TriggerEvent> triggers = world_->TriggerEvents();
  const std::vector<PhysicsWorld::ContactEvent> contacts = world_->ContactEvents();
  for (const auto& e : triggers) {
    Collider* mover = ColliderOf(e.collider);
    Collider* volume = ColliderOf(e.volume);
    if (!mover || !volume) continue;
    auto tell = [&](Collider& self, Collider* other) {
      ForEachListener(self, [&](Component& c) {
        if (e.enter)
          c.OnTriggerEnter(other);
        else
          c.OnTriggerExit(other);
      });
    };
    tell(*volume, mover);
    tell(*mover, volume);
  }
  for (const auto& e : contacts) {
    Collider* a = ColliderOf(e.a);
    Collider* b = ColliderOf(e.b);
    if (!a || !b) continue;
    auto make = [&](Collider* self, Collider* other, float sign) {
      Collision col;
      col.collider = other;
      col.rigidbody = other->attachedRigidbody();
      col.gameObject = &other->gameObject();
      col.transform = &other->transform();
      col.relativeVelocity = e.relativeVelocity * sign;
      for (const auto& p : e.points) col.contacts.push_back({p.point, p.normal * sign, p.separation, self, other});
      return col;
    };
    const Collision forA = make(a, b, 1.0f);
    const Collision forB = make(b, a, -1.0f);
    ForEachListener(*a, [&](Component& c) { c.OnCollisionEnter(forA); });
    ForEachListener(*b, [&](Component& c) { c.OnCollisionEnter(forB); });
  }
}

void PhysicsSystem::OnEngineReset() {
  // Every component has left already; a fresh world (with the same settings and layer matrix)
  // makes the next run start from the same state.
  pendingBodies_.clear();
  bodies_.clear();
  pendingColliders_.clear();
  statics_.clear();
  nodes_.clear();
  nodesDirty_ = true;
  pendingLinks_.clear();
  links_.clear();
  const PhysicsWorld::Settings settings = world_->settings();
  auto fresh = std::make_unique<PhysicsWorld>(settings);
  for (int a = 0; a < 32; ++a)
    for (int b = a; b < 32; ++b) fresh->IgnoreLayerCollision(a, b, world_->GetIgnoreLayerCollision(a, b));
  world_ = std::move(fresh);
}
