#pragma once
// What OnCollisionEnter receives: the other side of a new contact and where the two touch.
#include <string>
#include <vector>

#include <glm/glm.hpp>

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};   // points from the other collider towards this one
  float separation = 0.0f;  // negative while the shapes overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // its body; nullptr for a static collider
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  glm::vec3 relativeVelocity{0.0f};  // this body's velocity minus the other's
  std::vector<ContactPoint> contacts;

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int i) const { return contacts.at(static_cast<std::size_t>(i)); }
  // The other object's tag ("Untagged" if it has none).
  const std::string& tag() const;
  bool CompareTag(const std::string& t) const { return tag() == t; }
};
