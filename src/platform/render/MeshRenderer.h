#pragma once
// Draws the mesh of the object's MeshFilter with a material.
//
// sharedMaterial() is the material as authored, possibly used by many renderers; material()
// makes this renderer its own copy the first time it is asked (named "<name> (Instance)") and
// returns that copy from then on, so changing its colour affects this renderer only.
#include <memory>

#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

class MeshFilter;

class MeshRenderer : public Renderer {
 public:
  const std::shared_ptr<Material>& sharedMaterial() const { return sharedMaterial_; }
  void SetSharedMaterial(std::shared_ptr<Material> m) {
    sharedMaterial_ = std::move(m);
    instanced_ = false;
  }
  // This renderer's own copy of its material (made on first call).
  const std::shared_ptr<Material>& material();
  void SetMaterial(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }
  bool hasInstancedMaterial() const { return instanced_; }

  Bounds worldBounds() const override;
  void CollectDraws(const CameraView& view, std::vector<DrawItem>& out) override;

 private:
  friend struct MeshRendererReflect;
  std::shared_ptr<Material> sharedMaterial_;
  bool instanced_ = false;
};
