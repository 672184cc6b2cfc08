#pragma once
// A tutorial hint volume (it carries no TriggerPropertiesForTrain): the step it asks for.
#include "platform/core/Component.h"
#include "state/GameEnums.h"

class InstructionTriggerScript : public Component {
 public:
  e_INSTRUCTION_TRIGGER mTriggerState = e_INSTRUCTION_TRIGGER::NoTrigger;
};
