/*
 * Turns a sprite into a textured quad and submits it as one draw. CollectDraws() calls Refresh()
 * first, which rewrites the material each time but rebuilds the quad only when the sprite, its
 * rectangle, pivot, scale or a flip differs from what was last built. worldBounds() works from the
 * sprite itself, so culling can ask for the box before any quad exists.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/core/Registry.h"

FERRO_COMPONENT(SpriteRenderer) {
  type.Field("color", &SpriteRenderer::color)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY)
      .Field("sortingOrder", &SpriteRenderer::sortingOrder);
}

void SpriteRenderer::Refresh() {
  material_.shading = Material::Shading::Unlit;
  material_.blend = Material::Blend::Transparent;
  material_.twoSided = true;
  material_.fog = false;
  material_.color = color;
  material_.mainTexture = sprite ? sprite->texture : nullptr;
  if (!sprite) return;
  // The colour is missing from this test because it lives in the material, already updated above;
  // tinting a sprite costs no mesh rebuild.
  if (builtFor_ == sprite.get() && builtRect_ == sprite->rect && builtPivot_ == sprite->pivot &&
      builtPpu_ == sprite->pixelsPerUnit && builtFlipX_ == flipX && builtFlipY_ == flipY)
    return;
  builtFor_ = sprite.get();
  builtRect_ = sprite->rect;
  builtPivot_ = sprite->pivot;
  builtPpu_ = sprite->pixelsPerUnit;
  builtFlipX_ = flipX;
  builtFlipY_ = flipY;

  const glm::vec2 size = sprite->size();
  // The pivot lands on the local origin: a 64 x 32 pixel sprite at 100 pixels per unit with a
  // centred pivot spans (-0.32, -0.16) to (0.32, 0.16).
  const glm::vec2 lo = -sprite->pivot * size, hi = lo + size;
  const float tw = sprite->texture ? float(sprite->texture->width()) : 1.0f;
  const float th = sprite->texture ? float(sprite->texture->height()) : 1.0f;
  glm::vec2 uv0(sprite->rect.x / tw, sprite->rect.y / th);
  glm::vec2 uv1((sprite->rect.x + sprite->rect.z) / tw, (sprite->rect.y + sprite->rect.w) / th);
  // Flipping swaps texture coordinates, not corners, so the quad keeps its place, its bounds and
  // its winding.
  if (flipX) std::swap(uv0.x, uv1.x);
  if (flipY) std::swap(uv0.y, uv1.y);
  quad_.vertices = {{lo.x, lo.y, 0}, {hi.x, lo.y, 0}, {hi.x, hi.y, 0}, {lo.x, hi.y, 0}};
  quad_.normals.assign(4, glm::vec3(0, 0, -1));
  quad_.uv = {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}};
  // Front face towards -z: seen from there the corners run clockwise in this order.
  quad_.indices = {0, 3, 2, 0, 2, 1};
  quad_.name = "Sprite";
  quad_.MarkChanged();
}

Bounds SpriteRenderer::worldBounds() const {
  if (!sprite) return {transform().Position(), glm::vec3(0.0f)};
  const glm::vec2 size = sprite->size();
  const glm::vec2 lo = -sprite->pivot * size;
  return Bounds::FromMinMax({lo.x, lo.y, 0.0f}, {lo.x + size.x, lo.y + size.y, 0.0f}).Transformed(transform().LocalToWorldMatrix());
}

void SpriteRenderer::CollectDraws(const CameraView&, std::vector<DrawItem>& out) {
  if (!sprite || !sprite->texture) return;
  Refresh();
  DrawItem item;
  // The item points at this renderer's own members, so the renderer must outlive the use of the
  // draw list.
  item.mesh = &quad_;
  item.material = &material_;
  item.model = transform().LocalToWorldMatrix();
  item.worldBounds = quad_.bounds().Transformed(item.model);
  item.sortingOrder = sortingOrder;
  out.push_back(item);
}
