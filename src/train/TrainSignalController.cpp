/*
 * Runs the red-to-green cycle of a signal. SetSignaltoRed swings the indicator and sets
 * mb_IsEnableUpdate; while that flag is set, Update adds up frame time, and when the wait is over
 * it hands on to UpdateNewSignal, which shows green and opens the way. Swing and ShowEffect do the
 * visible part of both changes and accept missing objects.
 */
#include "train/TrainSignalController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tween.h"

namespace {
constexpr float kSwingSeconds = 0.5f;
constexpr float kGreenEffectSeconds = 5.0f;
constexpr float kRedAngle = 0.0f;
constexpr float kGreenAngle = 90.0f;
}  // namespace

// The indicator takes its first pose at once, without a tween. This pose comes from the angle
// fields, while the later swings go to the constants above.
void TrainSignalController::Start() {
  ShowEffect(0, false);
  ShowEffect(1, false);
  if (!mg_signalIndicator) return;
  float a = f_AngelRed;
  if (mCurrentSignal == e_TRAIN_SIGNAL::Yellow) a = f_AngleYellow;
  else if (mCurrentSignal == e_TRAIN_SIGNAL::Green) a = f_AngleGreen;
  mg_signalIndicator->transform().SetLocalEulerAngles({a, 0.0f, 0.0f});
}

// An index past the end of the list or an empty slot is skipped, so a signal may have fewer than
// two effects.
void TrainSignalController::ShowEffect(std::size_t i, bool on) {
  if (i < SignalEffect.size() && SignalEffect[i]) SignalEffect[i]->SetActive(on);
}

void TrainSignalController::Swing(float angle) {
  if (!mg_signalIndicator) return;
  Tween::RotateTo(mg_signalIndicator, {.rotation = glm::vec3(angle, 0.0f, 0.0f),
                                       .time = kSwingSeconds,
                                       .ease = Ease::linear,
                                       .loop = Loop::none,
                                       .isLocal = true});
}

void TrainSignalController::SetSignaltoRed() {
  Swing(kRedAngle);
  ShowEffect(0, true);
  ShowEffect(1, false);
  mb_IsEnableUpdate = true;
}

void TrainSignalController::Update() {
  if (!mb_IsEnableUpdate) return;
  mf_Timer += Time::deltaTime;
  // The comparison is strict: with a target of 100 and frames of 0.5 s, a total of 100.0 still
  // waits and 100.5 turns the signal.
  if (mf_Timer > mf_TargetTime) {
    mCurrentSignal = e_TRAIN_SIGNAL::Green;
    // Clearing the timer and the flag makes the change happen once per wait and lets the next one
    // count from zero.
    mf_Timer = 0.0f;
    mb_IsEnableUpdate = false;
    UpdateNewSignal();
  }
}

void TrainSignalController::UpdateNewSignal() {
  // A train that waited passes the signal freely.
  if (_trainAlertExitCollider) _trainAlertExitCollider->SetEnabled(false);
  Swing(kGreenAngle);
  ShowEffect(0, false);
  ShowEffect(1, true);
  // The delayed method is named by a string, so renaming it means changing this text and the
  // registration below as well.
  Invoke("disableEffect", kGreenEffectSeconds);
}

void TrainSignalController::disableEffect() { ShowEffect(1, false); }

FERRO_COMPONENT(TrainSignalController) {
  type.Field("mg_signalIndicator", &TrainSignalController::mg_signalIndicator)
      .Field("mCurrentSignal", &TrainSignalController::mCurrentSignal)
      .Field("mf_Timer", &TrainSignalController::mf_Timer)
      .Field("mf_TargetTime", &TrainSignalController::mf_TargetTime)
      .Field("mb_IsEnableUpdate", &TrainSignalController::mb_IsEnableUpdate)
      .Field("SignalEffect", &TrainSignalController::SignalEffect)
      .Field("f_AngelRed", &TrainSignalController::f_AngelRed)
      .Field("f_AngleGreen", &TrainSignalController::f_AngleGreen)
      .Field("f_AngleYellow", &TrainSignalController::f_AngleYellow)
      .Field("_trainAlertExitCollider", &TrainSignalController::_trainAlertExitCollider)
      .Method("SetSignaltoRed", &TrainSignalController::SetSignaltoRed)
      .Method("UpdateNewSignal", &TrainSignalController::UpdateNewSignal)
      .Method("disableEffect", &TrainSignalController::disableEffect);
}
