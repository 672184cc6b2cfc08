/*
 * Shows and hides a popup by passing one call to the MoveUIBase components gathered under its
 * root. Start gathers them, and a show or hide that comes earlier gathers them itself. Handles are
 * kept instead of pointers, so an element destroyed since then is skipped.
 */
#include "ui/ButtonAnims.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/ui/Image.h"
#include "ui/MoveUIBase.h"

std::function<GameObject*()> ButtonAnims::menuLanguagePanel;

void ButtonAnims::OnEnable() {
  if (!firstTime) firstTime = true;
}

void ButtonAnims::Start() {
  CollectButtons();
  if (mb_IsOnStart) CallAllAnims();
}

void ButtonAnims::CollectButtons() {
  // Start gathers again even after an early show has done so; without the clear each element would
  // be listed, and animated, twice.
  _buttons.clear();
  for (MoveUIBase* m : gameObject().GetComponentsInChildren<MoveUIBase>()) _buttons.emplace_back(m);
  collected_ = true;
}

void ButtonAnims::SetOverlay(bool visible) {
  // The overlay is left alone unless blackScreen is set and a texture object is assigned.
  if (!blackScreen || !_blackTexture) return;
  if (Image* img = _blackTexture->GetComponent<Image>()) img->SetEnabled(visible);
}

void ButtonAnims::CallAllAnims() {
  // A popup asked to show before its first frame would otherwise lose its animations.
  if (!collected_) CollectButtons();
  SetOverlay(true);
  for (const Handle<MoveUIBase>& b : _buttons)
    if (MoveUIBase* m = b.get()) m->CallStart();
}

void ButtonAnims::ReverseAll() {
  if (!collected_) CollectButtons();
  SetOverlay(false);
  for (const Handle<MoveUIBase>& b : _buttons)
    if (MoveUIBase* m = b.get()) m->Reverse();
  if (menuLanguagePanel) {
    if (GameObject* panel = menuLanguagePanel()) panel->transform().SetLocalScale({0.0f, 0.0f, 1.0f});
  }
}

FERRO_COMPONENT(ButtonAnims) {
  type.Field("blackScreen", &ButtonAnims::blackScreen)
      .Field("mb_IsOnStart", &ButtonAnims::mb_IsOnStart)
      .Field("_blackTexture", &ButtonAnims::_blackTexture)
      .Method("CallAllAnims", &ButtonAnims::CallAllAnims)
      .Method("ReverseAll", &ButtonAnims::ReverseAll);
}
