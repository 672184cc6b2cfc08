/*
 * Registers the mesh components' fields and turns a MeshFilter's mesh plus this renderer's
 * material into one draw item. The mesh is looked up again on each call, so swapping it on the
 * filter takes effect at the next one.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Registry.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/RenderAssets.h"

FERRO_COMPONENT(MeshFilter) { type.Field("mesh", &MeshFilter::mesh); }

// Scene files set the material by name or description; the field writes the shared material.
struct MeshRendererReflect {
  // A friend of MeshRenderer, since the material field is private.
  static void Register(TypeBuilder<MeshRenderer>& type) {
    type.Field("sharedMaterial", &MeshRenderer::sharedMaterial_).Field("sortingOrder", &MeshRenderer::sortingOrder);
  }
};
FERRO_COMPONENT(MeshRenderer) { MeshRendererReflect::Register(type); }

const std::shared_ptr<Material>& MeshRenderer::material() {
  if (!instanced_) {
    // Copies the current material, or a default one if none is set, so the result is never null.
    auto copy = std::make_shared<Material>(sharedMaterial_ ? *sharedMaterial_ : Material("Default-Material"));
    copy->name += " (Instance)";
    sharedMaterial_ = std::move(copy);
    instanced_ = true;
  }
  return sharedMaterial_;
}

Bounds MeshRenderer::worldBounds() const {
  const auto* filter = GetComponent<MeshFilter>();
  // Without a mesh the bounds shrink to a point at the object's position.
  if (!filter || !filter->mesh) return {transform().Position(), glm::vec3(0.0f)};
  return filter->mesh->bounds().Transformed(transform().LocalToWorldMatrix());
}

void MeshRenderer::CollectDraws(const CameraView&, std::vector<DrawItem>& out) {
  const auto* filter = GetComponent<MeshFilter>();
  if (!filter || !filter->mesh || filter->mesh->indices.empty()) return;
  DrawItem item;
  item.mesh = filter->mesh.get();
  // Static because the draw item keeps only a raw pointer, which must outlive this call.
  static const Material fallback("Default-Material");
  item.material = sharedMaterial_ ? sharedMaterial_.get() : &fallback;
  item.model = transform().LocalToWorldMatrix();
  item.worldBounds = filter->mesh->bounds().Transformed(item.model);
  item.sortingOrder = sortingOrder;
  out.push_back(item);
}
