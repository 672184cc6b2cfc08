#pragma once
// A level crossing: armed as HornGateClose, it lowers its two barriers (elements 0 and 1) once,
// when the train enters its volume.
#include <vector>

#include "platform/core/Component.h"
#include "state/GameEnums.h"

class GameObject;

class OnTriggerFunctionalities : public Component {
 public:
  static constexpr float kGateCloseSeconds = 1.0f;

  eTRIGGER_STATE mTriggerState = eTRIGGER_STATE::None;
  std::vector<GameObject*> _ArrayOfGameObjects;  // [0], [1]: the gate barriers

  // Closes the gates when armed, then disarms, so the crossing closes only once.
  void OnTriggered();
};
