#pragma once
// A picture standing in the world (the level map's track, stations and markers): the sprite's
// rectangle drawn in the object's x-y plane, facing -z (towards a camera that looks along +z),
// sized by the sprite's pixels per unit and placed by its pivot. Unlit and alpha-blended; the
// same `sortingOrder` draws back to front.
#include <memory>

#include "platform/core/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"

class SpriteRenderer : public Renderer {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;

  Bounds worldBounds() const override;
  void CollectDraws(const CameraView& view, std::vector<DrawItem>& out) override;

 private:
  void Refresh();
  Mesh quad_;
  Material material_{"Sprites-Default"};
  const Sprite* builtFor_ = nullptr;
  glm::vec4 builtRect_{0.0f};
  glm::vec2 builtPivot_{0.0f};
  float builtPpu_ = 0.0f;
  bool builtFlipX_ = false, builtFlipY_ = false;
};
