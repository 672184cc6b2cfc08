// Body records: a compound of the body's colliders, its centre of mass and inertia from their
// volumes, and the settings (mass, constraints, gravity, kinematics) applied to its Bullet body;
// and the joints between bodies, rebuilt when a body's centre of mass moves.
#include <algorithm>

#include "platform/physics/PhysicsWorldImpl.h"

using namespace physics_impl;

void PhysicsWorld::Impl::RebuildBody(BodyRec& b) {
  // The object pose is read through the old b.com, so it has to be taken before b.com changes.
  // Further down, the body is put back at this pose with the new centre, and the object stays
  // where it was.
  const btTransform objectWorld = BodyObjectTransform(b);
  glm::vec3 centroid(0.0f);
  float volume = 0.0f;
  for (Id cid : b.colliders) {
    const ShapeRec& s = *Shape(cid);
    if (!InCompound(s)) continue;
    // Each collider's centre counts by its volume. With volumes 1 at x = 0 and 3 at x = 4, the sum
    // is 12 and the centroid is 12 / 4 = 3.
    centroid += G((s.objectPose * s.offset).getOrigin()) * s.volume;
    volume += s.volume;
  }
  const glm::vec3 oldCom = b.com;
  // A centre given in the settings wins over the computed one. Without colliders of positive
  // volume, the object's origin is used, which also avoids dividing by zero.
  b.com = b.desc.centerOfMass ? *b.desc.centerOfMass : (volume > 0.0f ? centroid / volume : glm::vec3(0.0f));

  while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
  // Entry i names the collider behind compound child i, so this list must be cleared and filled in
  // step with the children.
  b.childToCollider.clear();
  btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
  for (Id cid : b.colliders) {
    const ShapeRec& s = *Shape(cid);
    if (!InCompound(s)) continue;
    // Bullet takes the origin of a body's shape as its centre of mass, so the children are shifted
    // by -com.
    const btTransform child = Translation(-b.com) * s.objectPose * s.offset;
    b.compound->addChildShape(child, s.shape.get());
    b.childToCollider.push_back(cid);
    // The mass is split by volume, as if all colliders had one density: a collider with a quarter
    // of the volume gets a quarter of the mass.
    const btScalar m = volume > 0.0f ? b.desc.mass * s.volume / volume : 0.0f;
    btVector3 local(0, 0, 0);
    s.shape->calculateLocalInertia(m, local);
    const btMatrix3x3& r = child.getBasis();
    btMatrix3x3 diag(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
    // The shape's inertia is diagonal in its own axes; R * D * R^T turns it into the axes of the
    // body.
    btMatrix3x3 rotated = r * diag * r.transpose();
    const btVector3 d = child.getOrigin();
    const btScalar dd = d.dot(d);
    // Parallel axis term for a child whose centre lies at d from the centre of mass: (d.d) * I - d
    // * d^T, times m. For m = 2 and d = (3, 0, 0) it adds 0 about x and 18 about y and z.
    btMatrix3x3 shift(dd - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(), dd - d.y() * d.y(),
                      -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(), dd - d.z() * d.z());
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) tensor[i][j] += rotated[i][j] + m * shift[i][j];
  }
  b.compound->recalculateLocalAabb();
  // Bullet takes the inertia as a diagonal, so the products off the diagonal are dropped and the
  // body axes stay parallel to the object's.
  btVector3 inertia(tensor[0][0], tensor[1][1], tensor[2][2]);
  const btScalar floorI = std::max(1e-6f, b.desc.mass * 1e-4f);
  // Without children the body gets the inertia of a solid cube of side 1, mass / 6 about each
  // axis.
  if (b.childToCollider.empty()) inertia = btVector3(1, 1, 1) * (b.desc.mass / 6.0f);
  // The floor keeps each component above zero, because Bullet reads a zero component as an axis
  // that can't turn. A mass of 10 gives a floor of 0.001.
  inertia.setMax(btVector3(floorI, floorI, floorI));
  b.inertia = inertia;
  // May run before the transform is set: the world inertia depends on the rotation, and the move
  // below only shifts the origin.
  ApplyMass(b);

  const btTransform centre = objectWorld * Translation(b.com);
  b.rb->setWorldTransform(centre);
  // The interpolation transform is moved as well, so the change of centre isn't taken for motion.
  b.rb->setInterpolationWorldTransform(centre);
  // There is no broadphase handle while CreateBody is still building the body. Later on, the
  // cached contacts are dropped, as they refer to the old children.
  if (b.rb->getBroadphaseHandle()) {
    dyn->updateSingleAabb(b.rb.get());
    broadphase.getOverlappingPairCache()->cleanProxyFromPairs(b.rb->getBroadphaseHandle(), dispatcher.get());
  }
  b.rb->activate(true);
  SyncGhosts(b);
  // Joint frames are relative to the centre of mass, so they go stale when it moves. This comes
  // after the new transform is set, since a joint to the world takes its fixed point from the
  // body's current pose.
  if (oldCom != b.com)
    for (Id j : std::vector<Id>(b.joints)) RebuildJoint(*joints[j]);
}

void PhysicsWorld::Impl::ApplyMass(BodyRec& b) {
  if (b.desc.isKinematic) {
    // Bullet treats mass 0 as immovable. The computed inertia stays in b.inertia, ready for when
    // the body turns dynamic again.
    b.rb->setMassProps(0, btVector3(0, 0, 0));
  } else {
    // The minimum keeps a dynamic body with mass 0 in its settings from becoming static in Bullet.
    b.rb->setMassProps(std::max(1e-6f, b.desc.mass), b.inertia);
  }
  b.rb->updateInertiaTensor();
}

void PhysicsWorld::Impl::ApplyFactors(BodyRec& b) {
  const auto c = b.desc.constraints;
  using RC = RigidbodyConstraints;
  // A factor of 0 cancels what the solver and impulses would add along that world axis; 1 leaves
  // it alone.
  const btVector3 lin(HasFlag(c, RC::FreezePositionX) ? 0 : 1, HasFlag(c, RC::FreezePositionY) ? 0 : 1,
                      HasFlag(c, RC::FreezePositionZ) ? 0 : 1);
  const btVector3 ang(HasFlag(c, RC::FreezeRotationX) ? 0 : 1, HasFlag(c, RC::FreezeRotationY) ? 0 : 1,
                      HasFlag(c, RC::FreezeRotationZ) ? 0 : 1);
  b.rb->setLinearFactor(lin);
  b.rb->setAngularFactor(ang);
  // The factors act on later changes of velocity, so the speed a body already has along a frozen
  // axis must be removed here.
  b.rb->setLinearVelocity(b.rb->getLinearVelocity() * lin);
  b.rb->setAngularVelocity(b.rb->getAngularVelocity() * ang);
}

void PhysicsWorld::Impl::ApplyKinematic(BodyRec& b) {
  int flags = b.rb->getCollisionFlags();
  if (b.desc.isKinematic) {
    b.rb->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    // A kinematic body is kept from falling asleep.
    b.rb->setActivationState(DISABLE_DEACTIVATION);
    b.rb->setLinearVelocity(btVector3(0, 0, 0));
    b.rb->setAngularVelocity(btVector3(0, 0, 0));
  } else {
    b.rb->setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    // A plain setActivationState or activate can't leave DISABLE_DEACTIVATION, so the state has to
    // be forced, or the body could never sleep again.
    b.rb->forceActivationState(ACTIVE_TAG);
    b.rb->setDeactivationTime(0);
  }
  ApplyMass(b);
}

void PhysicsWorld::Impl::ApplyGravity(BodyRec& b) {
  int flags = b.rb->getFlags();
  if (b.desc.useGravity) {
    // With the flag set, the world leaves the body's gravity alone; without it, a change of the
    // world's gravity reaches this body too.
    b.rb->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
    b.rb->setGravity(V(settings.gravity));
  } else {
    b.rb->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
    b.rb->setGravity(btVector3(0, 0, 0));
  }
}

void PhysicsWorld::Impl::SyncGhosts(const BodyRec& b) {
  const btTransform obj = BodyObjectTransform(b);
  for (Id cid : b.colliders) {
    ShapeRec& s = *Shape(cid);
    if (!s.ghost) continue;  // only triggers on bodies: the volume moves with the body
    // Same chain as for a compound child, but from the object's pose instead of the centre of
    // mass, so b.com plays no part here.
    s.ghost->setWorldTransform(obj * s.objectPose * s.offset);
    triggers->updateSingleAabb(s.ghost.get());
    IndexVolume(s);
  }
}

// --- joints --------------------------------------------------------------------------------------

void PhysicsWorld::Impl::RebuildJoint(JointRec& j) {
  // The world holds a raw pointer to the constraint, so it has to be removed there before it is
  // freed.
  if (j.c) {
    dyn->removeConstraint(j.c.get());
    j.c.reset();
  }
  BodyRec* a = Body(j.a);
  BodyRec* b = j.b ? Body(j.b) : nullptr;
  // If a body is gone the joint stays without a constraint, a state that DestroyJointRec copes
  // with. A j.b of 0 is no error: it ties body a to the world.
  if (!a || (j.b && !b)) return;
  // Anchors are stored in object space and Bullet wants them from the centre of mass: anchor (0,
  // 1, 0) with com (0, 0.25, 0) gives (0, 0.75, 0). The axes are directions, so they need no
  // shift.
  const btVector3 pa = V(j.anchorA - a->com);
  // The constructors with one body fix the pivot in the world where the anchor is at this moment;
  // anchorB and axisB are not used then.
  if (j.kind == JointKind::Hinge) {
    if (b)
      j.c = std::make_unique<btHingeConstraint>(*a->rb, *b->rb, pa, V(j.anchorB - b->com), V(j.axisA), V(j.axisB));
    else
      j.c = std::make_unique<btHingeConstraint>(*a->rb, pa, V(j.axisA));
  } else {
    if (b)
      j.c = std::make_unique<btPoint2PointConstraint>(*a->rb, *b->rb, pa, V(j.anchorB - b->com));
    else
      j.c = std::make_unique<btPoint2PointConstraint>(*a->rb, pa);
  }
  // The true turns off collisions between the two joined bodies.
  dyn->addConstraint(j.c.get(), true);
}

void PhysicsWorld::Impl::DestroyJointRec(Id id) {
  if (id >= joints.size() || !joints[id]) return;
  JointRec& j = *joints[id];
  if (j.c) dyn->removeConstraint(j.c.get());
  for (Id bid : {j.a, j.b})
    if (BodyRec* b = Body(bid)) b->joints.erase(std::remove(b->joints.begin(), b->joints.end(), id), b->joints.end());
  // The slot stays empty instead of being erased, so the other joint ids remain valid indices.
  joints[id].reset();
}

// --- PhysicsWorld: bodies ------------------------------------------------------------------------

PhysicsWorld::Id PhysicsWorld::CreateBody(const BodyDesc& desc, const Pose& objectPose) {
  auto& w = *impl_;
  const Id id = static_cast<Id>(w.bodies.size());
  auto rec = std::make_unique<Impl::BodyRec>();
  Impl::BodyRec& b = *rec;
  b.id = id;
  b.desc = desc;
  // Added as a dynamic body so that Bullet lists it among the moving ones; a kinematic body only
  // loses its mass afterwards (a body added with mass 0 would be filed as static).
  b.desc.isKinematic = false;
  // Bodies have a handful of colliders: a flat list beats a tree.
  b.compound = std::make_unique<btCompoundShape>(false, 0);
  // The inertia is a placeholder that RebuildBody replaces below.
  btRigidBody::btRigidBodyConstructionInfo info(std::max(1e-6f, desc.mass), nullptr, b.compound.get(),
                                                btVector3(1, 1, 1));
  info.m_friction = 0.6f;
  b.rb = std::make_unique<btRigidBody>(info);
  b.rb->setUserIndex(kBody);
  // The record lives on the heap, so this pointer holds when the vector of bodies grows.
  b.rb->setUserPointer(&b);
  // No gyroscopic torques: at a step of a few milliseconds their implicit form rocks fast-spinning
  // wheelsets (and through them the body) in curves, and the engine does not model them either.
  b.rb->setFlags(b.rb->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  b.rb->setSleepingThresholds(w.settings.sleepLinearSpeed, w.settings.sleepAngularSpeed);
  // With 0, the solver skips contact points that still have a gap; with the large value it also
  // handles those that are merely close.
  b.rb->setContactProcessingThreshold(desc.exactContacts ? 0.0f : BT_LARGE_FLOAT);
  b.com = desc.centerOfMass.value_or(glm::vec3(0.0f));
  // The centre and the transform must be in place before RebuildBody, which works out the object's
  // pose from them.
  b.rb->setWorldTransform(T(objectPose) * Translation(b.com));
  w.bodies.push_back(std::move(rec));
  ++w.liveBodies;
  w.RebuildBody(b);
  w.dyn->addRigidBody(b.rb.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  // The true flag comes back once the body is listed. Gravity is applied after addRigidBody
  // because that call gives a dynamic body the world's gravity.
  b.desc.isKinematic = desc.isKinematic;
  w.ApplyGravity(b);
  w.ApplyKinematic(b);
  w.ApplyFactors(b);
  return id;
}

void PhysicsWorld::DestroyBody(Id id) {
  auto& w = *impl_;
  Impl::BodyRec* b = w.Body(id);
  if (!b) return;
  for (Id g : std::vector<Id>(b->guides)) DestroyGuide(g);
  // The loops run over copies, because DestroyJointRec and AttachCollider erase from the body's
  // own lists. Joints go before the body, since their constraints refer to it.
  for (Id j : std::vector<Id>(b->joints)) w.DestroyJointRec(j);
  const btTransform obj = w.BodyObjectTransform(*b);
  for (Id cid : std::vector<Id>(b->colliders)) {
    Impl::ShapeRec& s = *w.Shape(cid);
    // The colliders outlive the body: each becomes a free one at its present world pose.
    AttachCollider(cid, 0, P(obj * s.objectPose));
  }
  w.dyn->removeRigidBody(b->rb.get());
  w.bodies[id].reset();
  --w.liveBodies;
}

void PhysicsWorld::SetBodyDesc(Id id, const BodyDesc& desc) {
  auto& w = *impl_;
  Impl::BodyRec* b = w.Body(id);
  if (!b) return;
  BodyDesc old = b->desc;
  // Stored first, as the Apply methods and RebuildBody read b->desc. Just the settings that differ
  // are pushed to Bullet, since a rebuild drops contacts and wakes the body.
  b->desc = desc;
  if (old.isKinematic != desc.isKinematic) w.ApplyKinematic(*b);
  if (old.centerOfMass != desc.centerOfMass || old.mass != desc.mass) w.RebuildBody(*b);
  if (old.useGravity != desc.useGravity) w.ApplyGravity(*b);
  if (old.constraints != desc.constraints) {
    w.ApplyFactors(*b);
    // A sleeping body wouldn't react to an axis that has just been released.
    b->rb->activate(true);
  }
  if (old.exactContacts != desc.exactContacts)
    b->rb->setContactProcessingThreshold(desc.exactContacts ? 0.0f : BT_LARGE_FLOAT);
}

// The pointer leads into the live record: it shows later SetBodyDesc changes and ends with the
// body. Null for an unknown id.
const PhysicsWorld::BodyDesc* PhysicsWorld::GetBodyDesc(Id id) const {
  const auto* b = impl_->Body(id);
  return b ? &b->desc : nullptr;
}

Pose PhysicsWorld::BodyPose(Id id) const {
  const auto* b = impl_->Body(id);
  return b ? P(impl_->BodyObjectTransform(*b)) : Pose{};
}

void PhysicsWorld::SetBodyPose(Id id, const Pose& pose) {
  auto& w = *impl_;
  Impl::BodyRec* b = w.Body(id);
  if (!b) return;
  // Callers give the pose of the object, while Bullet stores that of the centre of mass.
  const btTransform t = T(pose) * Translation(b->com);
  b->rb->setWorldTransform(t);
  b->rb->setInterpolationWorldTransform(t);
  // A teleport cancels a target still pending from MoveKinematic.
  b->hasTarget = false;
  w.dyn->updateSingleAabb(b->rb.get());
  b->rb->activate(true);
  w.SyncGhosts(*b);
}

// For a kinematic body this just records the target, already moved to the centre of mass; a
// dynamic body is teleported at once.
void PhysicsWorld::MoveKinematic(Id id, const Pose& target) {
  Impl::BodyRec* b = impl_->Body(id);
  if (!b) return;
  if (!b->desc.isKinematic) {
    SetBodyPose(id, target);
    return;
  }
  b->hasTarget = true;
  b->kinematicTo = T(target) * Translation(b->com);
}

glm::vec3 PhysicsWorld::Velocity(Id id) const {
  const auto* b = impl_->Body(id);
  return b ? G(b->rb->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetVelocity(Id id, const glm::vec3& v) {
  auto* b = impl_->Body(id);
  if (!b || b->desc.isKinematic) return;
  // Setting a velocity directly bypasses the factor, so it is multiplied in to keep frozen axes
  // still.
  b->rb->setLinearVelocity(V(v) * b->rb->getLinearFactor());
  b->rb->activate(true);
}

glm::vec3 PhysicsWorld::AngularVelocity(Id id) const {
  const auto* b = impl_->Body(id);
  return b ? G(b->rb->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetAngularVelocity(Id id, const glm::vec3& v) {
  auto* b = impl_->Body(id);
  if (!b || b->desc.isKinematic) return;
  btVector3 w = V(v) * b->rb->getAngularFactor();
  const btScalar len = w.length(), max = std::max(0.0f, b->desc.maxAngularVelocity);
  // Shortens the vector but keeps its direction: with a limit of 7, (0, 14, 0) becomes (0, 7, 0).
  // A limit of 0 or less stops the rotation.
  if (len > max && len > 0) w *= max / len;
  b->rb->setAngularVelocity(w);
  b->rb->activate(true);
}

glm::vec3 PhysicsWorld::WorldCenterOfMass(Id id) const {
  const auto* b = impl_->Body(id);
  return b ? G(b->rb->getCenterOfMassPosition()) : glm::vec3(0.0f);
}

glm::vec3 PhysicsWorld::LocalCenterOfMass(Id id) const {
  const auto* b = impl_->Body(id);
  return b ? b->com : glm::vec3(0.0f);
}

// The diagonal about the centre of mass, in the object's axes. A kinematic body still reports it,
// although Bullet holds zero for it.
glm::vec3 PhysicsWorld::InertiaTensor(Id id) const {
  const auto* b = impl_->Body(id);
  return b ? G(b->inertia) : glm::vec3(0.0f);
}

void PhysicsWorld::AddForce(Id id, const glm::vec3& f, ForceMode mode) {
  auto* b = impl_->Body(id);
  if (!b || b->desc.isKinematic) return;
  btRigidBody& rb = *b->rb;
  switch (mode) {
    // Force and Acceleration add up in the record, while the other two modes change the velocity
    // at once. An acceleration of 2 on a mass of 5 is stored as a force of 10.
    case ForceMode::Force: b->force += f; break;
    case ForceMode::Acceleration: b->force += f * b->desc.mass; break;
    case ForceMode::Impulse: rb.applyCentralImpulse(V(f)); break;
    case ForceMode::VelocityChange: rb.setLinearVelocity(rb.getLinearVelocity() + V(f) * rb.getLinearFactor()); break;
  }
  rb.activate(true);
}

void PhysicsWorld::AddTorque(Id id, const glm::vec3& t, ForceMode mode) {
  auto* b = impl_->Body(id);
  if (!b || b->desc.isKinematic) return;
  btRigidBody& rb = *b->rb;
  // The inertia tensor in world axes, for the modes that ignore mass.
  auto scaled = [&rb](const glm::vec3& v) {
    // Bullet keeps the inverse tensor, so it is inverted back to turn an angular acceleration into
    // a torque. The floor in RebuildBody keeps it invertible for a dynamic body.
    const btMatrix3x3& inv = rb.getInvInertiaTensorWorld();
    btMatrix3x3 inertia = inv.inverse();
    return G(inertia * V(v));
  };
  switch (mode) {
    case ForceMode::Force: b->torque += t; break;
    case ForceMode::Acceleration: b->torque += scaled(t); break;
    case ForceMode::Impulse: rb.applyTorqueImpulse(V(t)); break;
    case ForceMode::VelocityChange: rb.setAngularVelocity(rb.getAngularVelocity() + V(t) * rb.getAngularFactor()); break;
  }
  rb.activate(true);
}

void PhysicsWorld::AddForceAtPosition(Id id, const glm::vec3& f, const glm::vec3& point, ForceMode mode) {
  auto* b = impl_->Body(id);
  if (!b || b->desc.isKinematic) return;
  const glm::vec3 r = point - G(b->rb->getCenterOfMassPosition());
  AddForce(id, f, mode);
  // The lever arm runs from the centre of mass: r = (1, 0, 0) and f = (0, 10, 0) give a torque of
  // (0, 0, 10).
  const glm::vec3 torque = glm::cross(r, f);
  if (mode == ForceMode::Force || mode == ForceMode::Impulse) {
    AddTorque(id, torque, mode);
  } else {
    // Here f is per unit of mass, so the mass turns it into a real force or impulse first. Passing
    // the mode on unchanged would make AddTorque ignore the inertia.
    AddTorque(id, torque * b->desc.mass, mode == ForceMode::Acceleration ? ForceMode::Force : ForceMode::Impulse);
  }
}

void PhysicsWorld::AddExplosionForce(Id id, float force, const glm::vec3& center, float radius, float upwardsModifier,
                                     ForceMode mode) {
  auto* b = impl_->Body(id);
  if (!b || b->desc.isKinematic) return;
  const glm::vec3 pos = G(b->rb->getCenterOfMassPosition());
  // The lowered origin changes just the direction; the reach and the falloff use the real centre.
  // For a body at (3, 0, 0), centre 0, upwardsModifier 4, radius 10 and force 100, the direction
  // is (0.6, 0.8, 0), the magnitude 70 and the result (42, 56, 0).
  const glm::vec3 origin = center - glm::vec3(0.0f, upwardsModifier, 0.0f);
  glm::vec3 dir = pos - origin;
  const float dist = glm::length(pos - center);
  if (radius > 0.0f && dist > radius) return;
  const float len = glm::length(dir);
  // A body right at the origin has no direction of its own and is pushed straight up.
  dir = len > 1e-6f ? dir / len : glm::vec3(0.0f, 1.0f, 0.0f);
  // Falls off linearly to 0 at the radius; a radius of 0 or less means no limit and no falloff.
  const float magnitude = radius > 0.0f ? force * (1.0f - dist / radius) : force;
  AddForce(id, dir * magnitude, mode);
}

bool PhysicsWorld::IsSleeping(Id id) const {
  const auto* b = impl_->Body(id);
  return b && b->rb->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::Sleep(Id id) {
  auto* b = impl_->Body(id);
  if (!b || b->desc.isKinematic) return;
  // Velocities are cleared so that the body doesn't resume its old motion on waking.
  b->rb->setLinearVelocity(btVector3(0, 0, 0));
  b->rb->setAngularVelocity(btVector3(0, 0, 0));
  b->rb->setActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::WakeUp(Id id) {
  if (auto* b = impl_->Body(id)) b->rb->activate(true);
}

void* PhysicsWorld::BodyUser(Id id) const {
  const auto* b = impl_->Body(id);
  return b ? b->desc.user : nullptr;
}

// --- PhysicsWorld: joints ------------------------------------------------------------------------

PhysicsWorld::Id PhysicsWorld::CreateHinge(Id a, Id b, const glm::vec3& anchorA, const glm::vec3& axisA,
                                           const glm::vec3& anchorB, const glm::vec3& axisB) {
  auto& w = *impl_;
  // b = 0 joins a to the world, while an unknown id in either place fails with 0.
  if (!w.Body(a) || (b && !w.Body(b))) return 0;
  const Id id = static_cast<Id>(w.joints.size());
  auto j = std::make_unique<Impl::JointRec>();
  j->id = id;
  j->kind = Impl::JointKind::Hinge;
  j->a = a;
  j->b = b;
  j->anchorA = anchorA;
  j->axisA = glm::normalize(axisA);
  j->anchorB = anchorB;
  j->axisB = glm::normalize(axisB);
  // RebuildJoint finds the bodies by id, so it can run before the joint is listed. The lists
  // filled next are how RebuildBody and DestroyBody find it.
  w.RebuildJoint(*j);
  w.Body(a)->joints.push_back(id);
  if (b) w.Body(b)->joints.push_back(id);
  w.joints.push_back(std::move(j));
  return id;
}

PhysicsWorld::Id PhysicsWorld::CreateBallJoint(Id a, Id b, const glm::vec3& anchorA, const glm::vec3& anchorB) {
  auto& w = *impl_;
  if (!w.Body(a) || (b && !w.Body(b))) return 0;
  const Id id = static_cast<Id>(w.joints.size());
  auto j = std::make_unique<Impl::JointRec>();
  j->id = id;
  j->kind = Impl::JointKind::Ball;
  j->a = a;
  j->b = b;
  j->anchorA = anchorA;
  j->anchorB = anchorB;
  // Same order as in CreateHinge; a ball joint needs no axes.
  w.RebuildJoint(*j);
  w.Body(a)->joints.push_back(id);
  if (b) w.Body(b)->joints.push_back(id);
  w.joints.push_back(std::move(j));
  return id;
}

void PhysicsWorld::DestroyJoint(Id id) { impl_->DestroyJointRec(id); }
