#pragma once
// The record on a trigger volume beside or over the track: what kind of place it is, and the
// values that kind needs. The locomotive's TrainCollisionHandler reads it on entry and exit.
//
// A switch volume (DirectionChangeEnable) authored with a box collider acts as a sphere of
// radius 1.5 around its object: on its first frame the box is switched off and a trigger sphere
// takes its place, so the swipe window opens at the same distance whatever the box's shape.
#include <cstdint>

#include "platform/core/Component.h"
#include "state/GameEnums.h"

class TriggerPropertiesForTrain : public Component {
 public:
  static constexpr float kSwitchTriggerRadius = 1.5f;

  eTRIGGER_STATE mTriggerState = eTRIGGER_STATE::None;
  std::int32_t SpeedLimit = 0;                                   // SpeedLimiter: the new limit
  eDIRECTION_TO_CHANGE mDirection = eDIRECTION_TO_CHANGE::None;  // switch volumes: the branch asked for
  bool mb_IsFakeDirectionAvalaiable = false;                     // accept mFakeDirection instead
  eDIRECTION_TO_CHANGE mFakeDirection = eDIRECTION_TO_CHANGE::None;

  void Start() override;
};
