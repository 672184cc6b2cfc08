/*
 * Changes an object's look from Update by adding up frame time: one component counts towards the
 * next colour swap, the other advances a texture offset kept in Val and writes it to the material.
 */
#include "ui/SurfaceAnims.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderAssets.h"
#include "platform/ui/Image.h"

void glowingA::Update() {
  f_timer += Time::deltaTime;
  if (f_timer < f_Targettimer) return;
  colorTag = colorTag == 0 ? 1 : 0;
  if (Image* image = GetComponent<Image>()) image->color = colorTag == 1 ? _color2 : _color1;
  // Starts again from zero without carrying the surplus over, so swaps are never closer together
  // than f_Targettimer.
  f_timer = 0.0f;
}

void UVMapping::Start() {
  if (!_Material) {
    // Its own copy, so that scrolling one belt does not scroll every mesh sharing the material.
    if (MeshRenderer* r = GetComponent<MeshRenderer>()) _Material = r->material();
  }
  // Scrolling goes on from the offset the material already has, so the texture does not jump on
  // the first frame.
  if (_Material) Val = _Material->mainTextureOffset;
}

void UVMapping::Update() {
  if (mb_IsXMovement) Val.x += mf_XSpeed * Time::deltaTime;
  if (mb_IsYMovement) Val.y += mf_YSpeed * Time::deltaTime;
  // With both axes off the material's offset is not written at all.
  if ((mb_IsXMovement || mb_IsYMovement) && _Material) _Material->mainTextureOffset = Val;
}

FERRO_COMPONENT(glowingA) {
  type.Field("f_Targettimer", &glowingA::f_Targettimer)
      .Field("colorTag", &glowingA::colorTag)
      .Field("_color1", &glowingA::_color1)
      .Field("_color2", &glowingA::_color2);
}

FERRO_COMPONENT(UVMapping) {
  type.Field("_Material", &UVMapping::_Material)
      .Field("mf_XSpeed", &UVMapping::mf_XSpeed)
      .Field("mf_YSpeed", &UVMapping::mf_YSpeed)
      .Field("mb_IsXMovement", &UVMapping::mb_IsXMovement)
      .Field("mb_IsYMovement", &UVMapping::mb_IsYMovement);
}
