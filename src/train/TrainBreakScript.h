#pragma once
// The brake button and the reverse button of the driving screen (isReverse tells them apart).
//
// The brake acts exactly while the brake button is held (GamePlay only). The reverse button flips
// LevelEnabler.TrainDirection once the countdown runs: into reverse it brakes while held; back to
// forwards it brakes for 0.5 s whatever the finger does (waitForbreak), then `pickup` sets the
// accelerator to 3.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"

class GameObject;
struct Sprite;

class TrainBreakScript : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  static constexpr float kPickupDelay = 0.5f;
  static constexpr float kReverseAccelerator = 3.0f;
  static constexpr float kForwardAccelerator = 0.1f;

  // True while the reverse-to-forwards sequence holds the brake: a released finger leaves it on.
  static inline bool waitForbreak = false;

  bool isReverse = false;
  std::vector<std::shared_ptr<Sprite>> ReverseButtons;  // [0] face in reverse, [1] face forwards
  GameObject* reverseIndication = nullptr;              // shown while in reverse

  // Ends the reverse-to-forwards brake (called by name 0.5 s after the switch).
  void pickup();

  void Start() override;
  void OnPointerDown(const PointerEventData& eventData) override;
  void OnPointerUp(const PointerEventData& eventData) override;

 private:
  void PressBrake();
  void PressReverse();
  void ShowFace(std::size_t index);
};
