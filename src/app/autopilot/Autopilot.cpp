#include "app/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "app/autopilot/SpeedPlan.h"
#include "level/GamePlayManager.h"
#include "level/GameTimerHandler.h"
#include "level/LevelEnabler.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "state/GlobalVariables.h"
#include "train/TrainCollisionHandler.h"
#include "train/TrainMovementScript.h"
#include "train/TrainSignalController.h"
#include "train/TriggerPropertiesForTrain.h"

namespace autopilot {

namespace {

glm::vec3 Flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

// Half the zone's length along the direction of travel (0 when its shape is not a box).
float HalfLengthAlong(const Collider& zone, glm::vec3 travel) {
  const auto* box = dynamic_cast<const BoxCollider*>(&zone);
  if (!box) return 0.0f;
  const Transform& t = zone.gameObject().transform();
  const glm::vec3 half = 0.5f * box->size * t.LossyScale();
  // The box's extent along `travel`: the sum of its half axes projected on it.
  return std::abs(glm::dot(t.Right() * half.x, travel)) + std::abs(glm::dot(t.Up() * half.y, travel)) +
         std::abs(glm::dot(t.Forward() * half.z, travel));
}

glm::vec3 WorldCentre(const Collider& c) { return c.gameObject().transform().TransformPoint(c.center); }

}  // namespace

Autopilot::Autopilot(InputSystem& input) : input_(&input) { input.AddSource(this); }

Autopilot::~Autopilot() { input_->RemoveSource(this); }

void Autopilot::Poll(InputSystem& input) {
  panel_.Tick(input);
  GamePlayManager* gm = GamePlayManager::Instance.get();
  if (!gm || !panel_.Bind() || !TrainMovementScript::Instance) {
    panel_.ReleaseAll(input);
    return;
  }
  if (boundTo_.get() != gm) {
    boundTo_ = Handle<GamePlayManager>(gm);
    CollectBoards();
    travel_ = glm::vec3(0.0f);
    lastVelocity_ = -1.0f;
    acceleration_ = 0.0f;
    braking_ = false;
    brakeSince_ = -1.0;
  }
  switch (GlobalVariables::mGameState) {
    case eGAME_STATE::GamePlay:
      Drive(input, *gm);
      break;
    case eGAME_STATE::Station:
      // Doors open: let go of the brake and the accelerator until the controller lets us leave.
      braking_ = false;
      brakeSince_ = -1.0;
      panel_.HoldBrake(input, false);
      panel_.HoldHorn(input, false);
      panel_.SetAccelerator(input, 0.0f);
      break;
    default:
      braking_ = false;
      brakeSince_ = -1.0;
      panel_.ReleaseAll(input);
      break;
  }
}

void Autopilot::CollectBoards() {
  limitBoards_.clear();
  for (TriggerPropertiesForTrain* t : Engine::Get().FindObjectsOfType<TriggerPropertiesForTrain>())
    if (t->mTriggerState == eTRIGGER_STATE::SpeedLimiter) limitBoards_.emplace_back(t);
  signals_.clear();
  for (TrainSignalController* s : Engine::Get().FindObjectsOfType<TrainSignalController>()) signals_.emplace_back(s);
}

void Autopilot::LearnDeceleration(float velocity, bool braking) {
  const double now = Engine::Get().GameTime();
  if (!braking || velocity < 1.0f) {
    brakeSince_ = -1.0;
    return;
  }
  if (brakeSince_ < 0.0) {
    brakeSince_ = now;
    brakeFrom_ = velocity;
    return;
  }
  // Half-second windows: long enough to smooth the physics steps, short enough to follow the
  // brake's drag as it builds up.
  const double span = now - brakeSince_;
  if (span < 0.5) return;
  const float measured = (brakeFrom_ - velocity) / static_cast<float>(span);
  if (measured > 0.05f) deceleration_ = std::clamp(0.6f * deceleration_ + 0.4f * measured, 0.2f, 8.0f);
  brakeSince_ = now;
  brakeFrom_ = velocity;
}

void Autopilot::Drive(InputSystem& input, GamePlayManager& gm) {
  TrainMovementScript& train = *TrainMovementScript::Instance.get();
  if (train._WheelRigidBodys.empty() || !train._WheelRigidBodys[0]) return;
  const glm::vec3 velocity = train._WheelRigidBodys[0]->velocity();
  const float v = glm::length(velocity);
  TrainCollisionHandler* engine = train._scrEngineColliderScript;
  const glm::vec3 here = engine ? engine->gameObject().transform().Position() : train.gameObject().transform().Position();

  // The acceleration over the last frames: where the velocity is heading.
  const float dt = Time::deltaTime;
  if (lastVelocity_ >= 0.0f && dt > 0.0f) acceleration_ = 0.7f * acceleration_ + 0.3f * (v - lastVelocity_) / dt;
  lastVelocity_ = v;
  const float predicted = v + std::max(acceleration_, 0.0f) * kLookAhead;

  const glm::vec3 flatVelocity = Flat(velocity);
  if (glm::length(flatVelocity) > 0.5f) {
    travel_ = glm::normalize(flatVelocity);
  } else if (travel_ == glm::vec3(0.0f)) {
    const glm::vec3 forward = Flat(train.gameObject().transform().Forward()) * static_cast<float>(LevelEnabler::TrainDirection);
    travel_ = glm::length(forward) > 0.0f ? glm::normalize(forward) : glm::vec3(0, 0, 1);
  }

  // The horn and the switch do not depend on the speed.
  panel_.HoldHorn(input, gm.mb_HornEnabled);
  if (gm.mDirectionToChange != eDIRECTION_TO_CHANGE::None) panel_.Swipe(input, gm.mDirectionToChange);

  // Volumes act when the locomotive's front reaches them, so distances count from there.
  const Collider* body = engine ? engine->gameObject().GetComponent<BoxCollider>() : nullptr;
  const float front = body ? HalfLengthAlong(*body, travel_) : 0.0f;

  std::vector<SpeedCap> caps;
  bool stopNow = false;
  float toPlatform = -1.0f;  // metres to the next platform zone, when it lies ahead
  const int station = gm._iStationNo;
  if (station >= 0 && static_cast<std::size_t>(station) < gm._StationTrigger.size()) {
    if (Collider* zone = gm._StationTrigger[static_cast<std::size_t>(station)];
        zone && zone->enabled() && zone->gameObject().activeInHierarchy()) {
      if (engine && engine->mb_IsStationTriggered) {
        stopNow = true;
      } else {
        const glm::vec3 to = Flat(WorldCentre(*zone) - here);
        if (glm::dot(to, travel_) > 0.0f) {
          toPlatform = glm::length(to) - HalfLengthAlong(*zone, travel_) - front;
          caps.push_back({toPlatform, kCreepVelocity});
        }
      }
    }
  }
  // Red signals whose red time runs, with their exit volume (the penalty) still ahead.
  const GameTimerHandler* timer = GameTimerHandler::Instance.get();
  const float legLeft = timer ? timer->mf_LevelCompleteTimer : 0.0f;
  const float runToPlatform = toPlatform > 0.0f ? toPlatform / std::max(CruiseVelocity(train.m_iSpeedLimiterValue), 1.0f) : 0.0f;
  for (const auto& handle : signals_) {
    TrainSignalController* signal = handle.get();
    if (!signal || !signal->mb_IsEnableUpdate) continue;
    const Collider* exit = signal->_trainAlertExitCollider;
    if (!exit || !exit->enabled() || !exit->gameObject().activeInHierarchy()) continue;
    const glm::vec3 to = Flat(WorldCentre(*exit) - here);
    if (glm::dot(to, travel_) <= 0.0f) continue;
    const float redLeft = signal->mf_TargetTime - signal->mf_Timer;
    if (redLeft + runToPlatform + kSignalSpareSeconds > legLeft) continue;
    caps.push_back({glm::length(to) - HalfLengthAlong(*exit, travel_) - front - kLimitMargin, 0.0f});
  }
  for (const auto& board : limitBoards_) {
    TriggerPropertiesForTrain* t = board.get();
    if (!t || !t->gameObject().activeInHierarchy() || t->SpeedLimit >= train.m_iSpeedLimiterValue) continue;
    const glm::vec3 to = Flat(t->gameObject().transform().Position() - here);
    if (glm::dot(to, travel_) <= 0.0f) continue;
    const Collider* volume = t->gameObject().GetComponent<BoxCollider>();
    const float reach = front + (volume ? HalfLengthAlong(*volume, travel_) : 0.0f) + kLimitMargin;
    caps.push_back({glm::length(to) - reach, CruiseVelocity(t->SpeedLimit)});
  }

  const float ceiling = CruiseVelocity(train.m_iSpeedLimiterValue);
  allowed_ = stopNow ? 0.0f : AllowedVelocity(caps, deceleration_ * kDecelerationTrust, ceiling);
  const Command command = stopNow ? Command{Pedal::Brake, 0.0f} : Decide(v, predicted, allowed_, train._fMaxSpeedOfTrain, braking_);
  braking_ = command.pedal == Pedal::Brake;
  LearnDeceleration(v, braking_);

  switch (command.pedal) {
    case Pedal::Brake:
      panel_.SetAccelerator(input, 0.0f);
      panel_.HoldBrake(input, true);
      break;
    case Pedal::Coast:
      panel_.HoldBrake(input, false);
      panel_.SetAccelerator(input, 0.0f);
      break;
    case Pedal::Power:
      panel_.HoldBrake(input, false);
      panel_.SetAccelerator(input, command.accelerator);
      break;
  }
}

}  // namespace autopilot
