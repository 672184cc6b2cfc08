// The worlds, the settings, the step and its order, ray casts and the state hash. Bodies,
// colliders, rails, contacts and trigger volumes have files of their own (see PhysicsWorldImpl.h).
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsWorldImpl.h"

using namespace physics_impl;

namespace {

// Folds n bytes into the running hash h, one xor and one multiply per byte, so the order of the
// bytes matters. The result can be passed back in as h to chain several blocks.
std::uint64_t HashBytes(std::uint64_t h, const void* data, std::size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

// The dispatcher must exist before the dynamics world that is built on it, and both sphere/box
// orders are registered because Bullet looks the algorithm up by the ordered pair of shape types.
PhysicsWorld::Impl::Impl(const Settings& s) : settings(s) {
  dispatcher = std::make_unique<Dispatcher>(&config, this);
  boxSphere.m_swapped = true;
  dispatcher->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
  dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
  dyn = std::make_unique<DynamicsWorld>(dispatcher.get(), &broadphase, &solver, &config, this);
  dyn->setGravity(V(settings.gravity));
  dyn->getSolverInfo().m_numIterations = std::max(1, settings.solverIterations);
  // Lets the solver use friction directions already stored in a contact point instead of working
  // out its own at every solve.
  dyn->getSolverInfo().m_solverMode |= SOLVER_ENABLE_FRICTION_DIRECTION_CACHING;
  // Bullet sorts the overlapping pairs before handling them, so the result does not hang on the
  // order in which the pairs were found.
  dyn->getDispatchInfo().m_deterministicOverlappingPairs = true;
  // Only active objects get their bounding boxes refreshed in a step. Whatever moves a resting or
  // static object has to update its box itself.
  dyn->setForceUpdateAllAabbs(false);
  // Bounding boxes reach ahead of a moving body by its own size, so a fast vehicle does not
  // re-sort the broad phase at every step.
  broadphase.setVelocityPrediction(1.0f);
  // Trigger volumes live in a collision world of their own with its own broad phase, so the solver
  // never sees them and a ray can leave them out.
  triggerDispatcher = std::make_unique<btCollisionDispatcher>(&config);
  triggers = std::make_unique<btCollisionWorld>(triggerDispatcher.get(), &triggerBroadphase, &config);
  triggers->setForceUpdateAllAabbs(false);
}

// Constraints go first because they refer to the rigid bodies, and the bodies go last. Each object
// leaves its world while it still exists, so no world is left with a dangling pointer.
PhysicsWorld::Impl::~Impl() {
  for (auto& g : guides)
    if (g && g->c) dyn->removeConstraint(g->c.get());
  for (auto& j : joints)
    if (j && j->c) dyn->removeConstraint(j->c.get());
  for (auto& s : shapes) {
    if (!s) continue;
    if (s->solid) dyn->RemoveStatic(s->solid.get());
    if (s->ghost) triggers->removeCollisionObject(s->ghost.get());
  }
  for (auto& b : bodies)
    if (b && b->rb) dyn->removeRigidBody(b->rb.get());
}

// Gives the object a broad-phase proxy only and does not enter it in the world's object list, so
// loops over that list skip it while pairs and rays still find it. The shape and world transform
// must be set beforehand, as the box is computed from them here.
void PhysicsWorld::Impl::DynamicsWorld::AddStatic(btCollisionObject* o, int group, int mask) {
  btVector3 lo, hi;
  o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
  o->setBroadphaseHandle(getBroadphase()->createProxy(lo, hi, o->getCollisionShape()->getShapeType(), o, group,
                                                      mask, m_dispatcher1));
}

void PhysicsWorld::Impl::DynamicsWorld::RemoveStatic(btCollisionObject* o) {
  btBroadphaseProxy* proxy = o->getBroadphaseHandle();
  if (!proxy) return;
  // Pairs refer to the proxy, so they are dropped before it is destroyed. Clearing the handle
  // afterwards makes a second call do nothing.
  getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(proxy, m_dispatcher1);
  getBroadphase()->destroyProxy(proxy, m_dispatcher1);
  o->setBroadphaseHandle(nullptr);
}

// --- look-ups --------------------------------------------------------------------------------------

PhysicsWorld::Impl::ShapeRec* PhysicsWorld::Impl::ColliderOf(const btCollisionObject* o, int index) const {
  if (!o) return nullptr;
  // A body is one Bullet object with several colliders, and the child index picks among them. With
  // three entries, index 2 gives the third, index 5 gives null and a negative index gives the
  // first. Other objects point straight at their own record.
  if (o->getUserIndex() == kBody) {
    const auto* b = static_cast<const BodyRec*>(o->getUserPointer());
    if (b->childToCollider.empty()) return nullptr;
    const std::size_t i = index >= 0 ? static_cast<std::size_t>(index) : 0;
    return i < b->childToCollider.size() ? Shape(b->childToCollider[i]) : nullptr;
  }
  return static_cast<ShapeRec*>(o->getUserPointer());
}

// The user index tells which record type the user pointer holds, so the two must be set together.
// A body answers with its own layer, whatever the layers of its colliders.
int PhysicsWorld::Impl::LayerOf(const btCollisionObject* o) const {
  if (o->getUserIndex() == kBody) return static_cast<const BodyRec*>(o->getUserPointer())->desc.layer;
  return static_cast<const ShapeRec*>(o->getUserPointer())->desc.layer;
}

bool PhysicsWorld::Impl::Pass(const btCollisionObject* a, const btCollisionObject* b) const {
  // Two objects that cannot be pushed have nothing to solve between them.
  if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return false;
  if (a->getUserIndex() == kStaticSolid && !static_cast<const ShapeRec*>(a->getUserPointer())->live) return false;
  if (b->getUserIndex() == kStaticSolid && !static_cast<const ShapeRec*>(b->getUserPointer())->live) return false;
  // Masking with 31 keeps the index inside the 32 by 32 table.
  const int la = LayerOf(a) & 31, lb = LayerOf(b) & 31;
  return !ignoreLayers[la][lb];
}

// Bullet places a body at its centre of mass, so the object's origin lies at -com in that frame.
// Unrotated, with com (0, 1, 0) and the centre of mass at (5, 3, 0), the object is at (5, 2, 0).
btTransform PhysicsWorld::Impl::BodyObjectTransform(const BodyRec& b) const {
  return b.rb->getCenterOfMassTransform() * Translation(-b.com);
}

btTransform PhysicsWorld::Impl::ColliderWorld(const ShapeRec& s) const {
  // For a collider of a body, objectPose is relative to the body's object; for a static one it is
  // already in world space.
  if (s.body) return BodyObjectTransform(*Body(s.body)) * s.objectPose * s.offset;
  return s.objectPose * s.offset;
}

// --- stepping --------------------------------------------------------------------------------------

// Drag factors for this step's length and substep count (recomputed only when one of them
// changed), and where each kinematic body starts from.
void PhysicsWorld::Impl::PrepareStep(float dt, int n) {
  for (auto& bp : bodies) {
    if (!bp) continue;
    BodyRec& b = *bp;
    if (b.scaleDt != dt || b.scaleDrag != b.desc.drag || b.scaleAngularDrag != b.desc.angularDrag ||
        b.scaleSubsteps != n) {
      b.scaleDt = dt;
      b.scaleDrag = b.desc.drag;
      b.scaleAngularDrag = b.desc.angularDrag;
      b.scaleSubsteps = n;
      // The n-th root of the whole step's factor, so n substeps multiply up to exactly 1 / (1 +
      // drag x dt). With drag 50, dt 0.02 and n = 2 each substep scales by about 0.707, together
      // 0.5. Negative drag counts as zero.
      b.linScale = std::pow(1.0 + std::max(0.0, double(b.desc.drag)) * dt, -1.0 / n);
      b.angScale = std::pow(1.0 + std::max(0.0, double(b.desc.angularDrag)) * dt, -1.0 / n);
    }
    if (b.desc.isKinematic) {
      // The start is kept for the whole step, because each substep overwrites the body's transform
      // and must still interpolate from the same place.
      b.kinematicFrom = b.rb->getWorldTransform();
      if (!b.hasTarget) b.kinematicTo = b.kinematicFrom;
    }
  }
}

// Kinematic bodies move to their interpolated target; awake dynamic ones get their drag and the
// continuous forces and torques.
void PhysicsWorld::Impl::BeginSubstep(btScalar frac) {
  for (auto& bp : bodies) {
    if (!bp) continue;
    BodyRec& b = *bp;
    btRigidBody& rb = *b.rb;
    if (b.desc.isKinematic) {
      if (!b.hasTarget) continue;
      btTransform t;
      t.setOrigin(b.kinematicFrom.getOrigin().lerp(b.kinematicTo.getOrigin(), frac));
      t.setRotation(b.kinematicFrom.getRotation().slerp(b.kinematicTo.getRotation(), frac));
      rb.setWorldTransform(t);
      continue;
    }
    // A sleeping body is skipped, so a continuous force acts only if the body has been woken.
    if (!rb.isActive()) continue;
    if (b.linScale != 1.0) rb.setLinearVelocity(rb.getLinearVelocity() * static_cast<btScalar>(b.linScale));
    if (b.angScale != 1.0) rb.setAngularVelocity(rb.getAngularVelocity() * static_cast<btScalar>(b.angScale));
    // Applied anew in each substep, since Bullet clears its accumulated forces at the end of a
    // simulation step.
    if (b.force != glm::vec3(0.0f)) rb.applyCentralForce(V(b.force));
    if (b.torque != glm::vec3(0.0f)) rb.applyTorque(V(b.torque));
  }
}

void PhysicsWorld::Impl::ClampAngularSpeeds() {
  for (auto& bp : bodies) {
    if (!bp || bp->desc.isKinematic || !bp->rb->isActive()) continue;
    const btVector3 w = bp->rb->getAngularVelocity();
    const btScalar len = w.length();
    const btScalar max = std::max(0.0f, bp->desc.maxAngularVelocity);
    // Shortens the vector without turning it: a speed of 14 with a maximum of 7 is scaled by 0.5.
    // A negative maximum was raised to zero above, which stops the spin.
    if (len > max) bp->rb->setAngularVelocity(len > 0 ? w * (max / len) : w);
  }
}

// The continuous forces and kinematic targets were for this step only.
void PhysicsWorld::Impl::EndStep() {
  for (auto& bp : bodies) {
    if (!bp) continue;
    bp->force = bp->torque = glm::vec3(0.0f);
    bp->hasTarget = false;
  }
}

void PhysicsWorld::Impl::Step(float dt) {
  // Cleared before the check on dt, so a step that does nothing also reports no events. The check
  // is written to reject NaN as well as zero and negative values.
  triggerEvents.clear();
  contactEvents.clear();
  if (!(dt > 0.0f)) return;
  const int n = std::max(1, settings.substeps);
  const float h = dt / static_cast<float>(n);
  PrepareStep(dt, n);
  for (int i = 0; i < n; ++i) {
    // The fraction runs from 1/n to 1, for two substeps 0.5 and then 1, so kinematic bodies stand
    // on their target in the last one.
    BeginSubstep(static_cast<btScalar>(i + 1) / static_cast<btScalar>(n));
    UpdateGuides();
    // Taken after drag but before the solver runs, because a collision in this substep changes the
    // velocity.
    for (auto& bp : bodies)
      if (bp) bp->velocityBefore = bp->rb->getLinearVelocity();
    // Zero maximum substeps makes Bullet advance by exactly h once, without its own accumulator or
    // interpolation.
    dyn->stepSimulation(h, 0);
    ClampAngularSpeeds();
    CollectContacts(i);
  }
  EndStep();
  FinishContacts();
  FindTriggers();
}

// --- PhysicsWorld ----------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(const Settings& settings) : impl_(std::make_unique<Impl>(settings)) {}
// Defaulted here because unique_ptr needs the complete Impl to delete it.
PhysicsWorld::~PhysicsWorld() = default;

const PhysicsWorld::Settings& PhysicsWorld::settings() const { return impl_->settings; }

void PhysicsWorld::SetGravity(const glm::vec3& g) {
  impl_->settings.gravity = g;
  impl_->dyn->setGravity(V(g));
  for (auto& b : impl_->bodies)
    if (b) {
      // Runs after the world's own setGravity, so the per-body setting has the last word. Bodies
      // are then woken, or a sleeping one would not feel the change.
      impl_->ApplyGravity(*b);
      b->rb->activate(true);
    }
}

void PhysicsWorld::SetSubsteps(int n) { impl_->settings.substeps = std::max(1, n); }

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  // Both halves of the table are written, so Pass gets the same answer whichever object comes
  // first.
  impl_->ignoreLayers[a][b] = impl_->ignoreLayers[b][a] = ignore;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return impl_->ignoreLayers[a][b];
}

void PhysicsWorld::Step(float dt) { impl_->Step(dt); }

const std::vector<PhysicsWorld::TriggerEvent>& PhysicsWorld::TriggerEvents() const { return impl_->triggerEvents; }
const std::vector<PhysicsWorld::ContactEvent>& PhysicsWorld::ContactEvents() const { return impl_->contactEvents; }

// --- queries ---------------------------------------------------------------------------------------

std::optional<PhysicsWorld::RayHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                          float maxDistance, std::uint32_t layerMask,
                                                          bool hitTriggers) const {
  const auto& w = *impl_;
  const float len = glm::length(direction);
  if (len < 1e-9f) return std::nullopt;
  const glm::vec3 dir = direction / len;
  // An infinite distance would give an endpoint that is not finite, so it is replaced by a long
  // finite reach.
  const float reach = std::isfinite(maxDistance) ? maxDistance : 1e6f;
  const btVector3 from = V(origin), to = V(origin + dir * reach);

  // The nearest hit of a live collider on the mask's layers; in the trigger world, of volumes only.
  struct Callback : btCollisionWorld::RayResultCallback {
    const Impl* w;
    std::uint32_t mask;
    bool triggerWorld;
    Id collider = 0;
    btVector3 normal{0, 0, 0};
    Callback(const Impl* world, std::uint32_t m, bool t) : w(world), mask(m), triggerWorld(t) {}
    // Everything is let through here; layers and live state are checked per collider in
    // addSingleResult, since one body can carry colliders on different layers.
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      const btCollisionObject* o = r.m_collisionObject;
      const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
      // For a body the reported index is the child within its compound shape. For other objects it
      // may be a mesh triangle, so it is not used to pick a collider.
      const Impl::ShapeRec* s = w->ColliderOf(o, o->getUserIndex() == kBody ? index : -1);
      // Returning the current closest fraction rejects the hit and leaves the ray's length as it
      // was, so colliders behind it can still be found.
      if (!s || !s->live || !(mask & (1u << (s->desc.layer & 31)))) return m_closestHitFraction;
      if (triggerWorld && !s->isVolume) return m_closestHitFraction;
      if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = o;
      collider = s->id;
      normal = normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      return r.m_hitFraction;
    }
  };

  Callback solid(&w, layerMask, false);
  w.dyn->rayTest(from, to, solid);
  Callback volume(&w, layerMask, true);
  if (hitTriggers) w.triggers->rayTest(from, to, volume);
  const Callback* best = nullptr;
  if (solid.collider) best = &solid;
  // Both rays share the same endpoints, so their fractions compare directly. On a tie the solid
  // collider wins.
  if (volume.collider && (!best || volume.m_closestHitFraction < best->m_closestHitFraction)) best = &volume;
  if (!best) return std::nullopt;
  RayHit hit;
  hit.collider = best->collider;
  // The fraction is along the ray: 0.25 of a reach of 50 is a distance of 12.5.
  hit.distance = best->m_closestHitFraction * reach;
  hit.point = origin + dir * hit.distance;
  hit.normal = glm::normalize(G(best->normal));
  return hit;
}

// Bodies are hashed in slot order and empty slots are skipped. Raw bits are compared, so even 0
// and -0 give different hashes.
std::uint64_t PhysicsWorld::StateHash() const {
  std::uint64_t h = 1469598103934665603ull;
  for (const auto& b : impl_->bodies) {
    if (!b) continue;
    const btTransform& t = b->rb->getCenterOfMassTransform();
    const btQuaternion q = t.getRotation();
    const btScalar values[] = {t.getOrigin().x(), t.getOrigin().y(), t.getOrigin().z(), q.x(), q.y(), q.z(), q.w(),
                               b->rb->getLinearVelocity().x(), b->rb->getLinearVelocity().y(),
                               b->rb->getLinearVelocity().z(), b->rb->getAngularVelocity().x(),
                               b->rb->getAngularVelocity().y(), b->rb->getAngularVelocity().z()};
    h = HashBytes(h, values, sizeof(values));
  }
  return h;
}

// A separate count, because the list of bodies can contain empty slots.
std::size_t PhysicsWorld::BodyCount() const { return impl_->liveBodies; }
std::size_t PhysicsWorld::ColliderCount() const { return impl_->liveShapes; }
