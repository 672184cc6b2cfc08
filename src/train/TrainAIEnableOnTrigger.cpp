/*
 * Moves another train along its waypoints and provides the trigger call that starts traffic. The
 * trigger only raises mb_IsStart on the train; the movement happens in the train's own Update.
 * Road vehicles are started through their own follower instead.
 */
#include "train/TrainAIEnableOnTrigger.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "state/GlobalVariables.h"
#include "train/WaypointPathFollower.h"

void AIWayPointMovement::Start() {
  waypointID = 0;
  _transform = &transform();
}

void AIWayPointMovement::Update() {
  if (GlobalVariables::mGameState != eGAME_STATE::GamePlay || !mb_IsStart) return;
  if (_WayPoints.empty() || !_transform) return;
  const int last = static_cast<int>(_WayPoints.size()) - 1;
  // Keeps the index usable if it was set out of range or the list shrank.
  waypointID = std::clamp(waypointID, 0, last);
  Transform* target = _WayPoints[static_cast<std::size_t>(waypointID)];
  // A null waypoint halts the train there, since the index does not advance past it.
  if (!target) return;
  // At most one waypoint is passed per frame. The last one is never passed, so the train runs
  // right up to it and stays.
  if (glm::distance(_transform->Position(), target->Position()) <= _fWayPointRadius && waypointID < last) {
    ++waypointID;
    target = _WayPoints[static_cast<std::size_t>(waypointID)];
    if (!target) return;
  }
  const glm::vec3 here = _transform->Position();
  const glm::vec3 to = target->Position() - here;
  const float step = Time::deltaTime * mf_Speed;
  const float d = glm::length(to);
  // Landing on the target when it is within one step prevents overshoot and a division by zero. At
  // speed 2 and 0.5 s, step is 1; with d 4 the train covers a quarter of the way.
  _transform->SetPosition(d <= step || d == 0.0f ? target->Position() : here + to * (step / d));
  if (mb_IsOrientToPath) _transform->LookAt(target->Position());
}

void TrainAIEnableOnTrigger::OnTriggerToEnableAIMovement() {
  if (_TrainAIScript) {
    // An assigned train takes precedence: the road vehicles are then not started.
    _TrainAIScript->mb_IsStart = true;
    return;
  }
  for (WaypointPathFollower* vehicle : _CarsAIScript)
    if (vehicle) vehicle->StartFollowing();
}

FERRO_COMPONENT(AIWayPointMovement) {
  type.Field("mb_IsStart", &AIWayPointMovement::mb_IsStart)
      .Field("mb_IsOrientToPath", &AIWayPointMovement::mb_IsOrientToPath)
      .Field("_WayPoints", &AIWayPointMovement::_WayPoints)
      .Field("mf_Speed", &AIWayPointMovement::mf_Speed)
      .Field("_fWayPointRadius", &AIWayPointMovement::_fWayPointRadius)
      .Field("waypointID", &AIWayPointMovement::waypointID);
}

FERRO_COMPONENT(TrainAIEnableOnTrigger) {
  type.Field("_TrainAIScript", &TrainAIEnableOnTrigger::_TrainAIScript)
      .Field("_CarsAIScript", &TrainAIEnableOnTrigger::_CarsAIScript)
      .Method("OnTriggerToEnableAIMovement", &TrainAIEnableOnTrigger::OnTriggerToEnableAIMovement);
}
