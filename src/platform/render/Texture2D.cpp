/*
 * Stores and edits 8-bit RGBA pixels in memory, and builds sprites over them. Colours come in as
 * floats and pass through ToByte() on every write made here. The editing methods leave the version
 * alone, so a caller can make many edits and then call MarkChanged() once.
 */
#include "platform/render/Texture2D.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

// Atomic, so textures created on different threads still get distinct numbers; the first one is 1.
std::uint64_t Texture2D::NextVersion() {
  static std::atomic<std::uint64_t> counter{0};
  return ++counter;
}

// Sizes below 1 are raised to 1, and the buffer is sized from the clamped members, which the class
// must therefore declare before pixels_.
Texture2D::Texture2D(int width, int height, const glm::vec4& fill)
    : width_(std::max(1, width)), height_(std::max(1, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4) {
  Fill(fill);
}

glm::vec4 Texture2D::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return glm::vec4(0.0f);
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
  return glm::vec4(pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]) / 255.0f;
}

void Texture2D::SetPixel(int x, int y, const glm::vec4& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
  pixels_[i] = ToByte(c.r);
  pixels_[i + 1] = ToByte(c.g);
  pixels_[i + 2] = ToByte(c.b);
  pixels_[i + 3] = ToByte(c.a);
}

void Texture2D::BlendPixel(int x, int y, const glm::vec4& c, float coverage) {
  const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
  if (a <= 0.0f) return;
  const glm::vec4 d = GetPixel(x, y);
  const float outA = a + d.a * (1.0f - a);
  if (outA <= 0.0f) return;
  // Colours are weighted by alpha for the sum, and the division returns them to straight alpha.
  // Red at coverage 0.5 over opaque blue gives (0.5, 0, 0.5) with alpha 1; over a transparent
  // pixel it stays pure red with alpha 0.5.
  const glm::vec3 rgb = (glm::vec3(c) * a + glm::vec3(d) * d.a * (1.0f - a)) / outA;
  SetPixel(x, y, glm::vec4(rgb, outA));
}

void Texture2D::Fill(const glm::vec4& c) {
  const std::uint8_t b[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
  for (std::size_t i = 0; i < pixels_.size(); i += 4) std::copy(b, b + 4, pixels_.begin() + static_cast<std::ptrdiff_t>(i));
}

std::shared_ptr<Texture2D> Texture2D::White() {
  static const auto white = [] {
    auto t = std::make_shared<Texture2D>(1, 1, glm::vec4(1.0f));
    t->name = "White";
    return t;
  }();
  return white;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, float pixelsPerUnit, const glm::vec4& border) {
  auto s = std::make_shared<Sprite>();
  // The size is read before the texture is moved from below; a null texture gives an empty
  // rectangle.
  s->rect = {0.0f, 0.0f, float(texture ? texture->width() : 0), float(texture ? texture->height() : 0)};
  s->texture = std::move(texture);
  s->pixelsPerUnit = pixelsPerUnit;
  s->border = border;
  return s;
}
