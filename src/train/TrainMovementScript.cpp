#include "train/TrainMovementScript.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "level/GamePlayManager.h"
#include "level/LevelEnabler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/RailGuide.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/tween/Tween.h"
#include "state/GlobalVariables.h"
#include "train/LevelLink.h"
#include "train/TrainCollisionHandler.h"

namespace {

// The state sets in which the locomotive body is held on the rails or let go.
bool BodyHeldOnRails(eGAME_STATE s) {
  return s == eGAME_STATE::GamePlay || s == eGAME_STATE::Pause || s == eGAME_STATE::Instruction;
}
bool BodyReleased(eGAME_STATE s) {
  switch (s) {
    case eGAME_STATE::InitialDelay:
    case eGAME_STATE::LevelComplete:
    case eGAME_STATE::LevelFailed:
    case eGAME_STATE::Station:
    case eGAME_STATE::ExitPopUp:
    case eGAME_STATE::Rate:
      return true;
    default:
      return false;
  }
}

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

// The drive was tuned frame by frame at 60 frames a second: each rate below is the share of the
// way to the target taken in one such frame (rate / 60), and each torque is what one such frame
// adds. Frames of any other length take the same share per second and give the same impulse per
// second, so the train pulls away alike on a fast phone and a slow one.
constexpr float kTunedFrame = 1.0f / 60.0f;

// How many tuned frames this frame stands for; exactly 1 at 60 frames a second.
float FrameScale(float dt) { return dt / kTunedFrame; }

// The interpolation factor of a frame of dt seconds at a rate tuned per 60th of a second:
// 1 - (1 - rate/60)^(dt*60), which is rate * dt for a 60th of a second.
float DriveStepFactor(float rate, float dt) {
  const double perTunedFrame = std::clamp(static_cast<double>(rate) * kTunedFrame, 0.0, 1.0);
  return static_cast<float>(1.0 - std::pow(1.0 - perTunedFrame, static_cast<double>(FrameScale(dt))));
}

// The drive command's interpolation rates and the speeds at which they change.
constexpr float kRateSlowStart = 0.009f;   // below speed 5: the train gets going
constexpr float kRateCruise = 0.001f;      // speeds 5 to 40
constexpr float kRateHighSpeed = 0.0001f;  // above 40: most inertia
constexpr float kRateReversing = 5.0f;     // put into reverse while still rolling forwards
constexpr float kRateReverseDone = 10.0f;  // backing after having stood still
constexpr float kBrakeTorque = -5.0f;       // against the wheel's turn, at full strength
// Below this spin (rad/s, about the wheel's own x axis) the brake torque fades in proportion, so it
// holds a standing train instead of pushing it off one way or the other.
constexpr float kBrakeFadeSpin = 0.2f;  // in a 60th of a second; wider for longer frames
constexpr float kReverseSpeedCap = 5.0f;
constexpr float kStationStopVelocity = 1.0f;  // true length of wheel 0's velocity

}  // namespace

int TrainMovementScript::MeasureSpeed(const glm::vec3& velocity) {
  // No square root: the squared length, truncated, in steps of 5. A wheel spinning off the rails
  // may report a huge value; it saturates instead of overflowing.
  const float squared = glm::dot(velocity, velocity);
  if (!(squared < static_cast<float>(std::numeric_limits<int>::max()))) return std::numeric_limits<int>::max() / 5;
  return static_cast<int>(squared) / 5;
}

void TrainMovementScript::Awake() {
  if (!Instance) Instance = this;
}

void TrainMovementScript::Start() {
  if (!Instance) Instance = this;
  SetLights(false);
  // The level begins with the doors open; the opening camera views close them.
  OpenDoor();
  ResetSpeedLimiterValues(10);
}

void TrainMovementScript::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

void TrainMovementScript::ResetSpeedLimiterValues(int SpeedLimit) {
  m_iSpeedLimiterValue = SpeedLimit;
  if (GamePlayManager* gm = train_detail::Manager()) gm->SetSpeedLimit(SpeedLimit);
}

void TrainMovementScript::SetLights(bool isVisible) {
  for (Light* light : _TrainLights)
    if (light) light->SetEnabled(isVisible);
}

void TrainMovementScript::OpenDoor() { MoveDoors(true); }
void TrainMovementScript::CloseDoor() { MoveDoors(false); }

void TrainMovementScript::MoveDoors(bool opening) {
  GamePlayManager* gm = train_detail::Manager();
  const bool left = gm ? gm->mb_IsStationLeftSide : true;
  const float x = _fDoorOpenXVal;
  const float z = _fDoorOpenZVal;
  const float sign = opening ? 1.0f : -1.0f;
  auto move = [&](GameObject* leaf, const glm::vec3& openOffset) {
    if (!leaf) return;
    Tween::MoveTo(leaf, {.position = leaf->transform().LocalPosition() + sign * openOffset,
                         .time = doorOpenTimer,
                         .delay = 0.0f,
                         .ease = Ease::linear,
                         .loop = Loop::none,
                         .isLocal = true});
  };
  for (const Doors& d : _CompartmentDoors) {
    if (left) {
      move(d._DoorLF, {-x, 0.0f, z});
      move(d._DoorLB, {-x, 0.0f, -z});
    } else {
      move(d._DoorRF, {x, 0.0f, z});
      move(d._DoorRB, {x, 0.0f, -z});
    }
  }
}

void TrainMovementScript::OnCollisionDisableLimits() {
  for (Rigidbody* body : _rigidBodiesToRemoveConsrtrain)
    if (body) body->constraints = RigidbodyConstraints::None;
  // The rail guides would hold the cars on the line however free their bodies are: every guide of
  // the train lets go, so the wreck leaves the rails on its tangent. The listed bodies and the
  // locomotive may sit outside this object; their guides go too.
  std::vector<RailGuide*> guides = gameObject().GetComponentsInChildren<RailGuide>(true);
  auto add = [&guides](Rigidbody* body) {
    if (!body) return;
    for (RailGuide* g : body->gameObject().GetComponents<RailGuide>())
      if (std::find(guides.begin(), guides.end(), g) == guides.end()) guides.push_back(g);
  };
  add(_EngineRigidBody);
  for (Rigidbody* body : _rigidBodiesToRemoveConsrtrain) add(body);
  for (RailGuide* g : guides) g->Release();
}

void TrainMovementScript::ApplyBodyConstraints() {
  const eGAME_STATE s = GlobalVariables::mGameState;
  if (ISKinematic && BodyHeldOnRails(s)) {
    ISKinematic = false;
    // While driving the body cannot bounce off the rails.
    if (_EngineRigidBody) _EngineRigidBody->constraints = RigidbodyConstraints::FreezePositionY;
  } else if (!ISKinematic && BodyReleased(s)) {
    ISKinematic = true;
    if (_EngineRigidBody) _EngineRigidBody->constraints = RigidbodyConstraints::None;
  }
}

void TrainMovementScript::LateUpdate() {
  ApplyBodyConstraints();
  if (GlobalVariables::mGameState == eGAME_STATE::InitialDelay) {
    // The opening views: the drive command starts from nothing when driving begins.
    _fTrainMoveVelocity = 0.0f;
    return;
  }
  if (_WheelRigidBodys.empty() || !_WheelRigidBodys[0]) return;
  m_fTrainSpeed = static_cast<float>(MeasureSpeed(_WheelRigidBodys[0]->velocity()));
  if (GlobalVariables::mGameState != eGAME_STATE::GamePlay) return;
  DriveStep();
  CheckStationStop();
}

void TrainMovementScript::DriveStep() {
  GamePlayManager* gm = train_detail::Manager();
  const float accelerator = gm ? gm->f_DiffInSpeed : 0.0f;
  currentMaxSpeed = std::clamp(_fMaxSpeedOfTrain * accelerator, 0.0f, std::max(_fMaxSpeedOfTrain, 0.0f));
  ISBreak = gm ? gm->mb_IsBreak : false;
  const float dt = Time::deltaTime;
  // The torques below are added once per frame and act over one physics step: a longer frame
  // adds proportionally more, so the impulse per second does not depend on the frame rate.
  const float frameScale = FrameScale(dt);
  const int direction = LevelEnabler::TrainDirection;
  const bool reverseDone = LevelEnabler::ReverseDone;
  const float speed = m_fTrainSpeed;

  // The command is updated once per wheel, so later wheels get the newer value.
  for (Rigidbody* wheel : _WheelRigidBodys) {
    if (!wheel) continue;
    if (ISBreak) {
      // The brake acts through its own torque; the drive command goes back to neutral, so the
      // power lever takes hold from nothing once the brake is let go instead of climbing back
      // from a negative command (seconds of further slowing at the high-speed rate).
      _fTrainMoveVelocity = 0.0f;
      wheel->AddRelativeTorque({BrakeTorque(*wheel, frameScale), 0.0f, 0.0f}, ForceMode::Force);
    } else if (direction == 1) {
      fTrainMaximumTorque = accelerator * static_cast<float>(_iConstantForMoveVelocity);
      dragSpeed = speed > 40.0f ? kRateHighSpeed : (speed < 5.0f ? kRateSlowStart : kRateCruise);
      _fTrainMoveVelocity = Lerp(_fTrainMoveVelocity, fTrainMaximumTorque, DriveStepFactor(dragSpeed, dt));
      if (speed < currentMaxSpeed)
        wheel->AddRelativeTorque({_fTrainMoveVelocity * static_cast<float>(direction) * frameScale, 0.0f, 0.0f},
                                ForceMode::Force);
    } else if (direction == -1) {
      fTrainMaximumTorque = static_cast<float>(_iConstantForMoveVelocity) * 0.5f * accelerator;
      if (speed > 1.0f && !reverseDone) dragSpeed = kRateReversing;
      else if (reverseDone) dragSpeed = kRateReverseDone;
      _fTrainMoveVelocity = Lerp(_fTrainMoveVelocity, fTrainMaximumTorque, DriveStepFactor(dragSpeed, dt));
      // Still rolling forwards, this torque brakes the train; once it has stood still the
      // reverse speed is held under 5.
      if ((speed < currentMaxSpeed && !reverseDone) || (speed < kReverseSpeedCap && reverseDone))
        wheel->AddRelativeTorque({_fTrainMoveVelocity * static_cast<float>(direction) * frameScale, 0.0f, 0.0f},
                                ForceMode::Force);
    }
  }
}

float TrainMovementScript::BrakeTorque(const Rigidbody& wheel, float frameScale) {
  // The brake resists the wheel's turn whichever way it rolls (forwards, or backing in reverse)
  // and lets go as the wheel comes to rest. A longer frame holds its torque for longer, so the
  // fade starts at a proportionally higher spin: the last frame's torque cannot throw the wheel
  // into a turn the other way.
  const float spin = (glm::inverse(wheel.rotation()) * wheel.angularVelocity()).x;
  return kBrakeTorque * frameScale * std::clamp(spin / (kBrakeFadeSpin * frameScale), -1.0f, 1.0f);
}

void TrainMovementScript::CheckStationStop() {
  if (m_fTrainSpeed > 0.0f || !_scrEngineColliderScript || !_scrEngineColliderScript->mb_IsStationTriggered) return;
  if (glm::length(_WheelRigidBodys[0]->velocity()) > kStationStopVelocity) return;
  _scrEngineColliderScript->mb_IsStationTriggered = false;
  if (GamePlayManager* gm = train_detail::Manager()) gm->OnStationStop();
  _scrEngineColliderScript->DisableCollider();
}

void FieldCodec<Doors>::Read(const nlohmann::json& j, FieldContext& ctx, Doors& out) {
  if (!j.is_object()) {
    ctx.Error("a compartment's doors must be an object with _DoorLF, _DoorLB, _DoorRF and _DoorRB");
    return;
  }
  auto read = [&](const char* key, GameObject*& leaf) {
    if (j.contains(key)) FieldCodec<GameObject*>::Read(j.at(key), ctx, leaf);
  };
  read("_DoorLF", out._DoorLF);
  read("_DoorLB", out._DoorLB);
  read("_DoorRF", out._DoorRF);
  read("_DoorRB", out._DoorRB);
}

FERRO_COMPONENT(TrainMovementScript) {
  type.Field("_EngineRigidBody", &TrainMovementScript::_EngineRigidBody)
      .Field("m_iSpeedLimiterValue", &TrainMovementScript::m_iSpeedLimiterValue)
      .Field("_iConstantForMoveVelocity", &TrainMovementScript::_iConstantForMoveVelocity)
      .Field("_WheelRigidBodys", &TrainMovementScript::_WheelRigidBodys)
      .Field("_fMaxSpeedOfTrain", &TrainMovementScript::_fMaxSpeedOfTrain)
      .Field("_TrainLights", &TrainMovementScript::_TrainLights)
      .Field("_LeftSideDoorPoints", &TrainMovementScript::_LeftSideDoorPoints)
      .Field("_RightSideDoorPoints", &TrainMovementScript::_RightSideDoorPoints)
      .Field("dragSpeed", &TrainMovementScript::dragSpeed)
      .Field("_scrEngineColliderScript", &TrainMovementScript::_scrEngineColliderScript)
      .Field("_CompartmentDoors", &TrainMovementScript::_CompartmentDoors)
      .Field("_fDoorOpenXVal", &TrainMovementScript::_fDoorOpenXVal)
      .Field("_fDoorOpenZVal", &TrainMovementScript::_fDoorOpenZVal)
      .Field("doorOpenTimer", &TrainMovementScript::doorOpenTimer)
      .Field("_rigidBodiesToRemoveConsrtrain", &TrainMovementScript::_rigidBodiesToRemoveConsrtrain)
      .Method("SetLights", &TrainMovementScript::SetLights)
      .Method("OpenDoor", &TrainMovementScript::OpenDoor)
      .Method("CloseDoor", &TrainMovementScript::CloseDoor)
      .Method("OnCollisionDisableLimits", &TrainMovementScript::OnCollisionDisableLimits)
      .Method("ResetSpeedLimiterValues", &TrainMovementScript::ResetSpeedLimiterValues);
}
