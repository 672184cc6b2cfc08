/*
 * Turns legacy elements and canvas graphics into 2-D quads and triangles in screen pixels. Draw
 * walks both groups in order and hands each element to the method for its type, so later elements
 * land on top. Images are cut into cells or triangles in 0..1 fractions of their rectangle, which
 * Quad maps to the screen. Texts are rendered to bitmaps at their pixel size and drawn through a
 * texture cache keyed by bitmap id. The frame counter that Draw advances stamps each cached
 * texture on use and decides when it is dropped.
 */
#include "platform/sdl/CanvasRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/fonts/TextRasterizer.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/UiGeometry.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GUIText.h"
#include "platform/ui/GUITexture.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

constexpr std::uint64_t kKeepTextFrames = 120;

// Clamps first, so colours outside 0..1 cannot wrap around, and adds one half to round to the
// nearest step: 0.5 gives 127.5 + 0.5 = 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
glm::u8vec4 Bytes(const Color& c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

// A rectangle on the screen given by its corners (bottom-left, top-left, top-right,
// bottom-right); (u, v) in 0..1 across it.
struct Quad {
  glm::vec2 bl, tl, tr, br;
  // Spans the quad from the bottom-left corner along two edges, so it follows rotated and sheared
  // rectangles too. The top-right corner is not read, so the shape must be a parallelogram.
  glm::vec2 At(float u, float v) const { return bl + (br - bl) * u + (tl - bl) * v; }
  float width() const { return glm::length(br - bl); }
  float height() const { return glm::length(tl - bl); }
};

Quad QuadOf(const RectTransform& rt) {
  const auto c = rt.GetWorldCorners();
  return {glm::vec2(c[0]), glm::vec2(c[1]), glm::vec2(c[2]), glm::vec2(c[3])};
}

// The sprite's rectangle as texture coordinates (u0, v0, u1, v1).
glm::vec4 SpriteUv(const Sprite& s) {
  // The sprite's rect is x, y, width, height in texture pixels, while the result holds two
  // corners. In a 64 x 64 texture, the rect (16, 0, 32, 64) becomes (0.25, 0, 0.75, 1).
  const float w = float(s.texture->width()), h = float(s.texture->height());
  return {s.rect.x / w, s.rect.y / h, (s.rect.x + s.rect.z) / w, (s.rect.y + s.rect.w) / h};
}

// Adds one piece of the quad as two triangles that share the diagonal from p00 to p11. Both part
// and uv are given as low corner, then high corner, not as a corner and a size.
void AddCell(std::vector<GlRenderer::Vertex2D>& out, const Quad& q, glm::vec4 part, glm::vec4 uv, glm::u8vec4 c) {
  const glm::vec2 p00 = q.At(part.x, part.y), p01 = q.At(part.x, part.w), p11 = q.At(part.z, part.w), p10 = q.At(part.z, part.y);
  out.push_back({p00, {uv.x, uv.y}, c});
  out.push_back({p01, {uv.x, uv.w}, c});
  out.push_back({p11, {uv.z, uv.w}, c});
  out.push_back({p00, {uv.x, uv.y}, c});
  out.push_back({p11, {uv.z, uv.w}, c});
  out.push_back({p10, {uv.z, uv.y}, c});
}

}  // namespace

// Scans the whole text and then decides by rank, so the order of the characters does not matter.
// Kana is tested before Han because Japanese text mixes the two, and one kana settles it. Han
// alone keeps the current language if that is 8, 9 or 10 and otherwise gives 10. Text with none of
// these scripts keeps a current language of 0 to 7, else gives 0.
int LanguageForText(std::string_view utf8) {
  bool han = false, kana = false, hangul = false, arabic = false;
  for (char32_t c : Utf8::Decode(utf8)) {
    if ((c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F)) hangul = true;
    else if (c >= 0x3040 && c <= 0x30FF) kana = true;
    else if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF)) han = true;
    else if ((c >= 0x0600 && c <= 0x06FF) || (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF)) arabic = true;
  }
  if (arabic) return 11;
  if (hangul) return 8;
  if (kana) return 9;
  const int current = TextLanguage::current;
  if (han) return (current == 8 || current == 9 || current == 10) ? current : 10;
  return current >= 0 && current <= 7 ? current : 0;
}

// The stamp is renewed on every call, not just on creation, because Draw drops entries by their
// age. The cache owns the texture, so the returned pointer is valid only until its entry is
// erased.
const Texture2D* CanvasRenderer::TextureOf(const TextBitmap& bitmap) {
  CachedText& c = textTextures_[bitmap.id];
  c.lastUsed = frame_;
  if (!c.texture) {
    c.texture = std::make_shared<Texture2D>(bitmap.width, bitmap.height);
    std::copy(bitmap.rgba.begin(), bitmap.rgba.end(), c.texture->pixels().begin());
    c.texture->name = "Text";
    c.texture->MarkChanged();
  }
  return c.texture.get();
}

void CanvasRenderer::DrawImage(GlRenderer& r, const Image& image) {
  Quad q = QuadOf(image.rectTransform());
  const glm::u8vec4 color = Bytes(image.drawColor());
  const Sprite* sprite = image.sprite && image.sprite->texture ? image.sprite.get() : nullptr;
  const Texture2D* tex = sprite ? sprite->texture.get() : nullptr;
  const glm::vec4 uv = sprite ? SpriteUv(*sprite) : glm::vec4(0, 0, 1, 1);
  std::vector<GlRenderer::Vertex2D> v;

  if (sprite && image.preserveAspect && sprite->rect.w > 0.0f) {
    // Shrink the drawn area to the sprite's shape, centred in the rectangle.
    const float want = sprite->rect.z / sprite->rect.w, have = q.width() / std::max(1e-3f, q.height());
    // One side stays full and the other shrinks. A 100 x 50 sprite (want 2) in a square (have 1)
    // gives su = 1 and sv = 0.5, so v runs from 0.25 to 0.75.
    const float su = want < have ? want / have : 1.0f, sv = want < have ? 1.0f : have / want;
    const float u0 = 0.5f - su * 0.5f, v0 = 0.5f - sv * 0.5f;
    q = {q.At(u0, v0), q.At(u0, v0 + sv), q.At(u0 + su, v0 + sv), q.At(u0 + su, v0)};
  }

  if (image.type == Image::Type::Filled) {
    const float fill = image.fill();
    if (fill <= 0.0f) return;
    if (image.fillMethod == Image::FillMethod::Horizontal || image.fillMethod == Image::FillMethod::Vertical) {
      const Rect f = image.FilledFraction();
      const glm::vec4 part(f.x, f.y, f.x + f.width, f.y + f.height);
      // The texture is cut by the same fractions as the rectangle, so a partly filled image is
      // uncovered rather than squeezed.
      const glm::vec4 puv(glm::mix(uv.x, uv.z, part.x), glm::mix(uv.y, uv.w, part.y), glm::mix(uv.x, uv.z, part.z),
                          glm::mix(uv.y, uv.w, part.w));
      AddCell(v, q, part, puv, color);
    } else {
      // Each point is a fraction of the rectangle and serves for both position and texture
      // coordinate, which keeps the picture in place while the filled sector grows.
      for (glm::vec2 f : UiGeometry::RadialFill(image.fillMethod, image.fillOrigin, image.fillClockwise, fill))
        v.push_back({q.At(f.x, f.y), {glm::mix(uv.x, uv.z, f.x), glm::mix(uv.y, uv.w, f.y)}, color});
    }
  } else if (image.type == Image::Type::Sliced && sprite && sprite->border != glm::vec4(0.0f)) {
    // Borders keep their size in canvas units (sprite pixels at 100 per unit), scaled to pixels,
    // and shrink together when the rectangle is smaller than both borders.
    const float ppu = image.rectTransform().rect().width > 0.0f ? q.width() / image.rectTransform().rect().width : 1.0f;
    // With 2 screen pixels per canvas unit and a sprite at 100 pixels per unit, unit is 2, so a
    // border of 10 sprite pixels covers 20 on the screen.
    const float unit = ppu * 100.0f / std::max(1.0f, sprite->pixelsPerUnit);
    glm::vec4 b = sprite->border * unit;  // left, bottom, right, top in pixels
    const float w = std::max(1e-3f, q.width()), h = std::max(1e-3f, q.height());
    // Each axis shrinks on its own and never grows. Borders of 20 + 20 in a width of 30 give kx =
    // 0.75, so both become 15 and meet in the middle. The centre column then has no width and the
    // loop below skips it.
    const float kx = std::min(1.0f, w / std::max(1e-3f, b.x + b.z)), ky = std::min(1.0f, h / std::max(1e-3f, b.y + b.w));
    b *= glm::vec4(kx, ky, kx, ky);
    const float xs[4] = {0.0f, b.x / w, 1.0f - b.z / w, 1.0f};
    const float ys[4] = {0.0f, b.y / h, 1.0f - b.w / h, 1.0f};
    const float tw = float(sprite->texture->width()), th = float(sprite->texture->height());
    // The texture cuts use the unshrunk border, so a corner in a small rectangle is drawn smaller
    // but whole.
    const float us[4] = {uv.x, uv.x + sprite->border.x / tw, uv.z - sprite->border.z / tw, uv.z};
    const float vs[4] = {uv.y, uv.y + sprite->border.y / th, uv.w - sprite->border.w / th, uv.w};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i)
        if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
          AddCell(v, q, {xs[i], ys[j], xs[i + 1], ys[j + 1]}, {us[i], vs[j], us[i + 1], vs[j + 1]}, color);
  } else {
    AddCell(v, q, {0, 0, 1, 1}, uv, color);
  }
  r.DrawTriangles2D(tex, v.data(), v.size());
}

void CanvasRenderer::DrawText(GlRenderer& r, const Text& text) {
  if (text.text.empty()) return;
  const RectTransform& rt = text.rectTransform();
  const Quad q = QuadOf(rt);
  const Rect local = rt.rect();
  // Screen pixels per canvas unit, taken from the width, or from the height when the rectangle has
  // no width. Font sizes are multiplied by it so that letters are rasterized at their final size
  // instead of being stretched.
  const float scale = local.width > 0.0f ? q.width() / local.width : (local.height > 0.0f ? q.height() / local.height : 1.0f);
  if (scale <= 0.0f) return;
  TextStyle style;
  style.language = LanguageForText(text.text);
  const glm::vec2 anchor = TextAnchorFraction(text.alignment);
  style.align = anchor.x < 0.25f ? TextAlign::Left : anchor.x > 0.75f ? TextAlign::Right : TextAlign::Center;
  style.wrapWidth = text.horizontalOverflow == Text::HorizontalWrapMode::Wrap ? std::max(1, int(q.width())) : 0;
  style.lineSpacing = text.lineSpacing;
  style.bold = text.fontStyle == Text::FontStyle::Bold || text.fontStyle == Text::FontStyle::BoldAndItalic;
  auto& raster = TextRasterizer::Shared();
  std::shared_ptr<const TextBitmap> bitmap;
  if (text.resizeTextForBestFit) {
    // The largest size that fits the rectangle; the rasterizer caches what was tried.
    int lo = std::max(1, text.resizeTextMinSize), hi = std::max(lo, text.resizeTextMaxSize);
    while (lo < hi) {
      // Rounding up keeps the search moving: with lo = 10 and hi = 11, mid is 11, so either branch
      // ends the loop. Rounding down would give 10 again and again whenever 10 fits. The starting
      // lo is not tried, so text too big even at the minimum size is still drawn at that size.
      const int mid = (lo + hi + 1) / 2;
      style.fontSize = std::clamp(int(std::lround(float(mid) * scale)), 1, 512);
      auto b = raster.Render(text.text, style);
      if (float(b->height) <= q.height() + 0.5f && float(b->width) <= q.width() + 0.5f) lo = mid;
      else hi = mid - 1;
    }
    style.fontSize = std::clamp(int(std::lround(float(lo) * scale)), 1, 512);
  } else {
    style.fontSize = std::clamp(int(std::lround(float(text.fontSize) * scale)), 1, 512);
  }
  bitmap = raster.Render(text.text, style);
  if (bitmap->empty()) return;
  ++textsDrawn_;
  // Place the block inside the (axis-aligned) rectangle by the alignment; pixels stay whole so
  // letters are not blurred.
  const glm::vec2 lo = glm::min(glm::min(q.bl, q.tl), glm::min(q.tr, q.br));
  const glm::vec2 hi = glm::max(glm::max(q.bl, q.tl), glm::max(q.tr, q.br));
  // The anchor shares out the free space: a block 50 wide between 100 and 300 with anchor 0.5
  // starts at 100 + 150 * 0.5 = 175. For a block wider than the rectangle the space is negative,
  // so centred text sticks out equally on both sides.
  const float x = std::round(lo.x + (hi.x - lo.x - float(bitmap->width)) * anchor.x);
  const float y = std::round(lo.y + (hi.y - lo.y - float(bitmap->height)) * anchor.y);
  // The spare pixel keeps rounding in the bitmap's height from clipping text that really fits.
  const bool clip = text.verticalOverflow == Text::VerticalWrapMode::Truncate && float(bitmap->height) > hi.y - lo.y + 1.0f;
  if (clip) r.SetClip2D({int(lo.x), int(lo.y), int(std::ceil(hi.x - lo.x)), int(std::ceil(hi.y - lo.y))});
  const Color c = text.drawColor();
  r.DrawQuad2D(TextureOf(*bitmap), {x, y, float(bitmap->width), float(bitmap->height)}, {0, 0, 1, 1}, c.ToVec4());
  if (clip) r.SetClip2D({0, 0, 0, 0});
}

void CanvasRenderer::DrawGuiTexture(GlRenderer& r, const GUITexture& t) {
  if (!t.texture) return;
  const Rect s = t.GetScreenRect();
  r.DrawQuad2D(t.texture.get(), {s.x, s.y, s.width, s.height}, {0, 0, 1, 1}, t.color.ToVec4());
}

void CanvasRenderer::DrawGuiText(GlRenderer& r, const GUIText& t) {
  if (t.text.empty()) return;
  TextStyle style;
  style.language = LanguageForText(t.text);
  // The size is used as screen pixels, with no canvas scale, and zero or less falls back to 16.
  style.fontSize = t.fontSize > 0 ? t.fontSize : 16;
  style.align = t.alignment == GUIText::TextAlignment::Left ? TextAlign::Left
                : t.alignment == GUIText::TextAlignment::Center ? TextAlign::Center
                                                                 : TextAlign::Right;
  style.lineSpacing = t.lineSpacing;
  auto bitmap = TextRasterizer::Shared().Render(t.text, style);
  if (bitmap->empty()) return;
  ++textsDrawn_;
  const glm::vec2 p = t.ScreenPosition();
  const glm::vec2 a = TextAnchorFraction(t.anchor);
  // Here the anchor picks the point of the block that sits on the screen position: at 200, a block
  // 80 wide with anchor 0.5 starts at 160.
  const float x = std::round(p.x - a.x * float(bitmap->width));
  const float y = std::round(p.y - a.y * float(bitmap->height));
  r.DrawQuad2D(TextureOf(*bitmap), {x, y, float(bitmap->width), float(bitmap->height)}, {0, 0, 1, 1}, t.color.ToVec4());
}

void CanvasRenderer::Draw(GlRenderer& r) {
  ++frame_;
  textsDrawn_ = 0;
  // Legacy elements show only where some camera would see their layer.
  std::uint32_t layers = 0;
  // With no cameras the mask stays 0 and every legacy element is skipped, while canvases are drawn
  // regardless.
  for (const Camera* c : Camera::allCameras()) layers |= c->cullingMask;
  for (GUIElement* e : GUIElement::ElementsInDrawOrder()) {
    // The clamp keeps the shift within the 32 bits of the mask, since a larger shift would be
    // undefined.
    if (((layers >> std::clamp(e->gameObject().layer, 0, 31)) & 1u) == 0) continue;
    if (auto* t = dynamic_cast<GUITexture*>(e)) DrawGuiTexture(r, *t);
    else if (auto* s = dynamic_cast<GUIText*>(e)) DrawGuiText(r, *s);
  }
  for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
    for (Graphic* g : canvas->GraphicsInDrawOrder()) {
      if (auto* image = dynamic_cast<Image*>(g)) DrawImage(r, *image);
      else if (auto* text = dynamic_cast<Text*>(g)) DrawText(r, *text);
    }
  }
  r.Flush2D();
  // The sweep comes after the flush and spares textures drawn in this frame, as their age is 0. It
  // runs every 60 frames and needs an age above 120, so a texture goes 121 to 180 frames after its
  // last use.
  if (frame_ % 60 == 0)
    for (auto it = textTextures_.begin(); it != textTextures_.end();)
      it = frame_ - it->second.lastUsed > kKeepTextFrames ? textTextures_.erase(it) : std::next(it);
}
