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
#include "train/TrackChangeHandler.h"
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
  for (TriggerPropertiesForTrain* t : LevelComponents<TriggerPropertiesForTrain>())
    if (t->mTriggerState == eTRIGGER_STATE::SpeedLimiter) limitBoards_.emplace_back(t);
  signals_.clear();
  for (TrainSignalController* s : LevelComponents<TrainSignalController>()) signals_.emplace_back(s);
  // What the train must not touch, but for the train itself.
  obstacles_.clear();
  const TrainMovementScript* train = TrainMovementScript::Instance.get();
  const Transform* own = train ? &train->gameObject().transform() : nullptr;
  for (Collider* c : LevelComponents<Collider>()) {
    // A contact names the body's object where the collider has one, as the crash sees it.
    const Rigidbody* body = c->attachedRigidbody();
    const GameObject& named = body ? body->gameObject() : c->gameObject();
    if (c->isTrigger || (named.tag != "Obstacle" && c->gameObject().tag != "Obstacle")) continue;
    bool ours = false;
    for (const Transform* t = &c->gameObject().transform(); t && !ours; t = t->Parent()) ours = t == own;
    if (!ours) obstacles_.push_back({c});
  }
  route_.Build();
  windowOpen_ = false;
  windowSwitch_ = -1;
  throwing_ = false;
}

template <class Sweep>
bool Autopilot::BranchLeadsOn(const GamePlayManager& gm, const RouteMap::Place& place, float lift, const Sweep& sweep) const {
  const int index = gm.mi_DirectionChangeArrayVal;
  if (index < 0 || static_cast<std::size_t>(index) >= gm._scrTrackChangeHandlerInOrder.size()) return false;
  const TrackChangeHandler* handler = gm._scrTrackChangeHandlerInOrder[static_cast<std::size_t>(index)];
  const int station = gm._iStationNo;
  if (!handler || !handler->_CurrentTrack || !handler->_NewTrack || station < 0 ||
      static_cast<std::size_t>(station) >= gm._StationTrigger.size() || !gm._StationTrigger[static_cast<std::size_t>(station)])
    return false;
  const std::optional<OrientedBox> zone = BoxOf(*gm._StationTrigger[static_cast<std::size_t>(station)]);
  if (!zone) return false;
  // Thrown, the first three pieces of the through route are off; left, the whole branch is.
  std::vector<const Collider*> through, branch;
  for (int i = 0; i < std::min(3, handler->_CurrentTrack->ChildCount()); ++i)
    if (const Collider* c = handler->_CurrentTrack->GetChild(i)->gameObject().GetComponent<Collider>()) through.push_back(c);
  for (int i = 0; i < handler->_NewTrack->ChildCount(); ++i)
    if (const Collider* c = handler->_NewTrack->GetChild(i)->gameObject().GetComponent<Collider>()) branch.push_back(c);
  const OrientedBox target = sweep(*zone);
  const float overBranch = route_.RunTo(place, target, through, lift);
  const float overThrough = route_.RunTo(place, target, branch, lift);
  return overBranch + 1.0f < overThrough;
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
  // The locomotive's body: distances count from its middle, at its height over the rails.
  const Collider* body = engine ? engine->gameObject().GetComponent<BoxCollider>() : nullptr;
  const glm::vec3 here = body ? WorldCentre(*body)
                              : engine ? engine->gameObject().transform().Position() : train.gameObject().transform().Position();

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

  // Volumes act when the locomotive's front reaches them, so distances count from there; and its
  // body reaches beside and above the line as far as its cross-section.
  const float front = body ? HalfLengthAlong(*body, travel_) : 0.0f;
  glm::vec3 side(0.0f), up(0.0f);
  if (const std::optional<OrientedBox> box = body ? BoxOf(*body) : std::nullopt) {
    side = box->axis[0] * box->half.x;
    up = box->axis[1] * box->half.y;
  }
  auto sweep = [&](const OrientedBox& volume) { return Grown(Grown(volume, side, up), kVolumeReach); };

  // The line ahead, at the height of the locomotive's body.
  const std::optional<RouteMap::Place> place = route_.Locate(here, travel_);
  const float lift = place ? std::clamp(here.y - place->point.y, 0.0f, 5.0f) : 0.0f;
  std::vector<glm::vec3> ahead;
  if (place) {
    const float braking = v * v / (2.0f * deceleration_ * kDecelerationTrust);
    ahead = route_.Ahead(*place, std::max(kLeastSight, braking + kSightBeyondBraking) + front);
    for (glm::vec3& p : ahead) p.y += lift;
  }
  // Metres from the locomotive's front to where it reaches the box, if the box is on the line ahead.
  auto reachBox = [&](const OrientedBox& box) -> std::optional<float> {
    const float at = EntryAlong(ahead, sweep(box));
    if (at < 0.0f) return std::nullopt;
    return at - front;
  };
  // The same for a collider, and while off the line, as the crow flies ahead of the train.
  auto reach = [&](const Collider& c) -> std::optional<float> {
    if (place) {
      const std::optional<OrientedBox> box = BoxOf(c);
      return box ? reachBox(*box) : std::nullopt;
    }
    const glm::vec3 to = Flat(WorldCentre(c) - here);
    if (glm::dot(to, travel_) <= 0.0f) return std::nullopt;
    return glm::length(to) - HalfLengthAlong(c, travel_) - front;
  };
  auto inService = [](const Collider* c) { return c && c->enabled() && c->gameObject().activeInHierarchy(); };

  // The horn does not depend on the speed.
  panel_.HoldHorn(input, gm.mb_HornEnabled);

  // A switch window: choose once, when it opens, whether to throw the switch the level controller
  // would throw; then swipe as the window asks (again if a swipe did not take).
  if (gm.mDirectionToChange == eDIRECTION_TO_CHANGE::None) {
    windowOpen_ = false;
  } else {
    if (!windowOpen_ || windowSwitch_ != gm.mi_DirectionChangeArrayVal) {
      windowOpen_ = true;
      windowSwitch_ = gm.mi_DirectionChangeArrayVal;
      throwing_ = place && BranchLeadsOn(gm, *place, lift, sweep);
      ++(throwing_ ? switchesChosen_ : switchesLeft_);
    }
    if (throwing_) panel_.Swipe(input, gm.mDirectionToChange);
  }

  std::vector<SpeedCap> caps;
  bool stopNow = false;
  const int station = gm._iStationNo;
  if (station >= 0 && static_cast<std::size_t>(station) < gm._StationTrigger.size()) {
    if (Collider* zone = gm._StationTrigger[static_cast<std::size_t>(station)]; inService(zone)) {
      if (engine && engine->mb_IsStationTriggered) {
        stopNow = true;
      } else {
        // A platform beyond a switch still to be thrown is not on the line ahead yet; until it
        // is, brake for it as the crow flies, which is never later.
        std::optional<float> to = reach(*zone);
        if (!to && place) {
          const glm::vec3 line = Flat(WorldCentre(*zone) - here);
          if (glm::dot(line, travel_) > 0.0f) to = glm::length(line) - HalfLengthAlong(*zone, travel_) - front;
        }
        if (to) caps.push_back({*to, kCreepVelocity});
      }
    }
  }
  // Signals that would report the train: stop short and wait for green.
  for (const auto& handle : signals_) {
    TrainSignalController* signal = handle.get();
    if (!signal || !inService(signal->_trainAlertExitCollider)) continue;
    // Off the line, only a signal known to be red (its time runs) is looked for.
    if (!place && !signal->mb_IsEnableUpdate) continue;
    const std::optional<float> toExit = reach(*signal->_trainAlertExitCollider);
    if (!toExit) continue;
    float stop = *toExit - kStopMargin;
    // The signal turns red, and later green, only once the train is in its approach volume.
    if (const Collider* approach = signal->gameObject().GetComponent<BoxCollider>(); inService(approach))
      if (const std::optional<float> toApproach = reach(*approach); toApproach && *toApproach + kPastApproach > stop)
        stop = std::min(*toApproach + kPastApproach, *toExit - 0.2f);
    caps.push_back({stop, 0.0f, kStopShare});
  }
  // Obstacles on the way, now or in a few seconds: other traffic, a car over a crossing, a
  // buffer stop.
  for (Obstacle& o : obstacles_) {
    const Collider* c = o.collider.get();
    const std::optional<OrientedBox> box = inService(c) ? BoxOf(*c) : std::nullopt;
    if (!box) {
      o.seenAt = -1;
      continue;
    }
    OrientedBox way = *box;
    if (o.seenAt == Time::frameCount - 1 && dt > 0.0f) {
      // The box stretched over where it goes in the next seconds, at its present velocity.
      const glm::vec3 half = (box->centre - o.last) / dt * (0.5f * kTrafficForesight);
      way.centre += half;
      way = Grown(way, half, glm::vec3(0.0f));
    }
    o.last = box->centre;
    o.seenAt = Time::frameCount;
    if (!place) continue;
    if (const std::optional<float> to = reachBox(way)) caps.push_back({*to - kStopMargin, 0.0f, kStopShare});
  }
  for (const auto& board : limitBoards_) {
    TriggerPropertiesForTrain* t = board.get();
    if (!t || !t->gameObject().activeInHierarchy() || t->SpeedLimit >= train.m_iSpeedLimiterValue) continue;
    const Collider* volume = t->gameObject().GetComponent<Collider>();
    if (!volume) continue;
    if (const std::optional<float> to = reach(*volume)) caps.push_back({*to - kLimitMargin, CruiseVelocity(t->SpeedLimit)});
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
