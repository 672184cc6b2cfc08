#pragma once
// The show/hide animator on the root of a popup or page. Other code calls only CallAllAnims (show)
// and ReverseAll (hide); the popup's canvas is switched separately by whoever opens it.
//
// The elements' own slide, scale and fade animations belong to the MoveUIBase components below
// the root; this component dims the screen behind the popup with _blackTexture while it is shown.
#include "platform/core/Component.h"

class GameObject;

class ButtonAnims : public Component {
 public:
  bool firstTime = false;               // set the first time the component is enabled
  bool blackScreen = false;             // scene: dim the screen with _blackTexture
  bool mb_IsOnStart = false;            // scene: show on the first frame
  GameObject* _blackTexture = nullptr;  // scene: the dimming overlay (its image is switched)

  void CallAllAnims();
  void ReverseAll();

  void OnEnable() override;
  void Start() override;

 private:
  void SetOverlay(bool visible);
};
