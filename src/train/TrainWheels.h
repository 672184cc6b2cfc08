#pragma once
// Makes the visible wheel meshes turn with the physical wheels: every physics step each mesh takes
// the x angle of its wheel body and keeps its own y and z. Element i of one list goes with
// element i of the other.
#include <vector>

#include "platform/core/Component.h"

class Transform;

class TrainWheels : public Component {
 public:
  std::vector<Transform*> _WheelColliders;  // the wheels that roll
  std::vector<Transform*> _Wheels;          // the meshes that are seen

  void FixedUpdate() override;
};
