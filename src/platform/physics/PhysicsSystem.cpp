#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <cstring>
#include <functional>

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
  for (std::size_t i = 0; i < statics_.size(); ++i)
    if (statics_[i].collider == c) {
      if (!statics_[i].force) forced_.push_back(static_cast<int>(i));
      statics_[i].force = true;
      return;
    }
  statics_.push_back({c, Place<Placed>(c->transform()), -1, false});
  c->transform().SetWatcher(&watcher_);  // before the next step's rebuild: writes meanwhile count
  nodesDirty_ = true;
}

void PhysicsSystem::RemoveStatic(Collider* c) {
  const auto before = statics_.size();
  std::erase_if(statics_, [c](const StaticEntry& e) { return e.collider == c; });
  if (statics_.size() != before) nodesDirty_ = true;
}

int PhysicsSystem::NodeFor(const Transform* t, NodeIndex& index, const NodeIndex& before) {
  if (!t) return -1;
  if (const auto it = index.find(t); it != index.end()) return it->second;
  const int parent = NodeFor(t->Parent(), index, before);
  // A node kept from the last list keeps where it was placed: a write since then still counts.
  const auto old = before.find(t);
  const Placed placed = old != before.end() ? nodes_[static_cast<std::size_t>(old->second)].placed : Place<Placed>(*t);
  fresh_.push_back({Handle<GameObject>(&t->gameObject()), placed, parent, false, {}, {}});
  const int id = static_cast<int>(fresh_.size()) - 1;
  if (parent >= 0) fresh_[static_cast<std::size_t>(parent)].childNodes.push_back(id);
  index.emplace(t, id);
  const_cast<Transform*>(t)->SetWatcher(&watcher_);
  watched_[t].node = id;
  return id;
}

void PhysicsSystem::RebuildNodes() {
  NodeIndex before, index;
  for (std::size_t i = 0; i < nodes_.size(); ++i)
    if (nodes_[i].object.get()) before.emplace(nodes_[i].placed.transform, static_cast<int>(i));
  fresh_.clear();
  watched_.clear();
  forced_.clear();
  for (std::size_t i = 0; i < statics_.size(); ++i) {
    StaticEntry& e = statics_[i];
    Transform& t = e.collider->transform();
    e.placed.parent = t.Parent();
    e.node = NodeFor(e.placed.parent, index, before);
    if (e.node >= 0) fresh_[static_cast<std::size_t>(e.node)].entries.push_back(static_cast<int>(i));
    t.SetWatcher(&watcher_);
    watched_[&t].entries.push_back(static_cast<int>(i));
    if (e.force) forced_.push_back(static_cast<int>(i));
  }
  nodes_.swap(fresh_);
  fresh_.clear();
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
  if (written_.empty() && forced_.empty()) return;
  // Bit for bit: a write that leaves the values as they were moves nothing.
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
  nodeQueue_.clear();
  entryQueue_.assign(forced_.begin(), forced_.end());
  for (const Transform* t : written_) {
    const auto it = watched_.find(t);
    if (it == watched_.end()) continue;
    if (it->second.node >= 0) nodeQueue_.push_back(it->second.node);
    entryQueue_.insert(entryQueue_.end(), it->second.entries.begin(), it->second.entries.end());
  }
  written_.clear();

  // Nodes in list order (a parent before its children); a changed node takes its children along.
  auto later = std::greater<int>();
  std::make_heap(nodeQueue_.begin(), nodeQueue_.end(), later);
  int last = -1;
  while (!nodeQueue_.empty()) {
    std::pop_heap(nodeQueue_.begin(), nodeQueue_.end(), later);
    const int i = nodeQueue_.back();
    nodeQueue_.pop_back();
    if (i == last) continue;
    last = i;
    Node& n = nodes_[i];
    if (!n.object.get()) {  // gone with its colliders; the list is rebuilt next step
      n.changed = true;
      nodesDirty_ = true;
    } else {
      const Transform* before = n.placed.parent;
      n.changed = moved(n.placed, *n.placed.transform) || (n.parentNode >= 0 && nodes_[n.parentNode].changed);
      if (n.placed.parent != before) nodesDirty_ = true;
    }
    if (!n.changed) continue;
    changedNodes_.push_back(i);
    for (int c : n.childNodes) {
      nodeQueue_.push_back(c);
      std::push_heap(nodeQueue_.begin(), nodeQueue_.end(), later);
    }
    entryQueue_.insert(entryQueue_.end(), n.entries.begin(), n.entries.end());
  }

  // Entries in list order, as the world has always been told of them.
  std::sort(entryQueue_.begin(), entryQueue_.end());
  entryQueue_.erase(std::unique(entryQueue_.begin(), entryQueue_.end()), entryQueue_.end());
  for (int i : entryQueue_) {
    StaticEntry& e = statics_[i];
    const Transform& t = *e.placed.transform;
    const Transform* before = e.placed.parent;
    const bool changed = moved(e.placed, t) || e.force || (e.node >= 0 && nodes_[e.node].changed);
    if (e.placed.parent != before) nodesDirty_ = true;
    if (!changed || !e.collider->InWorld()) continue;
    e.force = false;
    world_->SetColliderPose(e.collider->colliderId(), {t.Position(), t.Rotation()});
  }
  std::erase_if(forced_, [this](int i) { return !statics_[i].force; });
  for (int i : changedNodes_) nodes_[i].changed = false;
  changedNodes_.clear();
  // A collider moved to another parent was placed just now under its new ancestors: they are
  // read as they stand now, so a write to them before the next step is seen.
  if (nodesDirty_) RebuildNodes();
}

void PhysicsSystem::OnFixedStep(float dt) {
  Flush();
  // A reconnected link may add or drop links: the loop runs over a copy (kept for its memory).
  linksNow_.assign(links_.begin(), links_.end());
  for (PhysicsLink* l : linksNow_)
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
  // Callbacks may switch colliders or add bodies; they work on copies of this step's events,
  // kept between steps for their memory.
  triggersNow_.assign(world_->TriggerEvents().begin(), world_->TriggerEvents().end());
  contactsNow_.assign(world_->ContactEvents().begin(), world_->ContactEvents().end());
  const std::vector<PhysicsWorld::TriggerEvent>& triggers = triggersNow_;
  const std::vector<PhysicsWorld::ContactEvent>& contacts = contactsNow_;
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
  watched_.clear();
  written_.clear();
  forced_.clear();
  nodesDirty_ = true;
  pendingLinks_.clear();
  links_.clear();
  const PhysicsWorld::Settings settings = world_->settings();
  auto fresh = std::make_unique<PhysicsWorld>(settings);
  for (int a = 0; a < 32; ++a)
    for (int b = a; b < 32; ++b) fresh->IgnoreLayerCollision(a, b, world_->GetIgnoreLayerCollision(a, b));
  world_ = std::move(fresh);
}
