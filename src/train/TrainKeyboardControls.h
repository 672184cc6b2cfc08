#pragma once
// The driving controls on a desktop keyboard, for playing in the window: each key works the same
// on-screen control a finger would, through that control's own behaviour.
//
//   Up / Down       move the accelerator lever up / down while held (full travel in 1.5 s)
//   Space           the brake button, held while the key is
//   R               the reverse button (pressed and released with the key)
//   H               the horn button, held while the key is
//   Left / Right    push the track-switch slider to that end while held; it springs back on release
//   Escape          the phone's back key (the engine maps it; the popups already listen for it)
//
// It finds the controls through the level controller (its accelerator and switch sliders) and by
// component (the brake and reverse buttons, the horn), so any driving scene gets it by adding the
// component to one object.
#include "platform/core/Component.h"

class TrainKeyboardControls : public Component {
 public:
  static constexpr float kLeverTravelSeconds = 1.5f;

  void Update() override;
};
