#pragma once
// The player's train: measures its speed from the probe wheel, turns the driven wheels with
// torque (or brakes them), keeps the locomotive body on the rails while driving, notices a halt
// inside a station zone, and opens and closes the compartment doors.
//
// Nothing moves the train along a path: the wheels are rigid bodies rolling on rail colliders,
// and everything here acts through torque, drag and body constraints. The speed is in the game's
// own units: the squared velocity of wheel 0, truncated, divided by 5 (see MeasureSpeed).
//
// Inputs come from the level controller (accelerator value, brake flag, platform side) and from
// LevelEnabler (direction of travel and whether the train has come to rest in reverse).
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Registry.h"

class GameObject;
class Light;
class Rigidbody;
class TrainCollisionHandler;

// The four door leaves of one compartment, each a scene object: left front and back, right front
// and back.
struct Doors {
  GameObject* _DoorLF = nullptr;
  GameObject* _DoorLB = nullptr;
  GameObject* _DoorRF = nullptr;
  GameObject* _DoorRB = nullptr;
};

// Scene files give a compartment as {"_DoorLF": ref, "_DoorLB": ref, "_DoorRF": ref, "_DoorRB": ref}.
template <>
struct FieldCodec<Doors> {
  static void Read(const nlohmann::json& j, FieldContext& ctx, Doors& out);
};

class TrainMovementScript : public Component {
 public:
  // The train of the running level.
  static inline Handle<TrainMovementScript> Instance;

  Rigidbody* _EngineRigidBody = nullptr;        // the locomotive body; only its constraints change here
  std::int32_t m_iSpeedLimiterValue = 25;       // the limit in force, speed units
  float m_fTrainSpeed = 0.0f;                   // speed units; always a whole number
  float _fTrainMoveVelocity = 0.0f;             // drive command: torque per wheel before the direction; 0 while braking
  std::int32_t _iConstantForMoveVelocity = 0;   // the drive command at an accelerator value of 1
  std::vector<Rigidbody*> _WheelRigidBodys;     // driven wheels; [0] is also the speed probe
  float _fMaxSpeedOfTrain = 0.0f;               // top speed, speed units
  std::vector<Light*> _TrainLights;             // head and cab lights, switched together
  std::vector<GameObject*> _LeftSideDoorPoints;   // beside the doors, left side (passengers walk here)
  std::vector<GameObject*> _RightSideDoorPoints;  // the same on the right
  bool ISKinematic = false;                     // the body is released (no constraint)
  float fTrainMaximumTorque = 0.0f;             // this frame's drive target
  bool ISBreak = false;                         // the brake as read at this frame's drive step
  float dragSpeed = 0.001f;                     // the drive command's current interpolation rate
  float currentMaxSpeed = 0.0f;                 // no drive torque at or above this speed this frame
  TrainCollisionHandler* _scrEngineColliderScript = nullptr;  // the locomotive's trigger handler
  std::vector<Doors> _CompartmentDoors;
  float _fDoorOpenXVal = 0.0f;                  // how far a leaf moves out (local x) when opening
  float _fDoorOpenZVal = 0.0f;                  // how far a leaf slides along the car (local z)
  float doorOpenTimer = 0.5f;                   // seconds of each door movement
  std::vector<Rigidbody*> _rigidBodiesToRemoveConsrtrain;  // released at a crash so the cars tumble

  // A new limit is in force: stored, then shown by the level controller.
  void ResetSpeedLimiterValues(int SpeedLimit);
  void SetLights(bool isVisible);
  // Doors on the platform side (GamePlayManager.mb_IsStationLeftSide) move out / back by the
  // offsets; the other side's leaves stay where they are.
  void OpenDoor();
  void CloseDoor();
  // The crash: the listed bodies lose every constraint and every rail guide of the train lets go.
  void OnCollisionDisableLimits();

  // The game's speed units for a velocity: floor(|v|^2) / 5 with integer division.
  static int MeasureSpeed(const glm::vec3& velocity);

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void ApplyBodyConstraints();
  void DriveStep();
  // The brake's torque about the wheel's own x axis: -5 (per 60th of a second, scaled by
  // frameScale for other frame lengths) against a turning wheel, fading to nothing as it stops, so
  // a held brake keeps a standing train where it is.
  static float BrakeTorque(const Rigidbody& wheel, float frameScale);
  void CheckStationStop();
  void MoveDoors(bool opening);
};
