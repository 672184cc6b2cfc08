/*
 * Ties collider components to shapes in the physics world and to the body that carries them.
 * OnEnable only queues a collider that has no id_ yet; EnterWorld then creates the shape from
 * Describe, which combines the subclass's FillShape with the shared fields. A nonzero id_ means
 * the shape exists, and a null body_ means it is static. After that, enabling and disabling just
 * switch the shape, Reattach moves it between bodies, and LeaveWorld destroys it.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RailPiece.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {

// The nearest Rigidbody on the object or above it that is not on its way out.
Rigidbody* FindBody(const Transform& from) {
  for (const Transform* t = &from; t; t = t->Parent())
    if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>()) return rb;
  return nullptr;
}

// The offset is turned into the body's axes but not divided by any scale. For a body at (10, 0, 0)
// turned 90 degrees about y, a collider at (12, 0, 0) gets the offset (0, 0, 2).
Pose RelativePose(const Transform& of, const Rigidbody& body) {
  const glm::quat inv = glm::inverse(body.transform().Rotation());
  return {inv * (of.Position() - body.transform().Position()), glm::normalize(inv * of.Rotation())};
}

// tag() returns a reference, so the fallback needs storage that outlives the call.
const std::string kUntagged = "Untagged";

}  // namespace

const std::string& Collision::tag() const { return gameObject ? gameObject->tag : kUntagged; }

Collider::~Collider() = default;

Rigidbody* Collider::attachedRigidbody() const { return body_; }

PhysicsWorld::ShapeDesc Collider::Describe() const {
  PhysicsWorld::ShapeDesc d;
  FillShape(d);
  d.center = center;
  d.isTrigger = isTrigger;
  d.friction = friction;
  d.bounciness = bounciness;
  d.layer = gameObject().layer;
  // Part of the description, so a Refresh on a switched-off collider does not switch it back on.
  d.enabled = isActiveAndEnabled();
  d.user = const_cast<Collider*>(this);
  return d;
}

void Collider::EnterWorld() {
  PhysicsSystem& sys = PhysicsSystem::Get();
  // Runs even when the shape exists, so that no queued request is left behind.
  sys.Forget(this);
  if (id_) return;
  Rigidbody* rb = FindBody(transform());
  // The shape is created on the body's id, so the body has to enter first. If it still has no id
  // afterwards, the collider goes in as static.
  if (rb && !rb->bodyId()) rb->EnterWorld();
  if (rb && !rb->bodyId()) rb = nullptr;
  body_ = rb;
  // The pose is relative to the body, or in world space when there is none; body id 0 below marks
  // the second case.
  const Pose pose = rb ? RelativePose(transform(), *rb) : Pose{transform().Position(), transform().Rotation()};
  id_ = sys.world().CreateCollider(Describe(), rb ? rb->bodyId() : 0, pose, transform().LossyScale());
  if (!rb) sys.AddStatic(this);
  // The rail piece is registered under the collider's id, which has just changed.
  if (RailPiece* piece = GetComponent<RailPiece>()) piece->ColliderChanged();
}

void Collider::LeaveWorld() {
  PhysicsSystem& sys = PhysicsSystem::Get();
  sys.Forget(this);
  if (!id_) return;
  sys.world().DestroyCollider(id_);
  // Cleared before the rail piece is told, so that its next Connect sees 0 and waits for the
  // collider to return.
  id_ = 0;
  body_ = nullptr;
  if (RailPiece* piece = GetComponent<RailPiece>()) piece->ColliderChanged();
}

void Collider::Reattach() {
  if (!id_) return;
  Rigidbody* rb = FindBody(transform());
  if (rb && !rb->bodyId()) rb = nullptr;
  // An unchanged body keeps the pose the collider joined with; a new one gets a pose computed from
  // the current transforms. The shape and its id_ survive either way.
  if (rb == body_) return;
  PhysicsSystem& sys = PhysicsSystem::Get();
  body_ = rb;
  if (rb) {
    sys.RemoveStatic(this);
    sys.world().AttachCollider(id_, rb->bodyId(), RelativePose(transform(), *rb));
  } else {
    sys.world().AttachCollider(id_, 0, {transform().Position(), transform().Rotation()});
    sys.AddStatic(this);
  }
}

void Collider::Detach() {
  body_ = nullptr;
  if (id_) PhysicsSystem::Get().AddStatic(this);
}

void Collider::Refresh() {
  // Nothing is lost by returning here: EnterWorld reads the same fields when the shape is created.
  if (!id_) return;
  PhysicsSystem::Get().world().UpdateCollider(id_, Describe(), transform().LossyScale());
}

void Collider::SetTrigger(bool trigger) {
  isTrigger = trigger;
  Refresh();
}

void Collider::SetMaterial(float f, float b) {
  friction = f;
  bounciness = b;
  Refresh();
}

void Collider::Awake() {}

void Collider::OnEnable() {
  if (!id_) {
    PhysicsSystem::Get().AddPending(this);
    return;
  }
  PhysicsSystem::Get().world().SetColliderEnabled(id_, true);
  if (!body_) PhysicsSystem::Get().AddStatic(this);  // it may have moved while off: placed again
}

void Collider::OnDisable() {
  // Still waiting to enter, so leaving the queue is enough. Otherwise the shape keeps its id_ and
  // body_ for the next OnEnable.
  if (!id_) {
    PhysicsSystem::Get().Forget(this);
    return;
  }
  PhysicsSystem::Get().world().SetColliderEnabled(id_, false);
}

void Collider::OnDestroy() { LeaveWorld(); }

void BoxCollider::FillShape(PhysicsWorld::ShapeDesc& d) const {
  d.kind = PhysicsWorld::ShapeKind::Box;
  d.size = size;
}

void SphereCollider::FillShape(PhysicsWorld::ShapeDesc& d) const {
  d.kind = PhysicsWorld::ShapeKind::Sphere;
  d.radius = radius;
}

void CapsuleCollider::FillShape(PhysicsWorld::ShapeDesc& d) const {
  d.kind = PhysicsWorld::ShapeKind::Capsule;
  d.radius = radius;
  d.height = height;
  d.direction = direction;
}

void MeshCollider::FillShape(PhysicsWorld::ShapeDesc& d) const {
  d.kind = PhysicsWorld::ShapeKind::Mesh;
  d.vertices = vertices;
  d.triangles = triangles;
  d.convex = convex;
}

// Replaces both lists together, because the indices refer to the new vertices; they are not
// checked against the vertex count here.
void MeshCollider::SetMesh(std::vector<glm::vec3> verts, std::vector<int> tris) {
  vertices = std::move(verts);
  triangles = std::move(tris);
  Refresh();
}

FERRO_COMPONENT(Collider) {
  type.Field("isTrigger", &Collider::isTrigger)
      .Field("friction", &Collider::friction)
      .Field("bounciness", &Collider::bounciness)
      .Field("center", &Collider::center);
}

FERRO_COMPONENT(BoxCollider) { type.Inherits<Collider>().Field("size", &BoxCollider::size); }

FERRO_COMPONENT(SphereCollider) { type.Inherits<Collider>().Field("radius", &SphereCollider::radius); }

FERRO_COMPONENT(CapsuleCollider) {
  type.Inherits<Collider>()
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
}

FERRO_COMPONENT(MeshCollider) {
  type.Inherits<Collider>()
      .Field("vertices", &MeshCollider::vertices)
      .Field("triangles", &MeshCollider::triangles)
      .Field("convex", &MeshCollider::convex);
}
