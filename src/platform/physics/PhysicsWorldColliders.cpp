// Collider records: the Bullet shape built from a collider's settings and scale, and where it
// sits: a static solid in the dynamics world, a volume in the trigger world, and for a collider
// of a body a child of the body's compound plus a probe tested against the volumes.
#include <algorithm>
#include <limits>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorldImpl.h"

using namespace physics_impl;

namespace {

// The scaled shape's volume, which weighs its share of a body's mass and centre of mass (a mesh
// counts as its bounding box).
float ShapeVolume(const PhysicsWorld::ShapeDesc& d, const glm::vec3& s) {
  // A negative scale mirrors the shape, and its volume must stay positive.
  const glm::vec3 a = glm::abs(s);
  switch (d.kind) {
    case PhysicsWorld::ShapeKind::Box: return d.size.x * d.size.y * d.size.z * a.x * a.y * a.z;
    case PhysicsWorld::ShapeKind::Sphere: {
      const float r = d.radius * std::max({a.x, a.y, a.z});
      // A sphere can't be stretched, so the largest scale sets its radius, as in BuildShape.
      return 4.18879f * r * r * r;
    }
    case PhysicsWorld::ShapeKind::Capsule: {
      const float r = d.radius * std::max({a.x, a.y, a.z});
      const float h = std::max(0.0f, d.height * a[std::clamp(d.direction, 0, 2)] - 2.0f * r);
      return 3.14159265f * r * r * h + 4.18879f * r * r * r;
    }
    case PhysicsWorld::ShapeKind::Mesh: {
      if (d.vertices.empty()) return 0.0f;
      glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
      for (const auto& v : d.vertices) {
        lo = glm::min(lo, v * s);
        hi = glm::max(hi, v * s);
      }
      // A flat mesh is given a thickness of 0.01, so that it still has weight in a body: a 2 by 2
      // sheet counts as 0.04.
      const glm::vec3 e = glm::max(hi - lo, glm::vec3(0.01f));
      return e.x * e.y * e.z;
    }
  }
  return 0.0f;
}

}  // namespace

// Reads s.body as well as the settings, so the body has to be assigned first. Callers that replace
// a shape call Unplace before, because the collider's Bullet objects point at the old one.
void PhysicsWorld::Impl::BuildShape(ShapeRec& s) {
  s.mesh.reset();
  s.shape.reset();
  const ShapeDesc& d = s.desc;
  const glm::vec3 a = glm::abs(s.scale);
  s.offset = Translation(d.center * s.scale);
  s.volume = ShapeVolume(d, s.scale);
  switch (d.kind) {
    case ShapeKind::Box:
      // Bullet takes half extents: size 2 at scale 3 gives 3. The minimum keeps a flat box from
      // having zero thickness.
      s.shape = std::make_unique<btBoxShape>(V(glm::max(d.size * a * 0.5f, glm::vec3(0.001f))));
      break;
    case ShapeKind::Sphere:
      s.shape = std::make_unique<btSphereShape>(std::max(0.001f, d.radius * std::max({a.x, a.y, a.z})));
      break;
    case ShapeKind::Capsule: {
      const int axis = std::clamp(d.direction, 0, 2);
      float r = d.radius;
      // The radius follows the larger scale of the two axes across the capsule; the scale along it
      // affects the height alone.
      if (axis == 0) r *= std::max(a.y, a.z);
      if (axis == 1) r *= std::max(a.x, a.z);
      if (axis == 2) r *= std::max(a.x, a.y);
      r = std::max(0.001f, r);
      // The height in the settings includes both caps, Bullet's doesn't: height 2 with radius 0.5
      // leaves a cylinder of 1. A height too small for the caps leaves a sphere.
      const float h = std::max(0.0f, d.height * a[axis] - 2.0f * r);
      if (axis == 0) s.shape = std::make_unique<btCapsuleShapeX>(r, h);
      if (axis == 1) s.shape = std::make_unique<btCapsuleShape>(r, h);
      if (axis == 2) s.shape = std::make_unique<btCapsuleShapeZ>(r, h);
      break;
    }
    case ShapeKind::Mesh: {
      const bool valid = d.vertices.size() >= 3;
      if (!valid) {
        Log::Warning("mesh collider without vertices: it collides with nothing");
        s.shape = std::make_unique<btEmptyShape>();
        break;
      }
      // The scale is baked into the vertices, so the Bullet shape itself needs none.
      s.meshVertices.clear();
      for (const auto& v : d.vertices) {
        const glm::vec3 w = v * s.scale;
        s.meshVertices.insert(s.meshVertices.end(), {w.x, w.y, w.z});
      }
      // Bullet's triangle mesh shape is meant for things that don't move, so a mesh on a body
      // becomes a hull, as does one without a full triangle.
      const bool hull = d.convex || s.body != 0 || d.triangles.size() < 3;
      if (hull) {
        auto shape = std::make_unique<btConvexHullShape>(s.meshVertices.data(), static_cast<int>(d.vertices.size()),
                                                         static_cast<int>(3 * sizeof(btScalar)));
        // Drops the points that aren't corners of the hull, which makes later collision tests
        // cheaper.
        shape->optimizeConvexHull();
        s.shape = std::move(shape);
      } else {
        s.meshIndices.clear();
        const int nv = static_cast<int>(d.vertices.size());
        // An incomplete triple at the end is ignored: 7 indices give two triangles.
        for (std::size_t i = 0; i + 2 < d.triangles.size(); i += 3) {
          const int i0 = d.triangles[i], i1 = d.triangles[i + 1], i2 = d.triangles[i + 2];
          // Bullet doesn't check indices, so a triangle that points outside the vertices is left
          // out.
          if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= nv || i1 >= nv || i2 >= nv) continue;
          s.meshIndices.insert(s.meshIndices.end(), {i0, i1, i2});
        }
        if (s.meshIndices.empty()) {
          s.shape = std::make_unique<btEmptyShape>();
          break;
        }
        // The array refers to meshIndices and meshVertices without copying them, so both must stay
        // untouched for as long as the shape lives.
        s.mesh = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(s.meshIndices.size() / 3), s.meshIndices.data(), static_cast<int>(3 * sizeof(int)), nv,
            s.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
        s.shape = std::make_unique<btBvhTriangleMeshShape>(s.mesh.get(), true);
      }
      break;
    }
  }
}

// Puts the collider's Bullet objects in place for its current body / trigger flag.
void PhysicsWorld::Impl::Place(ShapeRec& s) {
  // A free solid collider gets a static object, a free trigger a volume, a solid collider on a
  // body a probe, and a trigger on a body both volume and probe. The shape and s.body must be set
  // by now.
  const bool trigger = s.desc.isTrigger;
  s.isVolume = trigger;
  s.isProbe = s.body != 0;
  if (!s.body && !trigger) {
    s.solid = std::make_unique<btCollisionObject>();
    s.solid->setCollisionShape(s.shape.get());
    s.solid->setWorldTransform(ColliderWorld(s));
    s.solid->setUserIndex(kStaticSolid);
    s.solid->setUserPointer(&s);
    s.solid->setFriction(s.desc.friction);
    s.solid->setRestitution(s.desc.bounciness);
    s.solid->setActivationState(ISLAND_SLEEPING);  // never moves by itself: no bounding-box updates
    // Static solids are masked out from each other, so they make no pairs among themselves.
    dyn->AddStatic(s.solid.get(), btBroadphaseProxy::StaticFilter,
                            btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  }
  auto ghostObject = [&s, this] {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(s.shape.get());
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    o->setActivationState(ISLAND_SLEEPING);
    o->setWorldTransform(ColliderWorld(s));
    o->setUserIndex(kGhost);
    o->setUserPointer(&s);
    return o;
  };
  if (s.isVolume) {
    s.ghost = ghostObject();
    // With a mask of 0 the trigger world forms no pairs for the volumes by itself.
    triggers->addCollisionObject(s.ghost.get(), kVolumeGroup, 0);
    IndexVolume(s);
  }
  // The probe isn't added to a world here; it just holds the shape and a transform for tests.
  if (s.isProbe) s.probe = ghostObject();
}

// Objects are taken out of their world before they are freed, since the worlds keep raw pointers.
// The shape is left alone, and a second call finds nothing to do.
void PhysicsWorld::Impl::Unplace(ShapeRec& s) {
  if (s.solid) {
    dyn->RemoveStatic(s.solid.get());
    s.solid.reset();
  }
  if (s.ghost) {
    triggers->removeCollisionObject(s.ghost.get());
    s.ghost.reset();
    volumes.Remove(s.id);
  }
  s.probe.reset();
}

// Removes the pairs that hold the id on either side, so no remembered pair outlives the collider's
// old state.
void PhysicsWorld::Impl::ForgetPairs(Id id) {
  auto drop = [id](std::vector<std::pair<Id, Id>>& v) {
    v.erase(std::remove_if(v.begin(), v.end(), [id](const auto& p) { return p.first == id || p.second == id; }),
            v.end());
  };
  drop(triggerPairs);
  drop(contactPairs);
}

// Wakes every body whose bounding box overlaps `o`, and optionally drops their contacts with it.
void PhysicsWorld::Impl::Disturb(btCollisionObject* o, bool dropContacts) {
  btBroadphaseProxy* proxy = o->getBroadphaseHandle();
  // An object that isn't in the world has no proxy and so no pairs. That is why callers disturb a
  // solid before Unplace removes it.
  if (!proxy) return;
  btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    btBroadphaseProxy* other = pairs[i].m_pProxy0 == proxy ? pairs[i].m_pProxy1
                               : pairs[i].m_pProxy1 == proxy ? pairs[i].m_pProxy0
                                                             : nullptr;
    // A body asleep on this object wouldn't otherwise notice that its support has changed or gone.
    if (other) static_cast<btCollisionObject*>(other->m_clientObject)->activate(true);
  }
  if (dropContacts) broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher.get());
}

void PhysicsWorld::Impl::ApplyEffective(ShapeRec& s) {
  // The rail piece follows the enabled flag itself, so it is set before the early return for an
  // unchanged effective state.
  if (s.piece) rails.SetEnabled(s.piece, s.desc.enabled);
  const bool eff = s.Effective();
  if (eff == s.live) return;
  s.live = eff;
  if (!eff) ForgetPairs(s.id);
  // Switching off also drops the contacts; switching on just wakes the neighbours.
  if (s.solid) Disturb(s.solid.get(), !eff);
  // The rebuild asks InCompound again and shares out mass, centre and inertia anew.
  if (s.body) RebuildBody(*Body(s.body));
}

// --- PhysicsWorld ----------------------------------------------------------------------------------

PhysicsWorld::Id PhysicsWorld::CreateCollider(const ShapeDesc& desc, Id body, const Pose& objectPose,
                                              const glm::vec3& scale) {
  auto& w = *impl_;
  // With an unknown body the collider is still created, as a free one.
  if (body && !w.Body(body)) body = 0;
  const Id id = static_cast<Id>(w.shapes.size());
  auto rec = std::make_unique<Impl::ShapeRec>();
  Impl::ShapeRec& s = *rec;
  s.id = id;
  s.desc = desc;
  s.scale = scale;
  s.body = body;
  s.objectPose = T(objectPose);
  s.live = s.Effective();
  w.shapes.push_back(std::move(rec));
  ++w.liveShapes;
  w.BuildShape(s);
  // The new id is the highest so far, so appending keeps the list in ascending order.
  if (body) w.Body(body)->colliders.push_back(id);
  // Placed before the rebuild, whose SyncGhosts then moves the new volume along with the body.
  w.Place(s);
  if (body) w.RebuildBody(*w.Body(body));
  return id;
}

void PhysicsWorld::DestroyCollider(Id id) {
  auto& w = *impl_;
  Impl::ShapeRec* s = w.Shape(id);
  if (!s) return;
  ClearRailPiece(id);
  w.ForgetPairs(id);
  if (s->solid) w.Disturb(s->solid.get(), true);
  w.Unplace(*s);
  if (Impl::BodyRec* b = w.Body(s->body)) {
    b->colliders.erase(std::remove(b->colliders.begin(), b->colliders.end(), id), b->colliders.end());
    s->live = false;
    // The rebuild takes the shape out of the compound, so it must come before the record that owns
    // the shape is freed.
    w.RebuildBody(*b);
  }
  w.shapes[id].reset();
  --w.liveShapes;
}

void PhysicsWorld::UpdateCollider(Id id, const ShapeDesc& desc, const glm::vec3& scale) {
  auto& w = *impl_;
  Impl::ShapeRec* s = w.Shape(id);
  if (!s) return;
  const bool enabledBefore = s->desc.enabled;
  w.ForgetPairs(id);
  if (s->solid) w.Disturb(s->solid.get(), true);
  w.Unplace(*s);
  s->desc = desc;
  // The old flag is kept for now, so that SetColliderEnabled at the end sees a real change and
  // runs ApplyEffective; with the new one already stored it would return early.
  s->desc.enabled = enabledBefore;
  s->scale = scale;
  w.BuildShape(*s);
  w.Place(*s);
  // The rail's points are in world space and depend on the new settings and scale.
  if (s->piece) w.rails.SetPoints(s->piece, w.PieceWorldPoints(*s));
  if (Impl::BodyRec* b = w.Body(s->body)) w.RebuildBody(*b);
  SetColliderEnabled(id, desc.enabled);
}

void PhysicsWorld::SetColliderEnabled(Id id, bool enabled) {
  auto& w = *impl_;
  Impl::ShapeRec* s = w.Shape(id);
  if (!s || s->desc.enabled == enabled) return;
  s->desc.enabled = enabled;
  w.ApplyEffective(*s);
}

bool PhysicsWorld::IsColliderEnabled(Id id) const {
  const auto* s = impl_->Shape(id);
  return s && s->desc.enabled;
}

void PhysicsWorld::SetColliderPose(Id id, const Pose& objectPose) {
  auto& w = *impl_;
  Impl::ShapeRec* s = w.Shape(id);
  if (!s) return;
  s->objectPose = T(objectPose);
  if (Impl::BodyRec* b = w.Body(s->body)) {
    // The rebuild moves the compound child, and its SyncGhosts takes the volume along.
    w.RebuildBody(*b);
    return;
  }
  const btTransform world = w.ColliderWorld(*s);
  if (s->solid) {
    s->solid->setWorldTransform(world);
    // Static objects sleep and get no box updates in the step, so the box is refreshed by hand.
    w.dyn->updateSingleAabb(s->solid.get());
    // Contacts are kept here; the neighbours are just woken to respond to the move.
    w.Disturb(s->solid.get(), false);
  }
  if (s->ghost) {
    s->ghost->setWorldTransform(world);
    w.triggers->updateSingleAabb(s->ghost.get());
    w.IndexVolume(*s);
  }
  if (s->piece) w.rails.SetPoints(s->piece, w.PieceWorldPoints(*s));
}

// With body 0 the collider becomes free, and objectPose is then its world pose, as DestroyBody
// relies on.
void PhysicsWorld::AttachCollider(Id id, Id body, const Pose& objectPose) {
  auto& w = *impl_;
  Impl::ShapeRec* s = w.Shape(id);
  if (!s) return;
  if (body && !w.Body(body)) body = 0;
  w.ForgetPairs(id);
  if (s->solid) w.Disturb(s->solid.get(), true);
  w.Unplace(*s);
  if (Impl::BodyRec* old = w.Body(s->body)) {
    old->colliders.erase(std::remove(old->colliders.begin(), old->colliders.end(), id), old->colliders.end());
    const Id oldId = s->body;
    s->body = 0;
    // The old body must let go of the child before BuildShape below frees the shape its compound
    // points to.
    w.RebuildBody(*w.Body(oldId));
  }
  // A collider on a body doesn't keep its rail piece.
  if (body) ClearRailPiece(id);
  s->body = body;
  s->objectPose = T(objectPose);
  w.BuildShape(*s);  // a mesh becomes its hull on a body
  if (body) {
    auto& list = w.Body(body)->colliders;
    // Inserted by id, so the child order doesn't depend on when a collider was attached: adding 5
    // to [3, 9] gives [3, 5, 9].
    list.insert(std::upper_bound(list.begin(), list.end(), id), id);
  }
  w.Place(*s);
  if (body) w.RebuildBody(*w.Body(body));
}

// Returns 0 both for a free collider and for an unknown id.
PhysicsWorld::Id PhysicsWorld::ColliderBody(Id id) const {
  const auto* s = impl_->Shape(id);
  return s ? s->body : 0;
}

// Points into the live record, so it ends with the collider; null for an unknown id.
const PhysicsWorld::ShapeDesc* PhysicsWorld::GetColliderDesc(Id id) const {
  const auto* s = impl_->Shape(id);
  return s ? &s->desc : nullptr;
}

void* PhysicsWorld::ColliderUser(Id id) const {
  const auto* s = impl_->Shape(id);
  return s ? s->desc.user : nullptr;
}
