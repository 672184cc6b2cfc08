#pragma once
// The show/hide animator on the root of a popup or page. Other code calls only CallAllAnims (show)
// and ReverseAll (hide); the popup's canvas is switched separately by whoever opens it.
//
// The elements' own slide, scale and fade animations belong to the MoveUIBase components on the
// root and below it, collected on the first frame; this component starts them all and dims the
// screen behind the popup with _blackTexture while it is shown.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class GameObject;
class MoveUIBase;

class ButtonAnims : public Component {
 public:
  std::vector<Handle<MoveUIBase>> _buttons;  // every MoveUIBase on the root and below it
  bool firstTime = false;                    // set the first time the component is enabled
  bool blackScreen = false;                  // scene: dim the screen with _blackTexture
  bool mb_IsOnStart = false;                 // scene: show on the first frame
  GameObject* _blackTexture = nullptr;       // scene: the dimming overlay (its image is switched)

  // Show: the overlay on, then every element's CallStart in order.
  void CallAllAnims();
  // Hide: the overlay off, every element's Reverse in order, and the main menu's language panel
  // collapsed when that menu is up.
  void ReverseAll();

  // The main menu's controller lives in a module above this one. While it exists it answers here
  // with its language-selection object (nullptr when it has none); unset, or answering nullptr,
  // means there is no main menu and no panel to collapse.
  static std::function<GameObject*()> menuLanguagePanel;

  void OnEnable() override;
  void Start() override;

 private:
  void CollectButtons();
  void SetOverlay(bool visible);
  bool collected_ = false;
};
