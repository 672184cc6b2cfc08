/*
 * Shows or hides the tutorial panel to suit the current instruction step. The step lives in
 * GlobalVariables::mInsState and must be set before ChangeInstructionState is called, which stops
 * running tweens and then sets the visibility through SetBGVisibility. Awake publishes the handler
 * through Instance and fills in panel parts by object name where none were assigned.
 */
#include "tutorial/InstructionHandler.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/GlobalVariables.h"

namespace {
template <class T>
T* FindComponent(const char* name) {
  GameObject* g = GameObject::Find(name);
  return g ? g->GetComponent<T>() : nullptr;
}
void Show(Image* img, bool visible) {
  if (img) img->SetEnabled(visible);
}
}  // namespace

void InstructionHandler::Awake() {
  Instance = this;
  if (!_insText) _insText = FindComponent<Text>("InstructionText");
  if (!_insTexture) _insTexture = FindComponent<Image>("InsBG");
  if (!_insOkButton) _insOkButton = FindComponent<Image>("InsOkButton");
  _insHandTexture = GetComponent<Image>();
}

void InstructionHandler::OnDestroy() {
  // The check keeps a handler that goes away late from clearing the reference to another one that
  // has since taken its place.
  if (Instance.get() == this) Instance = nullptr;
}

void InstructionHandler::DeleteAllTweenScripts() {
  // A tween stopped midway can leave the object at an in-between scale, so the scale goes back to
  // 1. When no tween was stopped, the present scale is kept.
  if (Tween::StopAll(&gameObject()) > 0) transform().SetLocalScale({1.0f, 1.0f, 1.0f});
}

// The parts are switched together first, and the OK button is then taken away again for certain
// steps. The brake step loses it only during GamePlay; in other game states the button stays.
void InstructionHandler::SetBGVisibility(bool isVisible) {
  Show(_insOkButton, isVisible);
  Show(_insTexture, isVisible);
  Show(_transpTexture, isVisible);
  if (!isVisible) return;
  using S = e_INSTRUCTION_STATE;
  const S step = GlobalVariables::mInsState;
  // These steps are answered with the control itself, not with the OK button.
  if (step == S::Accelration || step == S::CameraButton ||
      (step == S::Break && GlobalVariables::mGameState == eGAME_STATE::GamePlay))
    Show(_insOkButton, false);
}

void InstructionHandler::ChangeInstructionState() {
  DeleteAllTweenScripts();
  SetBGVisibility(true);
  // With no instruction the panel just switched on is hidden again within the same call and its
  // text emptied. For other steps the text is left as it is, since this method does not write it.
  if (GlobalVariables::mInsState == e_INSTRUCTION_STATE::NoInstruction) {
    if (_insText) _insText->text = "";
    SetBGVisibility(false);
  }
}

FERRO_COMPONENT(InstructionHandler) {
  type.Field("_insText", &InstructionHandler::_insText)
      .Field("_insTexture", &InstructionHandler::_insTexture)
      .Field("_insOkButton", &InstructionHandler::_insOkButton)
      .Field("_transpTexture", &InstructionHandler::_transpTexture)
      .Method("ChangeInstructionState", &InstructionHandler::ChangeInstructionState)
      .Method("DeleteAllTweenScripts", &InstructionHandler::DeleteAllTweenScripts)
      .Method("SetBGVisibility", &InstructionHandler::SetBGVisibility);
}
