#pragma once
// Makes the visible wheel meshes turn with the physical wheels: every physics step each mesh takes
// the x angle of its wheel body and keeps its own y and z. Element i of one list goes with
// element i of the other. The x angle is the wheel's turn about its own x axis over the whole
// circle (SpinAngle), so the mesh rolls on past a quarter turn.
#include <optional>
#include <vector>

#include "platform/core/Component.h"

class Transform;

class TrainWheels : public Component {
 public:
  std::vector<Transform*> _WheelColliders;  // the wheels that roll
  std::vector<Transform*> _Wheels;          // the meshes that are seen

  // Degrees in (-180, 180]: the twist of the wheel's local rotation about its x axis.
  static float SpinAngle(const Transform& wheel);

  void FixedUpdate() override;

 private:
  std::vector<std::optional<float>> lastSpin_;  // the x last written to each mesh
};
