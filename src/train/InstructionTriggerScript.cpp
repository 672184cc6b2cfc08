/*
 * Registers the hint volume's requested step as a named field.
 */
#include "train/InstructionTriggerScript.h"

#include "platform/core/Registry.h"

FERRO_COMPONENT(InstructionTriggerScript) { type.Field("mTriggerState", &InstructionTriggerScript::mTriggerState); }
