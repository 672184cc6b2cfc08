/*
 * Stores a pose relative to the parent and works out world values on demand by walking up the
 * parent chain, with nothing cached. World setters convert back to local values through the
 * parent, and the movement and aiming methods build on them. Setters call Written, which raises
 * the write count and tells the watcher.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"

namespace {

// The second check catches rounding: -30 gives 330, but a tiny negative such as -1e-9 plus 360
// rounds to 360 and must become 0.
float WrapDegrees(float d) {
  float w = std::fmod(d, 360.0f);
  if (w < 0.0f) w += 360.0f;
  if (w >= 360.0f) w -= 360.0f;
  return w;
}

glm::quat AxisAngle(const glm::vec3& axis, float degrees) {
  return glm::angleAxis(glm::radians(degrees), axis);
}

}  // namespace

glm::quat Transform::FromEuler(const glm::vec3& d) {
  // Applied z first, then x, then y: q = qy * qx * qz.
  return glm::normalize(AxisAngle({0, 1, 0}, d.y) * AxisAngle({1, 0, 0}, d.x) * AxisAngle({0, 0, 1}, d.z));
}

// Pitch comes from asin and so lies within ±90°; a steeper one returns as the same rotation in
// other angles, (100, 0, 0) as about (80, 180, 180).
glm::vec3 Transform::ToEuler(const glm::quat& qIn) {
  const glm::quat q = glm::normalize(qIn);
  const glm::mat3 m = glm::mat3_cast(q);  // columns are the rotated axes
  // For R = Ry * Rx * Rz: m[2][1] (column z, row y) = -sin(x).
  const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: pitch is ±90°, fold roll into yaw.
    z = 0.0f;
    // Yaw and roll turn about the same axis here, so only their combination is known: pitch 90,
    // yaw 30, roll 10 gives yaw 20.
    y = std::atan2(-m[0][2], m[0][0]);
  }
  return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

glm::mat4 Transform::LocalToWorldMatrix() const {
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(glm::mat4(1.0f), localScale_);
  return parent_ ? parent_->LocalToWorldMatrix() * local : local;
}

// The parent's scale counts too: local x 1 under an unrotated root at x 10 with scale 2 is world x
// 12.
glm::vec3 Transform::Position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

glm::quat Transform::Rotation() const {
  return parent_ ? glm::normalize(parent_->Rotation() * localRotation_) : localRotation_;
}

// Multiplies per axis and ignores rotation, so it is approximate under a rotated parent with
// uneven scale.
glm::vec3 Transform::LossyScale() const {
  return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const glm::vec3& p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Written();
}

void Transform::SetRotation(const glm::quat& q) {
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * q) : glm::normalize(q);
  Written();
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  return glm::vec3(LocalToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(WorldToLocalMatrix() * glm::vec4(p, 1.0f));
}

// In Self space the delta is turned but not scaled, so its length is in world units.
void Transform::Translate(const glm::vec3& delta, Space space) {
  SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
  const glm::quat r = FromEuler(eulerDegrees);
  // Multiplying on the right turns about the transform's own axes, on the left about the world's.
  if (space == Space::Self) {
    localRotation_ = glm::normalize(localRotation_ * r);
    Written();
  } else {
    SetRotation(r * Rotation());
  }
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
  const glm::quat r = AxisAngle(glm::normalize(axis), degrees);
  SetPosition(point + r * (Position() - point));
  SetRotation(r * Rotation());
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
  const glm::vec3 dir = worldTarget - Position();
  if (glm::length(dir) < 1e-6f) return;
  const glm::vec3 f = glm::normalize(dir);
  glm::vec3 up = worldUp;
  // Within about 0.8° of the up axis the cross product below nearly vanishes, so z stands in as
  // up.
  if (std::abs(glm::dot(glm::normalize(up), f)) > 0.9999f) up = {0, 0, 1};
  const glm::vec3 r = glm::normalize(glm::cross(up, f));  // x = up × z for x right, y up, z forward
  const glm::vec3 u = glm::cross(f, r);
  SetRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

// Local values stay as they are, so the world pose may shift; SetParent restores it when asked.
void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
  Written();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && (parent == this || parent->IsChildOf(this))) return;  // no cycles
  // Taken before the detach, since these walk the old parent chain.
  const glm::vec3 pos = Position();
  const glm::quat rot = Rotation();
  const glm::vec3 scale = LossyScale();
  DetachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  Written();
  if (worldPositionStays) {
    SetPosition(pos);
    SetRotation(rot);
    const glm::vec3 ps = parent_ ? parent_->LossyScale() : glm::vec3(1.0f);
    // World scale 2 under a parent of scale 4 gives local 0.5.
    localScale_ = scale / ps;
  }
  owner_.OnParentChanged();
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// Takes the first child matching each name and does not back up: with two children A, only the
// second holding B, "A/B" gives null. An empty path also gives null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : current->children_) {
      if (c->owner_.name == head) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return current == this ? nullptr : const_cast<Transform*>(current);
}

// A transform counts as a child of itself here.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}
