#pragma once
// On a StaticCameraEntry volume: the fixed camera placement used while the train passes.
#include "platform/core/Component.h"

class Transform;

class TrainStaticCamera : public Component {
 public:
  Transform* _staticCameraTransform = nullptr;
};
