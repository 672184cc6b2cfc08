#pragma once
// On each wheel rigid body: its drag follows the game state. Held fast (50) while the train must
// not move, eased towards 3 while the brake is held, free (0) otherwise, and a light 0.1 in a
// scene without a level controller (the menu's train).
#include "platform/core/Component.h"

class Rigidbody;

class TrainWheelsScript : public Component {
 public:
  float f_DragSpeed = 0.5f;  // rate at which the drag moves towards the braking drag

  void Start() override;
  void Update() override;

 private:
  Rigidbody* body_ = nullptr;
};
