/*
 * Prepares a trigger record at start-up: a switch volume trades its box for a trigger sphere, and
 * other kinds keep the collider they were given.
 */
#include "train/TriggerPropertiesForTrain.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"

void TriggerPropertiesForTrain::Start() {
  if (mTriggerState != eTRIGGER_STATE::DirectionChangeEnable) return;
  auto* box = GetComponent<BoxCollider>();
  // Without a box there is nothing to replace, so a switch volume authored with another collider
  // shape stays as it is and gets no second trigger.
  if (!box) return;
  box->SetEnabled(false);
  auto* sphere = gameObject().AddComponent<SphereCollider>(kSwitchTriggerRadius);
  sphere->SetTrigger(true);
}

FERRO_COMPONENT(TriggerPropertiesForTrain) {
  type.Field("mTriggerState", &TriggerPropertiesForTrain::mTriggerState)
      .Field("SpeedLimit", &TriggerPropertiesForTrain::SpeedLimit)
      .Field("mDirection", &TriggerPropertiesForTrain::mDirection)
      .Field("mb_IsFakeDirectionAvalaiable", &TriggerPropertiesForTrain::mb_IsFakeDirectionAvalaiable)
      .Field("mFakeDirection", &TriggerPropertiesForTrain::mFakeDirection);
}
