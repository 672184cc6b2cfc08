/*
 * Works out a collider's world box once and hands back the stored answer until something it was
 * made from changes. Of looks up the entry, Current compares it with the collider and its
 * transforms as they are now, and Remember refills it through BoxOf when they differ.
 */
#include "app/autopilot/BoxCache.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SphereCollider.h"

namespace autopilot {

namespace {

struct Shape {
  glm::vec3 size{0.0f};
  float radius = 0.0f, height = 0.0f;
  int direction = 0;
};

enum Kind { kOther = 0, kBox = 1, kSphere = 2, kCapsule = 3 };

int KindOf(const Collider& c) {
  if (dynamic_cast<const BoxCollider*>(&c)) return kBox;
  if (dynamic_cast<const SphereCollider*>(&c)) return kSphere;
  if (dynamic_cast<const CapsuleCollider*>(&c)) return kCapsule;
  return kOther;
}

// A collider's kind never changes, so it is told once and the settings are read without a cast.
Shape ShapeOf(const Collider& c, int kind) {
  Shape s;
  if (kind == kBox) {
    s.size = static_cast<const BoxCollider&>(c).size;
  } else if (kind == kSphere) {
    s.radius = static_cast<const SphereCollider&>(c).radius;
  } else if (kind == kCapsule) {
    const auto& capsule = static_cast<const CapsuleCollider&>(c);
    s.radius = capsule.radius;
    s.height = capsule.height;
    s.direction = capsule.direction;
  }
  return s;
}

}  // namespace

void BoxCache::Remember(const Collider& collider, Entry& e) {
  e.kind = KindOf(collider);
  const Shape s = ShapeOf(collider, e.kind);
  e.center = collider.center;
  e.size = s.size;
  e.radius = s.radius;
  e.height = s.height;
  e.direction = s.direction;
  e.chain.clear();
  // Runs from the collider's own transform to the root, the order in which Current walks it again.
  for (const Transform* t = &collider.gameObject().transform(); t; t = t->Parent()) e.chain.emplace_back(t, t->writes());
  e.box = BoxOf(collider);
}

bool BoxCache::Current(const Collider& collider, const Entry& e) {
  // A newly made entry holds no collider yet, so it fails here and Of fills it.
  if (e.collider.get() != &collider) return false;
  // The chain first: a write anywhere up it (a parent set too) changes a count on the way.
  const Transform* t = &collider.gameObject().transform();
  for (const auto& [link, writes] : e.chain) {
    // If the chain has become shorter, t is null here and differs from the link, so the count is
    // not read through a null pointer.
    if (t != link || t->writes() != writes) return false;
    t = t->Parent();
  }
  // Every stored link matched but a parent remains: the old root now hangs under another
  // transform.
  if (t) return false;
  const Shape s = ShapeOf(collider, e.kind);
  return collider.center == e.center && s.size == e.size && s.radius == e.radius && s.height == e.height &&
         s.direction == e.direction;
}

std::optional<OrientedBox> BoxCache::Of(const Collider& collider) {
  Entry& e = entries_[&collider];
  // An empty box is kept like a full one, so a collider without a box is not worked out again each
  // frame.
  if (!Current(collider, e)) {
    e.collider = Handle<Collider>(const_cast<Collider*>(&collider));
    Remember(collider, e);
  }
  return e.box;
}

}  // namespace autopilot
