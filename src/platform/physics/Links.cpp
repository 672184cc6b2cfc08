/*
 * Builds the world side of joints, rail pieces and rail guides from their components. Connect
 * looks up the current body or collider ids, creates the world objects and remembers the ids it
 * used. Stale compares those remembered ids with the present ones, which shows when a link has to
 * be rebuilt because a body left, returned or was exchanged. Disconnect works from the stored ids,
 * so it undoes what was built even if the component's fields have changed since. Id 0 stands for
 * nothing in the world.
 */
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/physics/BallJoint.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RailGuide.h"
#include "platform/physics/RailPiece.h"
#include "platform/physics/Rigidbody.h"

namespace {

PhysicsWorld& World() { return PhysicsSystem::Get().world(); }

// A null pointer and a body that is not in the world both give 0.
PhysicsWorld::Id BodyOf(const Rigidbody* rb) { return rb ? rb->bodyId() : 0; }

// A point of `self`'s frame expressed in `body`'s object frame (unscaled).
glm::vec3 InBodyFrame(const Transform& self, const glm::vec3& local, const Transform& body) {
  const glm::vec3 world = self.TransformPoint(local);
  // Only position and rotation are undone, so any scale applied by TransformPoint stays in the
  // result: with a scale of 2, local (1, 0, 0) on the body's own object becomes (2, 0, 0).
  return glm::inverse(body.Rotation()) * (world - body.Position());
}

}  // namespace

// --- HingeJoint ----------------------------------------------------------------------------------

void HingeJoint::Connect() {
  Rigidbody* self = GetComponent<Rigidbody>();
  // A connectedBody without an id must stop here: BodyOf would turn it into 0, and the hinge would
  // be made against the world instead.
  if (!self || !self->bodyId() || (connectedBody && !connectedBody->bodyId())) {
    Log::Warning("HingeJoint on \"{}\": no body to join", gameObject().name);
    return;
  }
  const glm::vec3 a = InBodyFrame(transform(), anchor, self->transform());
  // The axis is a direction, so it takes rotation only, then goes into each body's frame. With
  // this object unrotated and the other body turned 90 degrees about y, axis (1, 0, 0) gives axisB
  // (0, 0, 1).
  const glm::vec3 worldAxis = transform().Rotation() * axis;
  const glm::vec3 axisA = glm::inverse(self->transform().Rotation()) * worldAxis;
  glm::vec3 b(0.0f), axisB(1.0f, 0.0f, 0.0f);
  if (connectedBody) {
    b = InBodyFrame(transform(), anchor, connectedBody->transform());
    axisB = glm::inverse(connectedBody->transform().Rotation()) * worldAxis;
  }
  bodyA_ = self->bodyId();
  bodyB_ = BodyOf(connectedBody);
  joint_ = World().CreateHinge(bodyA_, bodyB_, a, axisA, b, axisB);
  // If no joint was made, the link stays unconnected and Stale can report it again.
  connected_ = joint_ != 0;
}

void HingeJoint::Disconnect() {
  if (joint_) World().DestroyJoint(joint_);
  joint_ = 0;
  connected_ = false;
}

bool HingeJoint::Stale() const {
  const Rigidbody* self = GetComponent<Rigidbody>();
  if (!connected_) return BodyOf(self) && (!connectedBody || BodyOf(connectedBody));  // its bodies are back
  // Catches a body that re-entered under another id, say 4 before and 7 now, and a changed
  // connectedBody. Changes to anchor or axis are not noticed.
  return BodyOf(self) != bodyA_ || BodyOf(connectedBody) != bodyB_;
}

// --- BallJoint -----------------------------------------------------------------------------------

void BallJoint::Connect() {
  Rigidbody* self = GetComponent<Rigidbody>();
  // Same rule as for the hinge: a connectedBody that is set but has no id must not be taken for
  // the world.
  if (!self || !self->bodyId() || (connectedBody && !connectedBody->bodyId())) {
    Log::Warning("BallJoint on \"{}\": no body to join", gameObject().name);
    return;
  }
  const glm::vec3 a = InBodyFrame(transform(), anchor, self->transform());
  // Both points name the same world position at this moment, so the bodies' current placement
  // becomes the joint's rest position.
  const glm::vec3 b = connectedBody ? InBodyFrame(transform(), anchor, connectedBody->transform()) : glm::vec3(0.0f);
  bodyA_ = self->bodyId();
  bodyB_ = BodyOf(connectedBody);
  joint_ = World().CreateBallJoint(bodyA_, bodyB_, a, b);
  connected_ = joint_ != 0;
}

void BallJoint::Disconnect() {
  if (joint_) World().DestroyJoint(joint_);
  joint_ = 0;
  connected_ = false;
}

bool BallJoint::Stale() const {
  const Rigidbody* self = GetComponent<Rigidbody>();
  // Before connecting, stale means that the bodies needed are all present, so trying Connect again
  // makes sense.
  if (!connected_) return BodyOf(self) && (!connectedBody || BodyOf(connectedBody));  // its bodies are back
  return BodyOf(self) != bodyA_ || BodyOf(connectedBody) != bodyB_;
}

// --- RailPiece -----------------------------------------------------------------------------------

void RailPiece::Connect() {
  Collider* c = GetComponent<Collider>();
  collider_ = c ? c->colliderId() : 0;
  if (!collider_) return;  // its collider is off; it joins when the collider does (Stale)
  // A copy, so the box fallback below leaves the points field alone and the world can take the
  // list by move.
  std::vector<glm::vec3> line = points;
  if (line.size() < 2) {
    const auto* box = dynamic_cast<const BoxCollider*>(c);
    if (!box) {
      Log::Warning("RailPiece on \"{}\": no centre line and no box collider", gameObject().name);
      return;
    }
    // Fallback line along the middle of the box's top face, on local z. A box of size (2, 0.2, 10)
    // centred on the origin gives (0, 0.1, -5) to (0, 0.1, 5).
    const glm::vec3 top = box->center + glm::vec3(0.0f, box->size.y * 0.5f, 0.0f);
    line = {top - glm::vec3(0.0f, 0.0f, box->size.z * 0.5f), top + glm::vec3(0.0f, 0.0f, box->size.z * 0.5f)};
  }
  World().SetRailPiece(collider_, std::move(line));
  connected_ = true;
}

void RailPiece::Disconnect() {
  if (collider_) World().ClearRailPiece(collider_);
  collider_ = 0;
  connected_ = false;
}

void RailPiece::ColliderChanged() {
  // Disconnect uses the id stored at Connect, not the collider's present one. The piece is then
  // queued again if it is active; an inactive one is queued by its next OnEnable.
  if (connected_) Disconnect();
  if (isActiveAndEnabled()) PhysicsSystem::Get().AddPending(this);
}

// --- RailGuide -----------------------------------------------------------------------------------

void RailGuide::Connect() {
  Rigidbody* self = GetComponent<Rigidbody>();
  body_ = BodyOf(self);
  wheelIds_.clear();
  // Wheels without a body are stored as 0, so that the indices match the wheels list when Stale
  // compares them.
  for (Rigidbody* w : wheels) wheelIds_.push_back(BodyOf(w));
  // Set even without a body or while released, because Stale ignores an unconnected guide. A body
  // that appears later then changes the id from 0 and is noticed.
  connected_ = true;
  if (!body_ || released_) return;
  if (anchors.empty()) Log::Warning("RailGuide on \"{}\" has no anchors", gameObject().name);
  // One guide per anchor, in the same order; CurrentPiece relies on that to look them up by index.
  for (const glm::vec3& a : anchors) guides_.push_back(World().CreateGuide(body_, a, searchRadius));
  for (PhysicsWorld::Id w : wheelIds_)
    if (w) World().SetAlongRailFriction(w, true);
}

void RailGuide::Disconnect() {
  for (PhysicsWorld::Id g : guides_) World().DestroyGuide(g);
  guides_.clear();
  // Goes through the ids stored by Connect, so the friction setting is taken off the bodies that
  // received it, even if wheels was edited.
  for (PhysicsWorld::Id w : wheelIds_)
    if (w) World().SetAlongRailFriction(w, false);
  connected_ = false;
}

bool RailGuide::Stale() const {
  if (!connected_) return false;
  if (BodyOf(GetComponent<Rigidbody>()) != body_ || wheels.size() != wheelIds_.size()) return true;
  for (std::size_t i = 0; i < wheels.size(); ++i)
    if (BodyOf(wheels[i]) != wheelIds_[i]) return true;
  return false;
}

void RailGuide::Release() {
  // Outlasts a rebuild: while it is set, Connect records ids but creates no guides.
  released_ = true;
  if (connected_) {
    Disconnect();
    connected_ = true;  // still known to the system; nothing to rebuild
  }
}

void RailGuide::Attach() {
  if (!released_) return;
  released_ = false;
  // When not connected, clearing the flag is enough, as the next Connect creates the guides.
  if (connected_) {
    // Connect appends to guides_ without emptying it, so Disconnect has to come first.
    Disconnect();
    Connect();
  }
}

bool RailGuide::IsOnRails() const {
  // One guide with a piece is enough. After Release the list is empty and the answer is false.
  for (PhysicsWorld::Id g : guides_)
    if (World().GuidePiece(g)) return true;
  return false;
}

Collider* RailGuide::CurrentPiece(int anchor) const {
  // Also covers a released or unconnected guide, where guides_ is empty and every index is out of
  // range.
  if (anchor < 0 || static_cast<std::size_t>(anchor) >= guides_.size()) return nullptr;
  return PhysicsSystem::Get().ColliderOf(World().GuidePiece(guides_[static_cast<std::size_t>(anchor)]));
}

FERRO_COMPONENT(HingeJoint) {
  type.Field("connectedBody", &HingeJoint::connectedBody)
      .Field("anchor", &HingeJoint::anchor)
      .Field("axis", &HingeJoint::axis);
}

FERRO_COMPONENT(BallJoint) {
  type.Field("connectedBody", &BallJoint::connectedBody).Field("anchor", &BallJoint::anchor);
}

FERRO_COMPONENT(RailPiece) { type.Field("points", &RailPiece::points); }

FERRO_COMPONENT(RailGuide) {
  type.Field("anchors", &RailGuide::anchors)
      .Field("wheels", &RailGuide::wheels)
      .Field("searchRadius", &RailGuide::searchRadius)
      .Method("Release", &RailGuide::Release)
      .Method("Attach", &RailGuide::Attach);
}
