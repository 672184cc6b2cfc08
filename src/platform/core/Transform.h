#pragma once
// Position, rotation and scale of a GameObject, relative to its parent.
//
// Axes: x right, y up, z forward (the authored data's left-handed convention). Euler angles are in
// degrees and applied in the order z, then x, then y (roll, pitch, yaw); EulerAngles() returns each
// angle in [0, 360).
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

class GameObject;

class Transform {
 public:
  // Told of every write to a transform it watches (its local values or its parent) and of the
  // transform's end, so a system that mirrors transforms (static colliders) need not poll them.
  // A write may leave the values as they were: the watcher compares if it cares.
  class Watcher {
   public:
    virtual void TransformWritten(const Transform& t) = 0;

   protected:
    ~Watcher() = default;
  };

  explicit Transform(GameObject& owner) : owner_(owner) {}
  ~Transform() { Written(); }
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }

  // Local values (relative to the parent).
  const glm::vec3& LocalPosition() const { return localPosition_; }
  const glm::quat& LocalRotation() const { return localRotation_; }
  const glm::vec3& LocalScale() const { return localScale_; }
  void SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    Written();
  }
  void SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    Written();
  }
  void SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    Written();
  }
  glm::vec3 LocalEulerAngles() const { return ToEuler(localRotation_); }
  void SetLocalEulerAngles(const glm::vec3& degrees) {
    localRotation_ = FromEuler(degrees);
    Written();
  }

  // World values.
  glm::vec3 Position() const;
  glm::quat Rotation() const;
  glm::vec3 LossyScale() const;
  void SetPosition(const glm::vec3& p);
  void SetRotation(const glm::quat& q);
  glm::vec3 EulerAngles() const { return ToEuler(Rotation()); }
  void SetEulerAngles(const glm::vec3& degrees) { SetRotation(FromEuler(degrees)); }

  glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

  glm::mat4 LocalToWorldMatrix() const;
  glm::mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
  glm::vec3 InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(Rotation()) * d; }

  enum class Space { Self, World };
  void Translate(const glm::vec3& delta, Space space = Space::Self);
  void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
  void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
  void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

  // Hierarchy. With worldPositionStays the world pose is kept; otherwise the local values are.
  Transform* Parent() const { return parent_; }
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* Root();
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
  const std::vector<Transform*>& Children() const { return children_; }
  // A direct child by name, or a path of names separated by '/'. Inactive children are included.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* ancestor) const;
  int GetSiblingIndex() const;

  static glm::quat FromEuler(const glm::vec3& degrees);
  static glm::vec3 ToEuler(const glm::quat& q);

  // One watcher per transform (null: nobody listens).
  void SetWatcher(Watcher* w) { watcher_ = w; }
  Watcher* watcher() const { return watcher_; }
  // Counts the writes: a reader that keeps something derived from the transform (and its
  // ancestors') compares the counts instead of the values.
  std::uint32_t writes() const { return writes_; }

 private:
  friend class GameObject;
  friend class Engine;
  void DetachFromParent();
  void Written() const {
    ++writes_;
    if (watcher_) watcher_->TransformWritten(*this);
  }

  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  Watcher* watcher_ = nullptr;
  mutable std::uint32_t writes_ = 0;
};
