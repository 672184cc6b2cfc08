/*
 * Sets the drag of one wheel body anew each frame from the game state and the brake flag. Start
 * must find the body first, since Update does nothing without it. The held states are tested
 * before the brake, so they win over it.
 */
#include "train/TrainWheelsScript.h"

#include <algorithm>

#include "level/GamePlayManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "state/GlobalVariables.h"
#include "train/LevelLink.h"

namespace {
constexpr float kMaxWheelSpin = 50.0f;   // rad/s; sets the train's top speed with the wheel radius
constexpr float kNoControllerDrag = 0.1f;
constexpr float kHoldDrag = 50.0f;       // holds the train still
constexpr float kBrakeDrag = 3.0f;
}  // namespace

void TrainWheelsScript::Start() {
  body_ = GetComponent<Rigidbody>();
  if (body_) body_->maxAngularVelocity = kMaxWheelSpin;
}

void TrainWheelsScript::Update() {
  if (!body_) return;
  GamePlayManager* gm = train_detail::Manager();
  if (!gm) {
    body_->drag = kNoControllerDrag;
    return;
  }
  switch (GlobalVariables::mGameState) {
    case eGAME_STATE::InitialDelay:
    case eGAME_STATE::LevelComplete:
    case eGAME_STATE::LevelFailed:
    case eGAME_STATE::Station:
      body_->drag = kHoldDrag;
      return;
    default:
      break;
  }
  if (gm->mb_IsBreak) {
    // The step starts from the current drag: at 0.5 and a 0.02 s frame t is 0.01, so drag 0
    // becomes 0.03. The clamp keeps a long frame from overshooting the braking value.
    const float t = std::clamp(Time::deltaTime * f_DragSpeed, 0.0f, 1.0f);
    body_->drag = body_->drag + (kBrakeDrag - body_->drag) * t;
  } else {
    body_->drag = 0.0f;
  }
}

FERRO_COMPONENT(TrainWheelsScript) { type.Field("f_DragSpeed", &TrainWheelsScript::f_DragSpeed); }
