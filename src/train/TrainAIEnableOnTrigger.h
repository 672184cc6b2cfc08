#pragma once
// A start volume for other traffic: when the player's locomotive enters it, its AI train (or, when
// it has none, its road vehicles) starts moving. Road vehicles follow their routes with
// WaypointPathFollower.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

class Transform;
class WaypointPathFollower;

// Another train: moves along its waypoints at a constant speed once started, only in GamePlay.
class AIWayPointMovement : public Component {
 public:
  bool mb_IsStart = false;
  bool mb_IsOrientToPath = false;
  std::vector<Transform*> _WayPoints;
  float mf_Speed = 2.0f;             // world units per second
  float _fWayPointRadius = 1.0f;     // a waypoint this near counts as reached
  std::int32_t waypointID = 0;
  Transform* _transform = nullptr;

  void Start() override;
  void Update() override;
};

class TrainAIEnableOnTrigger : public Component {
 public:
  AIWayPointMovement* _TrainAIScript = nullptr;
  std::vector<WaypointPathFollower*> _CarsAIScript;  // road vehicles, started in array order

  void OnTriggerToEnableAIMovement();
};
