// Contacts: each contact's material and, for wheels, its friction directions before the solve;
// the pairs that touched during the substeps; and the collision events of the step (new pairs
// only, a pair that merely rebounded a few millimetres still counting as touching).
#include <algorithm>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "platform/physics/PhysicsWorldImpl.h"

using namespace physics_impl;

void PhysicsWorld::Impl::PrepareContacts() {
  const int n = dispatcher->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (!points) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    const BodyRec* wheel = nullptr;
    if (o0->getUserIndex() == kBody && static_cast<const BodyRec*>(o0->getUserPointer())->alongRail)
      wheel = static_cast<const BodyRec*>(o0->getUserPointer());
    else if (o1->getUserIndex() == kBody && static_cast<const BodyRec*>(o1->getUserPointer())->alongRail)
      wheel = static_cast<const BodyRec*>(o1->getUserPointer());
    for (int k = 0; k < points; ++k) {
      btManifoldPoint& cp = m->getContactPoint(k);
      const ShapeRec* s0 = ColliderOf(o0, cp.m_index0);
      const ShapeRec* s1 = ColliderOf(o1, cp.m_index1);
      if (s0 && s1) {
        cp.m_combinedFriction = 0.5f * (s0->desc.friction + s1->desc.friction);
        cp.m_combinedRestitution = 0.5f * (s0->desc.bounciness + s1->desc.bounciness);
      }
      if (wheel) {
        // Rolling direction: perpendicular to the axle (the wheel's local x) and the normal.
        const btVector3 axle = wheel->rb->getCenterOfMassTransform().getBasis().getColumn(0);
        btVector3 dir = axle.cross(cp.m_normalWorldOnB);
        const btScalar len = dir.length();
        if (len < 1e-3f) continue;
        dir /= len;
        cp.m_lateralFrictionDir1 = dir;
        cp.m_lateralFrictionDir2 = cp.m_normalWorldOnB.cross(dir);
        cp.m_contactPointFlags |= BT_CONTACT_FLAG_LATERAL_FRICTION_INITIALIZED;
      }
    }
  }
}

void PhysicsWorld::Impl::CollectContacts(int substep) {
  const int n = dispatcher->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (!points) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    if (!dispatcher->needsResponse(o0, o1)) continue;
    for (int k = 0; k < points; ++k) {
      const btManifoldPoint& cp = m->getContactPoint(k);
      if (cp.getDistance() > kTouchDistance) continue;
      const ShapeRec* s0 = ColliderOf(o0, cp.m_index0);
      const ShapeRec* s1 = ColliderOf(o1, cp.m_index1);
      if (!s0 || !s1 || s0 == s1 || !s0->live || !s1->live) continue;
      const bool flip = s0->id > s1->id;
      const auto key = flip ? std::make_pair(s1->id, s0->id) : std::make_pair(s0->id, s1->id);
      auto it = std::lower_bound(stepContacts.begin(), stepContacts.end(), key,
                                 [](const auto& entry, const auto& k) { return entry.first < k; });
      if (it == stepContacts.end() || it->first != key) {
        if (stepEventCount == stepEvents.size()) stepEvents.emplace_back();
        ContactEvent& e = stepEvents[stepEventCount];
        e.a = key.first;
        e.b = key.second;
        e.points.clear();
        auto before = [](const btCollisionObject* o) {
          return o->getUserIndex() == kBody ? static_cast<const BodyRec*>(o->getUserPointer())->velocityBefore
                                            : btVector3(0, 0, 0);
        };
        const btVector3 v0 = before(o0), v1 = before(o1);
        e.relativeVelocity = G(flip ? v1 - v0 : v0 - v1);
        contactSubstep.push_back(substep);
        it = stepContacts.insert(it, {key, stepEventCount++});
      }
      // Only the substep in which the pair first touched supplies the points.
      if (contactSubstep[it->second] != substep) continue;
      ContactEvent& e = stepEvents[it->second];
      const glm::vec3 mid = 0.5f * (G(cp.getPositionWorldOnA()) + G(cp.getPositionWorldOnB()));
      const glm::vec3 normal = G(cp.m_normalWorldOnB) * (flip ? -1.0f : 1.0f);
      if (e.points.size() < 8) e.points.push_back({mid, normal, cp.getDistance()});
    }
  }
}

// A pair that touched last step and has no contact points now may only have rebounded a few
// millimetres (box against box keeps no points once apart): it stays in contact while the shapes
// are closer than the touching distance, so a landing is one collision, not two.
bool PhysicsWorld::Impl::StillTouching(const std::pair<Id, Id>& pair) {
  const ShapeRec* a = Shape(pair.first);
  const ShapeRec* b = Shape(pair.second);
  if (!a || !b || !a->live || !b->live || !a->shape->isConvex() || !b->shape->isConvex()) return false;
  const auto* ca = static_cast<const btConvexShape*>(a->shape.get());
  const auto* cb = static_cast<const btConvexShape*>(b->shape.get());
  const btTransform ta = ColliderWorld(*a), tb = ColliderWorld(*b);
  btGjkEpaSolver2::sResults r;
  if (!btGjkEpaSolver2::Distance(ca, ta, cb, tb, tb.getOrigin() - ta.getOrigin(), r))
    return r.status == btGjkEpaSolver2::sResults::Penetrating;
  return r.distance - ca->getMargin() - cb->getMargin() < kTouchDistance;
}

void PhysicsWorld::Impl::FinishContacts() {
  auto touchedThisStep = [this](const std::pair<Id, Id>& p) {
    const auto it = std::lower_bound(stepContacts.begin(), stepContacts.end(), p,
                                     [](const auto& entry, const auto& k) { return entry.first < k; });
    return it != stepContacts.end() && it->first == p;
  };
  std::vector<std::pair<Id, Id>>& current = pairScratch;
  current.clear();
  for (const auto& kv : stepContacts) current.push_back(kv.first);  // already sorted
  for (const auto& p : contactPairs)
    if (!touchedThisStep(p) && StillTouching(p)) current.push_back(p);
  std::sort(current.begin(), current.end());
  // Only pairs that were not touching before make an event.
  for (const auto& kv : stepContacts)
    if (!std::binary_search(contactPairs.begin(), contactPairs.end(), kv.first))
      contactEvents.push_back(stepEvents[kv.second]);
  contactPairs.swap(current);
  stepContacts.clear();
  stepEventCount = 0;
  contactSubstep.clear();
}
