#include "ui/ButtonAnims.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/ui/Image.h"

void ButtonAnims::OnEnable() {
  if (!firstTime) firstTime = true;
}

void ButtonAnims::Start() {
  if (mb_IsOnStart) CallAllAnims();
}

void ButtonAnims::SetOverlay(bool visible) {
  if (!blackScreen || !_blackTexture) return;
  if (Image* img = _blackTexture->GetComponent<Image>()) img->SetEnabled(visible);
}

void ButtonAnims::CallAllAnims() { SetOverlay(true); }

void ButtonAnims::ReverseAll() { SetOverlay(false); }

FERRO_COMPONENT(ButtonAnims) {
  type.Field("blackScreen", &ButtonAnims::blackScreen)
      .Field("mb_IsOnStart", &ButtonAnims::mb_IsOnStart)
      .Field("_blackTexture", &ButtonAnims::_blackTexture)
      .Method("CallAllAnims", &ButtonAnims::CallAllAnims)
      .Method("ReverseAll", &ButtonAnims::ReverseAll);
}
