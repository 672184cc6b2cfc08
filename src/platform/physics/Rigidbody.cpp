/*
 * Ties a component to its body in the physics world. OnEnable only queues it; EnterWorld creates
 * the body and LeaveWorld destroys it, and id_ is 0 whenever there is none. Around a step,
 * PushToWorld sends settings and moved transforms in, and PullFromWorld brings the pose back. The
 * written fields hold the local pose and parent at the last exchange, which is how a move by game
 * code is told from the body's own motion.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"

namespace {
PhysicsWorld& World() { return PhysicsSystem::Get().world(); }
}  // namespace

Rigidbody::~Rigidbody() = default;

// Every path that sends settings to the world goes through here, so a new setting has no effect
// until it is copied here.
PhysicsWorld::BodyDesc Rigidbody::Describe() const {
  PhysicsWorld::BodyDesc d;
  d.mass = mass;
  d.drag = drag;
  d.angularDrag = angularDrag;
  d.maxAngularVelocity = maxAngularVelocity;
  d.isKinematic = isKinematic;
  d.useGravity = useGravity;
  d.constraints = constraints;
  // Left unset in automatic mode, so a stale centerOfMass value is not passed on.
  if (!automaticCenterOfMass) d.centerOfMass = centerOfMass;
  d.layer = gameObject().layer;
  d.exactContacts = exactContacts;
  d.user = const_cast<Rigidbody*>(this);
  return d;
}

Pose Rigidbody::ObjectPose() const { return {transform().Position(), transform().Rotation()}; }

void Rigidbody::EnterWorld() {
  PhysicsSystem& sys = PhysicsSystem::Get();
  if (id_) return;
  sys.AddBody(this);
  id_ = sys.world().CreateBody(Describe(), ObjectPose());
  // Recorded now so that the first PushToWorld does not take the starting pose for a move.
  writtenPosition_ = transform().LocalPosition();
  writtenRotation_ = transform().LocalRotation();
  writtenParent_ = transform().Parent();
  // Colliders that were static until now (the body was added later) move with it from now on.
  for (Collider* c : gameObject().GetComponentsInChildren<Collider>()) c->Reattach();
}

// Runs from both OnDisable and OnDestroy; the second call finds id_ at 0 and stops. Forget comes
// before that test because the component may have been queued without having a body yet.
void Rigidbody::LeaveWorld() {
  PhysicsSystem& sys = PhysicsSystem::Get();
  sys.Forget(this);
  if (!id_) return;
  // The colliders are gathered while the body still exists and detached once it is gone and id_ is
  // 0. Those that belong to another Rigidbody further down are left alone.
  std::vector<Collider*> mine;
  for (Collider* c : gameObject().GetComponentsInChildren<Collider>(true))
    if (c->attachedRigidbody() == this) mine.push_back(c);
  sys.world().DestroyBody(id_);
  id_ = 0;
  for (Collider* c : mine) c->Detach();
}

void Rigidbody::PushToWorld() {
  if (!id_) return;
  PhysicsWorld& w = World();
  w.SetBodyDesc(id_, Describe());
  const Transform& t = transform();
  // The comparison is exact and in local space. Moving only a parent leaves these values
  // unchanged, so it does not teleport the body.
  if (t.LocalPosition() != writtenPosition_ || t.LocalRotation() != writtenRotation_ || t.Parent() != writtenParent_) {
    if (isKinematic)
      w.MoveKinematic(id_, ObjectPose());
    else
      w.SetBodyPose(id_, ObjectPose());
    writtenPosition_ = t.LocalPosition();
    writtenRotation_ = t.LocalRotation();
    writtenParent_ = t.Parent();
  }
}

void Rigidbody::PullFromWorld() {
  if (!id_) return;
  PhysicsWorld& w = World();
  Transform& t = transform();
  // A sleeping dynamic body takes neither branch, so its transform is not rewritten.
  if (!isKinematic && !w.IsSleeping(id_)) {
    const Pose p = w.BodyPose(id_);
    t.SetPosition(p.position);
    t.SetRotation(p.rotation);
  } else if (isKinematic) {
    const Pose p = w.BodyPose(id_);
    // A kinematic body ends the step where its transform asked it to be; nothing to write back
    // unless MovePosition moved it.
    if (p.position != t.Position()) t.SetPosition(p.position);
  }
  // Read back from the transform rather than taken from the pose: the conversion to local space
  // can round, and the next PushToWorld would see that as a move.
  writtenPosition_ = t.LocalPosition();
  writtenRotation_ = t.LocalRotation();
  writtenParent_ = t.Parent();
}

glm::vec3 Rigidbody::velocity() const {
  // A component enabled a moment ago may still be waiting in the queue. Flushing lets it enter the
  // world now; if there is still no body, the answer is zero. The other calls that flush follow
  // the same pattern.
  if (!id_) PhysicsSystem::Get().Flush();
  return id_ ? World().Velocity(id_) : glm::vec3(0.0f);
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
  if (!id_) PhysicsSystem::Get().Flush();
  if (id_) World().SetVelocity(id_, v);
}

glm::vec3 Rigidbody::angularVelocity() const {
  if (!id_) PhysicsSystem::Get().Flush();
  return id_ ? World().AngularVelocity(id_) : glm::vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
  if (!id_) PhysicsSystem::Get().Flush();
  if (id_) {
    // Settings go first, so that a maxAngularVelocity raised just before this call is known to the
    // world when the new spin arrives.
    World().SetBodyDesc(id_, Describe());
    World().SetAngularVelocity(id_, w);
  }
}

// Neither of these flushes: without a body the transform answers, and that is the pose EnterWorld
// would start from.
glm::vec3 Rigidbody::position() const { return id_ ? World().BodyPose(id_).position : transform().Position(); }
glm::quat Rigidbody::rotation() const { return id_ ? World().BodyPose(id_).rotation : transform().Rotation(); }

void Rigidbody::MovePosition(const glm::vec3& p) {
  if (!id_) PhysicsSystem::Get().Flush();
  if (!id_) return;
  // Starts from the body's current pose so that the rotation is kept. The transform is not touched
  // here; it follows in PullFromWorld.
  Pose pose = World().BodyPose(id_);
  pose.position = p;
  if (isKinematic)
    World().MoveKinematic(id_, pose);
  else
    World().SetBodyPose(id_, pose);
}

void Rigidbody::MoveRotation(const glm::quat& q) {
  if (!id_) PhysicsSystem::Get().Flush();
  if (!id_) return;
  Pose pose = World().BodyPose(id_);
  pose.rotation = q;
  if (isKinematic)
    World().MoveKinematic(id_, pose);
  else
    World().SetBodyPose(id_, pose);
}

void Rigidbody::SetCenterOfMass(const glm::vec3& local) {
  // Without this, Describe would leave the given centre out. With no body yet, the fields simply
  // wait for EnterWorld.
  automaticCenterOfMass = false;
  centerOfMass = local;
  if (id_) World().SetBodyDesc(id_, Describe());
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
  if (!id_) PhysicsSystem::Get().Flush();
  return id_ ? World().WorldCenterOfMass(id_) : transform().Position();
}

glm::vec3 Rigidbody::inertiaTensor() const {
  if (!id_) PhysicsSystem::Get().Flush();
  return id_ ? World().InertiaTensor(id_) : glm::vec3(0.0f);
}

void Rigidbody::AddForce(const glm::vec3& f, ForceMode mode) {
  if (!id_) PhysicsSystem::Get().Flush();
  if (id_) World().AddForce(id_, f, mode);
}

// Turns the body-frame vector into world axes: with the body yawed 90 degrees, (0, 0, 10) becomes
// (10, 0, 0).
void Rigidbody::AddRelativeForce(const glm::vec3& f, ForceMode mode) { AddForce(rotation() * f, mode); }

void Rigidbody::AddTorque(const glm::vec3& t, ForceMode mode) {
  if (!id_) PhysicsSystem::Get().Flush();
  if (id_) World().AddTorque(id_, t, mode);
}

void Rigidbody::AddRelativeTorque(const glm::vec3& t, ForceMode mode) { AddTorque(rotation() * t, mode); }

void Rigidbody::AddForceAtPosition(const glm::vec3& f, const glm::vec3& p, ForceMode mode) {
  if (!id_) PhysicsSystem::Get().Flush();
  if (id_) World().AddForceAtPosition(id_, f, p, mode);
}

void Rigidbody::AddExplosionForce(float force, const glm::vec3& at, float radius, float upwards, ForceMode mode) {
  if (!id_) PhysicsSystem::Get().Flush();
  if (id_) World().AddExplosionForce(id_, force, at, radius, upwards, mode);
}

// Without a body this is false, and Sleep and WakeUp do nothing; none of the three flushes the
// queue.
bool Rigidbody::IsSleeping() const { return id_ && World().IsSleeping(id_); }

void Rigidbody::Sleep() {
  if (id_) World().Sleep(id_);
}

void Rigidbody::WakeUp() {
  if (id_) World().WakeUp(id_);
}

void Rigidbody::Awake() {}

void Rigidbody::OnEnable() {
  // The body is made later, so settings assigned right after the component is added still reach
  // the first Describe, unless a call that flushes comes in between.
  if (!id_) PhysicsSystem::Get().AddPending(this);
}

void Rigidbody::OnDisable() { LeaveWorld(); }

void Rigidbody::OnDestroy() { LeaveWorld(); }

// Makes the settings reachable by name. A field added to RigidbodyDef needs a line here as well as
// one in Describe.
FERRO_COMPONENT(Rigidbody) {
  type.Field("mass", &RigidbodyDef::mass)
      .Field("drag", &RigidbodyDef::drag)
      .Field("angularDrag", &RigidbodyDef::angularDrag)
      .Field("maxAngularVelocity", &RigidbodyDef::maxAngularVelocity)
      .Field("useGravity", &RigidbodyDef::useGravity)
      .Field("isKinematic", &RigidbodyDef::isKinematic)
      .Field("constraints", &RigidbodyDef::constraints)
      .Field("automaticCenterOfMass", &RigidbodyDef::automaticCenterOfMass)
      .Field("centerOfMass", &RigidbodyDef::centerOfMass)
      .Field("exactContacts", &RigidbodyDef::exactContacts)
      .Method("Sleep", &Rigidbody::Sleep)
      .Method("WakeUp", &Rigidbody::WakeUp);
}
