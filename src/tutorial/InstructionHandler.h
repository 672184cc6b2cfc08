#pragma once
// The tutorial's pointing hand and hint panel on the driving screen. The level controller stores
// the step in GlobalVariables::mInsState and asks this handler to present it.
//
// This first form handles the panel: the hand's running animations are stopped, and the panel
// (OK button, background, translucent layer) is shown for a step and hidden for NoInstruction.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class Image;
class Text;

class InstructionHandler : public Component {
 public:
  static inline Handle<InstructionHandler> Instance;  // the scene's handler, set when created

  Text* _insText = nullptr;           // "InstructionText" when the scene leaves it empty
  Image* _insTexture = nullptr;       // "InsBG"
  Image* _insOkButton = nullptr;      // "InsOkButton"
  Image* _insHandTexture = nullptr;   // this object's image
  Image* _transpTexture = nullptr;    // scene: translucent layer shown with the panel

  // Presents GlobalVariables::mInsState.
  void ChangeInstructionState();
  // Stops the hand's tweens; when there were any, puts its scale back to (1, 1, 1).
  void DeleteAllTweenScripts();
  // false hides the OK button, background and layer; true shows them, except the OK button on the
  // steps the player answers with a control (Accelration, CameraButton, and Break while driving).
  void SetBGVisibility(bool isVisible);

  void Awake() override;
  void OnDestroy() override;
};
