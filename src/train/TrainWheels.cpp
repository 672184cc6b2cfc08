#include "train/TrainWheels.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Registry.h"
#include "platform/core/Transform.h"

namespace {
// The wheel body's turn about its own x axis, over the full circle. Its Euler x alone stays within
// +-90 degrees (past that the decomposition flips y and z by 180 instead), so a mesh given only
// that would rock back and forth instead of rolling; the twist of the rotation about x does not.
float SpinDegrees(const glm::quat& q) {
  const float w = q.w < 0.0f ? -q.w : q.w;
  const float x = q.w < 0.0f ? -q.x : q.x;
  return glm::degrees(2.0f * std::atan2(x, w));
}
}  // namespace

float TrainWheels::SpinAngle(const Transform& wheel) { return SpinDegrees(wheel.LocalRotation()); }

namespace {
float AngleBetween(float a, float b) {
  const float d = std::fmod(std::abs(a - b), 360.0f);
  return d > 180.0f ? 360.0f - d : d;
}
}  // namespace

void TrainWheels::FixedUpdate() {
  const std::size_t n = std::min(_WheelColliders.size(), _Wheels.size());
  if (lastSpin_.size() < n) lastSpin_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    Transform* body = _WheelColliders[i];
    Transform* mesh = _Wheels[i];
    if (!body || !mesh) continue;
    // The mesh's own y and z. Once its x is past a quarter turn its Euler angles read back in the
    // other form (180 - x, y + 180, z + 180); the form whose x is the one written last time holds
    // the y and z it was given.
    glm::vec3 own = mesh->LocalEulerAngles();
    if (lastSpin_[i] && AngleBetween(180.0f - own.x, *lastSpin_[i]) < AngleBetween(own.x, *lastSpin_[i]))
      own = {180.0f - own.x, own.y + 180.0f, own.z + 180.0f};
    const float spin = SpinAngle(*body);
    mesh->SetLocalEulerAngles({spin, own.y, own.z});
    lastSpin_[i] = spin;
  }
}

FERRO_COMPONENT(TrainWheels) {
  type.Field("_WheelColliders", &TrainWheels::_WheelColliders).Field("_Wheels", &TrainWheels::_Wheels);
}
