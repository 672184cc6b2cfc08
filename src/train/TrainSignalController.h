#pragma once
// A signal beside the line. The train entering its approach volume swings it to red; it stays red
// for mf_TargetTime seconds of game time and then turns green, switching off the volume at the
// signal itself (which reports a passed red signal) so a train that waited passes freely.
#include <vector>

#include "platform/core/Component.h"
#include "state/GameEnums.h"

class Collider;
class GameObject;

class TrainSignalController : public Component {
 public:
  GameObject* mg_signalIndicator = nullptr;        // arm or lamp head; its local x angle shows the aspect
  e_TRAIN_SIGNAL mCurrentSignal = e_TRAIN_SIGNAL::Red;
  float mf_Timer = 0.0f;                           // seconds red so far
  float mf_TargetTime = 100.0f;                    // seconds it stays red
  bool mb_IsEnableUpdate = false;                  // the red time runs
  std::vector<GameObject*> SignalEffect;           // [0] red effect, [1] green effect
  float f_AngelRed = 0.0f;
  float f_AngleGreen = 90.0f;
  float f_AngleYellow = 45.0f;
  Collider* _trainAlertExitCollider = nullptr;     // the TrainSignalAlertExit volume

  // The train has entered the approach volume.
  void SetSignaltoRed();
  void UpdateNewSignal();
  void disableEffect();

  void Start() override;
  void Update() override;

 private:
  void ShowEffect(std::size_t index, bool on);
  void Swing(float angle);
};
