#pragma once
// Markers on door objects. SetDoorVector(amt) stores the object's world position moved by amt
// along world z (backwards for a left door, forwards for a right one); it can be bound to an
// animation event. Nothing else reads targetValue.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

class LeftDoor : public Component {
 public:
  glm::vec3 targetValue{0.0f};
  void SetDoorVector(float amt);
};

class RightDoor : public Component {
 public:
  glm::vec3 targetValue{0.0f};
  void SetDoorVector(float amt);
};
