/*
 * Computes a target point from the door's current world position without moving the door. With z
 * at 5 and amt 2, the left door stores z 3 and the right door z 7.
 */
#include "train/DoorMarkers.h"

#include "platform/core/Registry.h"
#include "platform/core/Transform.h"

void LeftDoor::SetDoorVector(float amt) { targetValue = transform().Position() - glm::vec3(0.0f, 0.0f, amt); }

void RightDoor::SetDoorVector(float amt) { targetValue = transform().Position() + glm::vec3(0.0f, 0.0f, amt); }

FERRO_COMPONENT(LeftDoor) {
  type.Field("targetValue", &LeftDoor::targetValue).Method("SetDoorVector", &LeftDoor::SetDoorVector);
}
FERRO_COMPONENT(RightDoor) {
  type.Field("targetValue", &RightDoor::targetValue).Method("SetDoorVector", &RightDoor::SetDoorVector);
}
