#include "train/TrainWheels.h"

#include <algorithm>

#include "platform/core/Registry.h"
#include "platform/core/Transform.h"

void TrainWheels::FixedUpdate() {
  const std::size_t n = std::min(_WheelColliders.size(), _Wheels.size());
  for (std::size_t i = 0; i < n; ++i) {
    Transform* body = _WheelColliders[i];
    Transform* mesh = _Wheels[i];
    if (!body || !mesh) continue;
    const glm::vec3 own = mesh->LocalEulerAngles();
    mesh->SetLocalEulerAngles({body->LocalEulerAngles().x, own.y, own.z});
  }
}

FERRO_COMPONENT(TrainWheels) {
  type.Field("_WheelColliders", &TrainWheels::_WheelColliders).Field("_Wheels", &TrainWheels::_Wheels);
}
